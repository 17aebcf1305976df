// SPDX-License-Identifier: GPL-3.0-or-later
#include "splash/DialogFrame.h"

#include "workarounds/OpenboxFocus.h"
#include "workarounds/X11TaskBar.h"

#include <QPainter>
#include <QWindow>

namespace tobrella {

namespace {

// A dark outer line shows the edge against any desktop; a light and a dark line inside it
// give the raised look of a dialog.
constexpr int kBorderWidth = 2;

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
}

void DialogFrame::setVisible(bool visible) {
    // The X11 window is made only now, in its place, so that nothing moves it before its map.
    // Qt 6.4 and 6.8 ask the X server where a moved window is only as they handle the move's
    // ConfigureNotify, which may be after the map, with the window in a frame openbox 3.6 has
    // not placed yet, at (0, 0). openbox tells no more, and Qt and screen readers keep (0, 0).
    // No version is checked: a window made in its place is right under every window manager.
    if (visible && !testAttribute(Qt::WA_WState_Created)) {
        workarounds::LeaveOutOfX11TaskBar(*this);
    }
    QWidget::setVisible(visible);
    // openbox gives no focus to a new normal window that stays out of the task bar.
    if (visible) {
        workarounds::AskForX11Focus(*this);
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
    wayland_ = workarounds::WaylandShell::Connect();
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

} // namespace tobrella
