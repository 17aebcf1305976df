// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows screen readers read whole as they appear: the splash and the message boxes. Orca 43
// (Debian 12) reads a dialog's labels that label nothing, then its description, and no text of
// an alert; Orca 48 (Debian 13) reads a plain window by its name alone, a dialog by its
// description, and a box it reads before the focus is in it (one that replaced another at once)
// by its text, or by a label of three words or more, which "New game?" is not. So each is a
// dialog or an alert whose description says it all and whose labels label it. No version is
// checked: the program cannot know which screen reader listens.

#include "platform/AccessibleFactory.h"

#include <QAccessibleWidget>

#include <initializer_list>

class QLabel;
class QMessageBox;

namespace tobrella::workarounds {

// Once, before any message box is made: every QMessageBox is an alert whose text is its
// description.
void InstallMessageBoxAccessible();

// Before a box shows: its description is its text, then what it had as description (read after
// the text), and the label showing its text labels it.
void ReadBoxWhole(QMessageBox& box);

// A window that screen readers meet as a dialog.
class DialogAccessible final : public QAccessibleWidget {
public:
    explicit DialogAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Dialog) {}
};

void LabelTheWindow(QWidget& window, std::initializer_list<QLabel*> labels);

// Before the window's accessibility is first asked for: every Window is a dialog to screen
// readers, and the labels given label this one, so that its description is read.
template <class Window>
void ReadDialogWhole(Window& window, std::initializer_list<QLabel*> labels) {
    platform::DescribeAccessibleWith<Window, DialogAccessible>();
    LabelTheWindow(window, labels);
}

} // namespace tobrella::workarounds
