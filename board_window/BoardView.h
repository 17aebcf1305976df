#pragma once
// The board window's client area: paints the discs on the dark blue background and reports
// mouse presses and resizes. It holds no game logic.

#include "board_window/Disc.h"
#include "platform/Services.h"

#include <QWidget>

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
    const DiscArray& discs_;
    const platform::Screen& screen_;
    bool repaintScheduled_ = false;
};

} // namespace tobrella
