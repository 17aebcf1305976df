// SPDX-License-Identifier: GPL-3.0-or-later
// The windows Orca 43 and 48 read whole: see ReadWhole.h.
#include "workarounds/ReadWhole.h"

#include <QLabel>
#include <QMessageBox>
#include <QString>

namespace tobrella::workarounds {

namespace {

// A message box as screen readers see it: an alert whose text is its description.
class MessageBoxAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit MessageBoxAccessible(QMessageBox* box)
        : QAccessibleWidget(box, QAccessible::AlertMessage) {}

    // QAccessibleWidget does not know of the text interface added here, so it is answered for
    // first. The cast matters: the caller gets a bare void*, which must point at the text
    // interface part of this object, not at its start.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTextInterface: the description, read-only, with no caret and no selection.
    QString text(int startOffset, int endOffset) const override {
        // The end offset is exclusive: 4 to 8 of "New game?" gives "game".
        return Described().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Described().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // The whole text is one run without attributes, so "New game?" reports 0 to 9 whatever offset
    // is asked for.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    // Read from the widget at each call, so a description set after this object was made still
    // counts.
    QString Described() const { return widget()->accessibleDescription(); }
};

} // namespace

void InstallMessageBoxAccessible() {
    platform::DescribeAccessibleWith<QMessageBox, MessageBoxAccessible>();
}

void ReadBoxWhole(QMessageBox& box) {
    const QString after = box.accessibleDescription();
    // Call this once per box: a second call would take the joined description for the part read
    // after, and the text would be said twice.
    box.setAccessibleDescription(after.isEmpty() ? box.text()
                                                 : box.text() + QLatin1Char('\n') + after);
    // The box's own label is found by its text, so this must follow the last setText.
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->text() == box.text()) {
            label->setBuddy(&box);
        }
    }
}

void LabelTheWindow(QWidget& window, std::initializer_list<QLabel*> labels) {
    for (QLabel* label : labels) {
        // A label has one buddy, so this replaces an earlier one.
        label->setBuddy(&window);
    }
}

} // namespace tobrella::workarounds
