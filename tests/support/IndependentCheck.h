// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Four in a row and a full board, judged apart from the rules and written differently from
// them, so that the tests can hold the rules' own scan against it; the benchmarks also use it
// as the floor the win scan is compared with. One 64-bit word per player, bit 8 x + y, and
// shift-and-mask tests. Plain C++, without GoogleTest.

#include "rules/Board.h"

#include <array>
#include <bit>
#include <cstdint>

namespace tobrella::testing {

static_assert(kColumns == 8 && kRows == 8 && kLineLength == 4,
              "the masks below are drawn for an 8 x 8 board and lines of four");

struct Bitboards {
    std::array<std::uint64_t, 2> player{}; // kPlayer1, kPlayer2
};

inline Bitboards ToBitboards(const BoardCells& cells) {
    Bitboards boards;
    for (int x = 0; x < kColumns; ++x) {
        for (int y = 0; y < kRows; ++y) {
            const Player owner = cells[x][y];
            if (owner == kPlayer1 || owner == kPlayer2) {
                boards.player[owner - 1] |= std::uint64_t{1} << (kRows * x + y);
            }
        }
    }
    return boards;
}

// The cells that start a line of four, one mask for each way a line runs: down a column,
// along a row, down to the right and up to the right.
inline std::array<std::uint64_t, 4> LineStarts(std::uint64_t b) {
    // Start cells whose three followers stay in the same column (y <= 4) or row range (y >= 3).
    constexpr std::uint64_t kRowsUpTo4 = 0x1F1F1F1F1F1F1F1FULL;
    constexpr std::uint64_t kRowsFrom3 = 0xF8F8F8F8F8F8F8F8ULL;
    const auto four = [b](int shift) {
        const std::uint64_t pairs = b & (b >> shift);
        return pairs & (pairs >> (2 * shift));
    };
    return {four(1) & kRowsUpTo4, four(kRows), four(kRows + 1) & kRowsUpTo4,
            four(kRows - 1) & kRowsFrom3};
}

inline bool HasFour(std::uint64_t b) {
    const auto starts = LineStarts(b);
    return (starts[0] | starts[1] | starts[2] | starts[3]) != 0;
}

// How many lines of four, counting each run of four cells once.
inline int LinesOfFour(std::uint64_t b) {
    int lines = 0;
    for (const std::uint64_t starts : LineStarts(b)) {
        lines += std::popcount(starts);
    }
    return lines;
}

inline Player BitboardWinner(const Bitboards& boards) {
    return HasFour(boards.player[0]) ? kPlayer1 : HasFour(boards.player[1]) ? kPlayer2 : kEmptyCell;
}

// `player` is kPlayer1 or kPlayer2.
inline bool HasLine(const BoardCells& cells, Player player) {
    return HasFour(ToBitboards(cells).player[player - 1]);
}

inline bool IsFull(const BoardCells& cells) {
    const Bitboards boards = ToBitboards(cells);
    return (boards.player[0] | boards.player[1]) == ~std::uint64_t{0};
}

} // namespace tobrella::testing
