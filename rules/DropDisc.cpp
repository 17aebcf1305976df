// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/Invariant.h"
#include "rules/Module1.h"

#include "rules/Texts.h"

namespace tobrella {

using platform::MsgBoxStyle;

std::int16_t Module1::DropDisc(const std::int16_t& column, std::int16_t& player) {
    // Clicks find their column on the board, keys and the computer choose one there.
    TOBRELLA_INVARIANT(column >= 0 && column < kColumns);
    const std::int16_t row = LowestFreeRow(column);
    if (row < 0) {
        // A full column refuses the disc; the same player moves again.
        services_.speaker.Beep();
        return -1;
    }
    Board[column][row] = player;
    LastDrop = Cell{column, row};
    PaintDisc(column, row, player);

    // The message comes while the caption still names the player who just moved.
    if (const Player winner = FindWinner(); winner != kEmptyCell) {
        GameState = GameStatus::Over;
        services_.messageBoxes.MsgBox(texts::WinnerMessage(winner), MsgBoxStyle::OkOnly);
    } else if (BoardIsFull()) {
        GameState = GameStatus::Over;
        services_.messageBoxes.MsgBox(texts::kDraw, MsgBoxStyle::OkOnly);
    }

    if (player == kPlayer1) {
        player = kPlayer2;
        display_.SetCaption(texts::kNextMovePlayer2);
    } else {
        player = kPlayer1;
        display_.SetCaption(texts::kNextMovePlayer1);
    }
    return column;
}

} // namespace tobrella
