#include "board_window/BoardView.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tobrella {

namespace {

const QColor kBackground(0, 0, 192);
const QColor kOutline(Qt::black);

QColor ToQColor(Colour colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

} // namespace

BoardView::BoardView(const DiscArray& discs, const platform::Screen& screen, QWidget* parent)
    : QWidget(parent), discs_(discs), screen_(screen) {
    setAttribute(Qt::WA_OpaquePaintEvent); // paintEvent covers every pixel
}

void BoardView::ScheduleRepaint() {
    if (!repaintScheduled_) {
        repaintScheduled_ = true;
        update();
    }
}

QRectF BoardView::CircleOf(const Disc& disc) const {
    const double tppX = screen_.TwipsPerPixelX();
    const double tppY = screen_.TwipsPerPixelY();
    const QRectF box(disc.left / tppX, disc.top / tppY, disc.width / tppX, disc.height / tppY);
    const double diameter = std::min(box.width(), box.height());
    QRectF circle(0, 0, diameter, diameter);
    circle.moveCenter(box.center());
    return circle;
}

void BoardView::paintEvent(QPaintEvent*) {
    repaintScheduled_ = false;
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen outline(kOutline);
    outline.setCosmetic(true);
    painter.setPen(outline);
    // Half the outline's width inside the box keeps neighbouring circles apart.
    constexpr double kInset = 0.5;
    for (const Disc& disc : discs_) {
        painter.setBrush(ToQColor(disc.fillColour));
        painter.drawEllipse(CircleOf(disc).adjusted(kInset, kInset, -kInset, -kInset));
    }
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    Q_EMIT MouseDown(event->button(), event->modifiers(), event->position());
}

void BoardView::resizeEvent(QResizeEvent*) {
    Q_EMIT Resized();
}

} // namespace tobrella
