// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_window/BoardView.h"

#include "board_window/BoardAccessible.h"
#include "platform/Twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tobrella {

namespace {

const QColor kBackground(0, 0, 192);
const QColor kOutline(Qt::black);
const QColor kCursorRing(0, 255, 255);
const QColor kWinningRing(255, 255, 255);

// Ring sizes as fractions of a disc's diameter, so the marks scale with the board.
constexpr double kCursorRingWidth = 0.08;  // over the disc's edge
constexpr double kWinningRingWidth = 0.12; // well inside the disc, leaving its colour around
constexpr double kWinningRingRadius = 0.34;

// A ring of the given width whose middle runs at `radius` (fractions of the diameter).
void DrawRing(QPainter& painter, const QRectF& circle, double radius, double width,
              const QColor& colour) {
    const double diameter = circle.width();
    const double inset = diameter * (0.5 - radius);
    QPen pen(colour, diameter * width);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
}

QColor ToQColor(Colour colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

} // namespace

BoardView::BoardView(const DiscArray& discs, const platform::Screen& screen, QWidget* parent)
    : QWidget(parent), discs_(discs), screen_(screen) {
    setAttribute(Qt::WA_OpaquePaintEvent); // paintEvent covers every pixel
    setFocusPolicy(Qt::StrongFocus);       // the keyboard plays here
    InstallBoardAccessibility();
}

void BoardView::SetMarksSource(std::function<DiscMarks()> source) {
    marksSource_ = std::move(source);
    ScheduleRepaint();
}

DiscMarks BoardView::Marks() const {
    return marksSource_ ? marksSource_() : DiscMarks{};
}

void BoardView::ScheduleRepaint() {
    if (!repaintScheduled_) {
        repaintScheduled_ = true;
        update();
    }
}

QRectF BoardView::CircleOf(const Disc& disc) const {
    using platform::TwipsToPixels;
    const float tppX = screen_.TwipsPerPixelX();
    const float tppY = screen_.TwipsPerPixelY();
    const QRectF box(TwipsToPixels(disc.left, tppX), TwipsToPixels(disc.top, tppY),
                     TwipsToPixels(disc.width, tppX), TwipsToPixels(disc.height, tppY));
    const double diameter = std::min(box.width(), box.height());
    QRectF circle(0, 0, diameter, diameter);
    circle.moveCenter(box.center());
    return circle;
}

const QPixmap& BoardView::Sprite(Colour colour, double diameter, qreal ratio) {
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
    painter.setRenderHint(QPainter::Antialiasing); // for the rings; sprites sit on whole pixels
    // The device painted on, which is not the screen's when the view is rendered elsewhere.
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatio();
    for (const Disc& disc : discs_) {
        const QRectF circle = CircleOf(disc);
        if (circle.isEmpty()) {
            continue;
        }
        // On whole device pixels, so that the sprite is copied, not resampled.
        const QPointF topLeft(std::round(circle.left() * ratio) / ratio,
                              std::round(circle.top() * ratio) / ratio);
        painter.drawPixmap(topLeft, Sprite(disc.fillColour, circle.width(), ratio));
    }

    const DiscMarks marks = Marks();
    for (const std::int16_t disc : marks.winningDiscs) {
        DrawRing(painter, CircleOf(discs_[disc]), kWinningRingRadius, kWinningRingWidth,
                 kWinningRing);
    }
    if (marks.cursorDisc) {
        DrawRing(painter, CircleOf(discs_[*marks.cursorDisc]), 0.5 - kCursorRingWidth / 2,
                 kCursorRingWidth, kCursorRing);
    }
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    Q_EMIT MouseDown(event->button(), event->modifiers(), event->position());
}

void BoardView::SetKeyHandler(KeyHandler handler) {
    keyHandler_ = std::move(handler);
}

void BoardView::keyPressEvent(QKeyEvent* event) {
    if (!keyHandler_ || !keyHandler_(event->key(), event->modifiers(), event->isAutoRepeat())) {
        QWidget::keyPressEvent(event); // ignores it, so that the parent gets it
    }
}

void BoardView::resizeEvent(QResizeEvent*) {
    Q_EMIT Resized();
}

void BoardView::SetFocusCell(std::int16_t disc, bool focusArrived) {
    focusCell_ = disc;
    focusArrived_ = focusArrived_ || focusArrived;
    if (!focusEventScheduled_) {
        focusEventScheduled_ = true;
        // Once per move, when all of it is done: a move and the computer's reply are one
        // utterance, which a second notice would cut off.
        QMetaObject::invokeMethod(
            this,
            [this] {
                focusEventScheduled_ = false;
                NotifyFocusCell(*this, std::exchange(focusArrived_, false));
            },
            Qt::QueuedConnection);
    }
}

void BoardView::SetFocusDescriptionSource(std::function<QString()> source) {
    focusDescriptionSource_ = std::move(source);
}

QString BoardView::FocusDescription() const {
    return focusDescriptionSource_ ? focusDescriptionSource_() : QString();
}

void BoardView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    Q_EMIT FocusArrived();
}

} // namespace tobrella
