// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DialogFrame.h"

#include <QGuiApplication>
#include <QPainter>
#include <QWindow>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace tobrella::platform {

namespace {

// A dark outer line shows the edge against any desktop; a light and a dark line inside it
// give the raised look of a dialog.
constexpr int kBorderWidth = 2;

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Qt's connection to the X server; none on other platforms.
xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// No Qt window flag keeps a window out of the task bar on X11; the window states do, and Qt
// keeps the states it finds on a window when it maps it. Under Wayland see showEvent.
void LeaveOutOfTaskBar(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return;
    }
    const std::array<xcb_atom_t, 2> states{InternAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                           InternAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()),
                        InternAtom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}

// A line one pixel wide just inside the box's edges. Filled, not stroked: a stroked line lies
// centred on its path, and at a device pixel ratio of 2 the right and bottom lines would stop a
// device pixel short of the window's edge.
void DrawFrameLine(QPainter& painter, const QRect& box, const QColor& topLeft,
                   const QColor& bottomRight) {
    painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), topLeft);
    painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), topLeft);
    painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), bottomRight);
    painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), bottomRight);
}

} // namespace

// A normal window, not a dialog: mutter keeps a dialog without a parent in the task list,
// Alt+Tab and the overview whatever its states ask for.
DialogFrame::DialogFrame(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), clientArea_(new QWidget(this)) {
    clientArea_->move(kBorderWidth, kBorderWidth);
    LeaveOutOfTaskBar(*this);
}

void DialogFrame::setVisible(bool visible) {
    QWidget::setVisible(visible);
    // openbox gives no focus to a new normal window that stays out of the task bar, as it
    // would to a dialog; it does when the window asks for it. Other X11 window managers focus
    // the window anyway. A Wayland compositor alone decides, and Qt 6.4 cannot ask there.
    if (visible && X11Connection() != nullptr) {
        activateWindow();
    }
}

void DialogFrame::SetFixedClientSize(QSize size) {
    clientArea_->setFixedSize(size);
    setFixedSize(size.grownBy(QMargins(kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth)));
}

// Under Wayland the window's surface exists once it is shown, before its first picture reaches
// the compositor.
void DialogFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    wayland_ = WaylandShell::Connect();
    if (!wayland_) {
        return;
    }
    wayland_->LeaveOutOfTaskBar(*windowHandle());
    // Let go before Qt destroys the surface as the window hides, as the Plasma shell asks: the
    // hide event comes only after that, the change of visibility before.
    hiding_ = connect(windowHandle(), &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible) {
            disconnect(hiding_);
            wayland_.reset();
        }
    });
}

void DialogFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect outer = rect();
    DrawFrameLine(painter, outer, palette().color(QPalette::Shadow),
                  palette().color(QPalette::Shadow));
    DrawFrameLine(painter, outer.adjusted(1, 1, -1, -1), palette().color(QPalette::Light),
                  palette().color(QPalette::Dark));
}

} // namespace tobrella::platform
