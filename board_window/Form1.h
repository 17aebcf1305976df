// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board window: the disc grid stretched over its client area, the menu, and the handlers
// that turn the players' input, by mouse or keyboard, into moves of the game it owns.

#include "board_window/BoardView.h"
#include "board_window/Disc.h"
#include "platform/Services.h"
#include "rules/BoardDisplay.h"
#include "rules/Module1.h"
#include "workarounds/LineAfterTheWinner.h"

#include <QMainWindow>

class QAction;

namespace tobrella {

class Form1 final : public QMainWindow, public BoardDisplay {
    Q_OBJECT
public:
    explicit Form1(const platform::Services& services, QWidget* parent = nullptr);

    // Showing the window for the first time loads it: the grid is laid out and a game starts.
    void setVisible(bool visible) override;

    Module1& Rules() { return module1_; }
    const DiscArray& Shape1() const { return Shape1_; }
    BoardView& ClientArea() { return *board_; }
    QAction& NewGameItem() { return *mnuNew_; }
    QAction& ExitItem() { return *mnuExit_; }

    // Spreads the 64 discs over the client area in 8 equal columns and rows.
    void LayoutBoard();
    // The column under x (twips in the client area); also kept as the game's LastColumn.
    std::int16_t ColumnFromX(float x);

    // BoardDisplay
    Colour FillColour(std::int16_t disc) const override;
    void SetFillColour(std::int16_t disc, Colour colour) override;
    void SetCaption(const platform::Text& caption) override;

    // What the board shows over the discs: the keyboard cursor and the winning line.
    DiscMarks Marks() const;
    // The accessible description of the focus cell, read after its name.
    QString FocusDescription() const;

    // Event handlers.
    void HandleMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, float x, float y);
    // True when the key is the board's; other keys are left to the window.
    bool HandleKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
    void HandleNewGameClick();
    void HandleExitClick();

private:
    void HandleLoad();
    // The move at LastColumn, the computer's reply when it plays, and the question that
    // follows a finished game.
    void PlayLastColumn();
    // A keyboard drop: the same move as a click in that column.
    void PlayColumn(std::int16_t column);
    void MoveCursor(int step);
    // Where the cursor's disc would land; the top cell of a full column.
    std::int16_t CursorDisc() const;

    // What the focus cell's description (FocusDescription()) tells.
    enum class Description {
        Place,        // nothing, or that its column is full
        PlaceAndTurn, // the same, then whose move it is
        Move,         // a disc landed there: the computer's reply, then whose move or the line
    };
    void SetFocusCell(Description description, std::int16_t disc, bool focusArrived = false);

    const platform::Services services_;
    // The message boxes the rules show.
    workarounds::LineAfterTheWinner rulesMessageBoxes_;
    const platform::Services rulesServices_;
    DiscArray Shape1_;
    Module1 module1_;
    BoardView* board_;
    QAction* mnuNew_;
    QAction* mnuExit_;
    bool loaded_ = false;
    // The keyboard cursor's column; drawn only from the first key press to the next click.
    std::int16_t cursorColumn_ = 0;
    bool cursorShown_ = false;
    Description description_ = Description::PlaceAndTurn;
};

} // namespace tobrella
