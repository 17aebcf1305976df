#include "board_window/BoardView.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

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

const QPixmap& BoardView::Sprite(Colour colour, double diameter) {
    const qreal ratio = devicePixelRatioF();
    if (diameter != spriteDiameter_ || ratio != spritePixelRatio_) {
        sprites_.clear();
        spriteDiameter_ = diameter;
        spritePixelRatio_ = ratio;
    }
    for (const DiscSprite& sprite : sprites_) {
        if (sprite.colour == colour) {
            return sprite.pixmap;
        }
    }
    const int side = static_cast<int>(std::ceil(diameter * ratio));
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen outline(kOutline);
    outline.setCosmetic(true);
    painter.setPen(outline);
    painter.setBrush(ToQColor(colour));
    // Half the outline's width inside the box keeps neighbouring circles apart.
    constexpr double kInset = 0.5;
    painter.drawEllipse(
        QRectF(0, 0, diameter, diameter).adjusted(kInset, kInset, -kInset, -kInset));
    painter.end();
    sprites_.push_back({colour, pixmap});
    return sprites_.back().pixmap;
}

void BoardView::paintEvent(QPaintEvent*) {
    repaintScheduled_ = false;
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    const qreal ratio = devicePixelRatioF();
    for (const Disc& disc : discs_) {
        const QRectF circle = CircleOf(disc);
        if (circle.isEmpty()) {
            continue;
        }
        // On whole device pixels, so that the sprite is copied, not resampled.
        const QPointF topLeft(std::round(circle.left() * ratio) / ratio,
                              std::round(circle.top() * ratio) / ratio);
        painter.drawPixmap(topLeft, Sprite(disc.fillColour, circle.width()));
    }
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    Q_EMIT MouseDown(event->button(), event->modifiers(), event->position());
}

void BoardView::resizeEvent(QResizeEvent*) {
    Q_EMIT Resized();
}

} // namespace tobrella
