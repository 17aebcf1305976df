// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/Module1.h"

#include "rules/Texts.h"

#include <algorithm>

namespace tobrella {

using platform::MsgBoxResult;
using platform::MsgBoxStyle;

void Module1::NewGame() {
    GameState = GameStatus::InPlay;
    // Column by column from the left, each from the top down: the order the display is told.
    // The window coalesces the repaints, so a player sees the board cleared at once.
    for (std::int16_t x = 0; x < kColumns; ++x) {
        for (std::int16_t y = 0; y < kRows; ++y) {
            Board[x][y] = kEmptyCell;
            display_.SetFillColour(DiscIndex(x, y), kEmptyColour);
        }
    }
    WinningLine.reset();
    LastDrop.reset();
    CurrentPlayer = kPlayer1;
    display_.SetCaption(texts::kNextMovePlayer1);
    ComputerIsPlayer2 =
        services_.messageBoxes.MsgBox(texts::kOpponentQuestion, MsgBoxStyle::YesNoQuestion,
                                      texts::kOpponentTitle) == MsgBoxResult::Yes;
}

bool Module1::BoardIsFull() const {
    // Discs stack from the bottom, so the board is full when the top row is.
    return std::ranges::all_of(Board, [](const auto& column) { return column[0] != kEmptyCell; });
}

std::int16_t Module1::LowestFreeRow(std::int16_t column) const {
    std::int16_t row = kRows - 1;
    while (row >= 0 && Board[column][row] != kEmptyCell) {
        --row;
    }
    return row;
}

void Module1::PaintDisc(std::int16_t x, std::int16_t y, Player owner) {
    display_.SetFillColour(DiscIndex(x, y), FillColourOf(owner));
}

} // namespace tobrella
