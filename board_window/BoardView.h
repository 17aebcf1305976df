#pragma once
// The board window's client area: paints the discs on the dark blue background and reports
// mouse presses and resizes. It holds no game logic.

#include "board_window/Disc.h"
#include "platform/Services.h"

#include <QPixmap>
#include <QWidget>

#include <vector>

namespace tobrella {

class BoardView final : public QWidget {
    Q_OBJECT
public:
    BoardView(const DiscArray& discs, const platform::Screen& screen, QWidget* parent = nullptr);

    // Asks for one repaint at the next turn of the event loop, however often it is called.
    void ScheduleRepaint();

    // The circle of a disc in pixels, inscribed in its box and centred there.
    QRectF CircleOf(const Disc& disc) const;

Q_SIGNALS:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position);
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A disc of this colour at the current size, rendered once.
    const QPixmap& Sprite(Colour colour, double diameter);

    const DiscArray& discs_;
    const platform::Screen& screen_;
    bool repaintScheduled_ = false;

    // Filling and stroking 64 antialiased circles as paths took most of a click; all discs
    // share one size, so each colour is rendered once per size and device pixel ratio.
    struct DiscSprite {
        Colour colour;
        QPixmap pixmap;
    };
    std::vector<DiscSprite> sprites_;
    double spriteDiameter_ = 0;
    qreal spritePixelRatio_ = 0;
};

} // namespace tobrella
