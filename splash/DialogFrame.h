// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A top-level window in a fixed dialog frame without a title bar: a thin border around its
// client area, and no button in the task bar. Window managers disagree on what to draw for a
// window that asks for a border alone (some add a title bar all the same), so the window asks
// for no decoration at all and draws its border itself.

#include "workarounds/WaylandShell.h"

#include <QWidget>

#include <memory>

namespace tobrella {

class DialogFrame : public QWidget {
public:
    explicit DialogFrame(QWidget* parent = nullptr);

    // The area inside the border, where the window's controls go.
    QWidget& ClientArea() { return *clientArea_; }
    // Fixes the client area at this size; the window is larger by the border on every side.
    void SetFixedClientSize(QSize size);
    // Shown, it asks for the keyboard focus where a window manager would not give it. Its X11
    // window is made as it is first shown, where it stands then: move it before.
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* clientArea_;
    // Under Wayland, what keeps the window out of the task bar where the compositor allows it.
    std::unique_ptr<workarounds::WaylandShell> wayland_;
    QMetaObject::Connection hiding_;
};

} // namespace tobrella
