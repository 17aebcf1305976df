// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game: the state of the one game in progress and every move made on it. It paints the
// discs and sets the caption through BoardDisplay, and asks, beeps and draws random numbers
// through the platform services; it knows nothing of widgets.

#include "platform/Services.h"
#include "rules/Board.h"
#include "rules/BoardDisplay.h"

#include <array>
#include <cstdint>
#include <optional>

namespace tobrella {

// One cell of the board: x is the column from the left, y the row from the top.
struct Cell {
    std::int16_t x = 0;
    std::int16_t y = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// The cells of a winning line, from the cell the scan started at along its direction.
using Line = std::array<Cell, kLineLength>;

class Module1 {
public:
    Module1(BoardDisplay& display, const platform::Services& services)
        : display_(display), services_(services) {}

    Module1(const Module1&) = delete;
    Module1& operator=(const Module1&) = delete;

    // Clears the board, gives the first move to player 1 and asks who plays player 2.
    void NewGame();

    // Drops a disc of `player` into `column` (0..7). Returns the column, or -1 when the column
    // is full, in which case only a beep follows and `player` stays as it was. Otherwise it
    // announces a win or a draw and sets `player` to the player who moves next.
    std::int16_t DropDisc(const std::int16_t& column, std::int16_t& player);

    // Scans the whole board for four in a row; the owner of the first line found, or 0.
    // Every compared disc is set green and gets its colour back within the scan, so the board,
    // repainted only afterwards, never shows the green.
    Player FindWinner();
    // 1 when the three cells after (x, y) in `direction` (0..7, clockwise from up) lie on
    // the board and all belong to `player`, else 0.
    std::int16_t CheckRun(std::int16_t x, std::int16_t y, std::int16_t direction, Player player);
    bool ProbeCell(std::int16_t x, std::int16_t y, Player player);

    // The computer's move as player 2: a random column with room, then player 1's turn.
    void ComputerMove();

    bool BoardIsFull() const;
    // The row a disc dropped into `column` would land in, or -1 when the column is full.
    std::int16_t LowestFreeRow(std::int16_t column) const;

    // The game state; zero before the first game.
    Player CurrentPlayer = 0;    // who moves next
    std::int16_t LastColumn = 0; // column of the most recent click
    std::int32_t CellWidth = 0;  // width of one grid cell in twips, from the last layout
    GameStatus GameState = GameStatus::NotStarted;
    BoardCells Board{};
    bool ComputerIsPlayer2 = false;
    // The line the scan found that won this game; empty until then, and again after NewGame.
    std::optional<Line> WinningLine;
    // Where the last disc of this game landed; empty until the first lands.
    std::optional<Cell> LastDrop;

private:
    void PaintDisc(std::int16_t x, std::int16_t y, Player owner);

    BoardDisplay& display_;
    platform::Services services_;
};

} // namespace tobrella
