// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board window's client area: paints the discs on the dark blue background, with the
// keyboard cursor and the winning line marked on top, and reports mouse presses, key presses
// and resizes. It holds no game logic.

#include "board_window/Disc.h"
#include "platform/Services.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tobrella {

// What is drawn over the discs, as the window sees the game at the time of painting.
struct DiscMarks {
    std::optional<std::int16_t> cursorDisc; // where the keyboard would drop a disc
    std::vector<std::int16_t> winningDiscs;
};

class BoardView final : public QWidget {
    Q_OBJECT
public:
    BoardView(const DiscArray& discs, const platform::Screen& screen, QWidget* parent = nullptr);

    // Asks for one repaint at the next turn of the event loop, however often it is called.
    void ScheduleRepaint();

    // The circle of a disc in pixels, inscribed in its box and centred there.
    QRectF CircleOf(const Disc& disc) const;

    // Asked at every paint, so the marks always match the game being shown.
    void SetMarksSource(std::function<DiscMarks()> source);
    DiscMarks Marks() const;

    // Offered every key press; true when it used the key. Keys it leaves go on to the parent.
    using KeyHandler = std::function<bool(int key, Qt::KeyboardModifiers, bool autoRepeat)>;
    void SetKeyHandler(KeyHandler handler);

    const DiscArray& Discs() const { return discs_; }

    // Puts the accessibility focus (QAccessible::Focus) on a cell. Screen readers are told at
    // the next turn of the event loop, once whatever the move does in this one is done;
    // `focusArrived` when the board has just got the keyboard focus.
    void SetFocusCell(std::int16_t disc, bool focusArrived = false);
    std::int16_t FocusCell() const { return focusCell_; }
    // The focus cell's accessible description, asked when screen readers ask, so that it tells
    // the game as it stands then.
    void SetFocusDescriptionSource(std::function<QString()> source);
    QString FocusDescription() const;

Q_SIGNALS:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position);
    void Resized();
    void FocusArrived();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // A disc of this colour at this size and device pixel ratio, rendered once.
    const QPixmap& Sprite(Colour colour, double diameter, qreal ratio);

    const DiscArray& discs_;
    const platform::Screen& screen_;
    std::function<DiscMarks()> marksSource_;
    KeyHandler keyHandler_;
    bool repaintScheduled_ = false;
    std::int16_t focusCell_ = DiscIndex(0, kRows - 1);
    std::function<QString()> focusDescriptionSource_;
    bool focusEventScheduled_ = false;
    bool focusArrived_ = false;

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
