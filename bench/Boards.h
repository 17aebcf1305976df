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

inline Player OwnerOf(char mark) {
    return mark == 'R' ? kPlayer1 : mark == 'Y' ? kPlayer2 : kEmptyCell;
}

inline Colour ColourOf(Player owner) {
    return owner == kPlayer1 ? kPlayer1Colour : owner == kPlayer2 ? kPlayer2Colour : kEmptyColour;
}

// Puts the position on the board and its colours on the discs.
inline void Load(const Picture& picture, Module1& rules, BoardDisplay& display) {
    for (std::int16_t y = 0; y < kRows; ++y) {
        for (std::int16_t x = 0; x < kColumns; ++x) {
            const Player owner = OwnerOf(picture[y][x]);
            rules.Board[x][y] = owner;
            display.SetFillColour(DiscIndex(x, y), ColourOf(owner));
        }
    }
}

// The cheapest four-in-a-row check we know: one 64-bit word per player, bit 8 x + y, and
// four shift-and-mask tests. The floor the win scan is compared with.
struct Bitboards {
    std::uint64_t player[2] = {0, 0};
};

inline Bitboards ToBitboards(const Picture& picture) {
    Bitboards boards;
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) {
            const Player owner = OwnerOf(picture[y][x]);
            if (owner != kEmptyCell) {
                boards.player[owner - 1] |= std::uint64_t{1} << (kRows * x + y);
            }
        }
    }
    return boards;
}

inline bool HasFour(std::uint64_t b) {
    // Start cells whose three followers stay in the same column (y <= 4) or row range (y >= 3).
    constexpr std::uint64_t kRowsUpTo4 = 0x1F1F1F1F1F1F1F1FULL;
    constexpr std::uint64_t kRowsFrom3 = 0xF8F8F8F8F8F8F8F8ULL;
    const auto four = [b](int shift) {
        const std::uint64_t pairs = b & (b >> shift);
        return pairs & (pairs >> (2 * shift));
    };
    return (four(1) & kRowsUpTo4) | four(kRows) | (four(kRows + 1) & kRowsUpTo4) |
           (four(kRows - 1) & kRowsFrom3);
}

inline Player BitboardWinner(const Bitboards& boards) {
    return HasFour(boards.player[0]) ? kPlayer1 : HasFour(boards.player[1]) ? kPlayer2 : kEmptyCell;
}

} // namespace tobrella::bench
