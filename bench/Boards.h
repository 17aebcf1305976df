// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The positions the win scan is measured on, drawn row by row from the top: '.' empty,
// 'R' player 1, 'Y' player 2. The two full ones come from WorstBoardSearch.

#include "rules/BoardDisplay.h"
#include "rules/Module1.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tobrella::bench {

using Picture = std::array<std::string_view, kRows>;

// clang-format off
inline constexpr Picture kEmptyBoard{
    "........",
    "........",
    "........",
    "........",
    "........",
    "........",
    "........",
    "........",
};

// Full, 32 discs each, no four in a row, and as many probes as the search could find.
inline constexpr Picture kWorstBoard{
    "YYRRYRRR",
    "RYYRRRYY",
    "RRRYRRRY",
    "RYYYRYYY",
    "YYYRYYYR",
    "RYYYRYYY",
    "RRRYRRRY",
    "RRYRRRYY",
};

// Player 2 has just completed the one line the scan reaches last: column 7, rows 4 to 7,
// found from (7, 4) downwards after every other cell has been scanned.
inline constexpr Picture kWonLastBoard{
    "YYYRYYY.",
    "YRYYYRY.",
    "RRRYRRR.",
    "RRRYRRR.",
    "RYRRRYRY",
    "YRYYYRYY",
    "RYYYRRRY",
    "YYRYRRRY",
};
// clang-format on

inline Player OwnerOfMark(char mark) {
    return mark == 'R' ? kPlayer1 : mark == 'Y' ? kPlayer2 : kEmptyCell;
}

inline BoardCells CellsOf(const Picture& picture) {
    BoardCells cells{};
    for (std::int16_t y = 0; y < kRows; ++y) {
        for (std::int16_t x = 0; x < kColumns; ++x) {
            cells[x][y] = OwnerOfMark(picture[y][x]);
        }
    }
    return cells;
}

// Puts the position on the board and its colours on the discs.
inline void Load(const Picture& picture, Module1& rules, BoardDisplay& display) {
    rules.Board = CellsOf(picture);
    for (std::int16_t y = 0; y < kRows; ++y) {
        for (std::int16_t x = 0; x < kColumns; ++x) {
            display.SetFillColour(DiscIndex(x, y), FillColourOf(rules.Board[x][y]));
        }
    }
}

} // namespace tobrella::bench
