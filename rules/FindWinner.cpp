// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/Module1.h"

#include <array>

namespace tobrella {

namespace {

// Looks for four in a row by trying every owned cell as the start of a line in eight directions.
// FindWinner takes the owner from Board, CheckRun rejects lines that would leave the board, and
// ProbeCell compares the remaining cells one by one. The first match is stored in WinningLine
// before its owner is returned.
struct Step {
    std::int16_t dx;
    std::int16_t dy;
};

// Clockwise from up; up is towards row 0, the top of the window.
constexpr std::array<Step, 8> kDirections{{
    {0, -1},  // 0 up
    {1, -1},  // 1 up and right
    {1, 0},   // 2 right
    {1, 1},   // 3 down and right
    {0, 1},   // 4 down
    {-1, 1},  // 5 down and left
    {-1, 0},  // 6 left
    {-1, -1}, // 7 up and left
}};

constexpr bool OnBoard(int x, int y) {
    return x >= 0 && x < kColumns && y >= 0 && y < kRows;
}

// Tests neither the direction nor the cells, so call it only for a line CheckRun has accepted.
Line LineFrom(std::int16_t x, std::int16_t y, std::int16_t direction) {
    const auto [dx, dy] = kDirections[direction];
    Line line;
    for (int step = 0; step < kLineLength; ++step) {
        line[step] = {static_cast<std::int16_t>(x + step * dx),
                      static_cast<std::int16_t>(y + step * dy)};
    }
    return line;
}

} // namespace

Player Module1::FindWinner() {
    // The scan order decides which line is recorded when one disc completes two. Discs at (2,7) to
    // (5,7) are found from x = 2 with direction 2.
    for (std::int16_t x = 0; x < kColumns; ++x) {
        for (std::int16_t y = 0; y < kRows; ++y) {
            const Player candidate = Board[x][y];
            if (candidate <= kEmptyCell) {
                continue;
            }
            for (std::int16_t direction = 0; direction < std::ssize(kDirections); ++direction) {
                if (CheckRun(x, y, direction, candidate) == 1) {
                    WinningLine = LineFrom(x, y, direction);
                    return candidate;
                }
            }
        }
    }
    return kEmptyCell;
}

std::int16_t Module1::CheckRun(std::int16_t x, std::int16_t y, std::int16_t direction,
                               Player player) {
    if (direction < 0 || direction >= std::ssize(kDirections)) {
        return 0;
    }
    const auto [dx, dy] = kDirections[direction];
    constexpr int kFollowing = kLineLength - 1; // the start cell itself is not probed
    // The start is on the board and steps are straight, so testing the far end covers the cells
    // between. From x = 5 going right it is 8, off the board.
    if (!OnBoard(x + kFollowing * dx, y + kFollowing * dy)) {
        return 0;
    }
    for (int step = 1; step <= kFollowing; ++step) {
        if (!ProbeCell(static_cast<std::int16_t>(x + step * dx),
                       static_cast<std::int16_t>(y + step * dy), player)) {
            return 0;
        }
    }
    return 1;
}

bool Module1::ProbeCell(std::int16_t x, std::int16_t y, Player player) {
    const std::int16_t disc = DiscIndex(x, y);
    const Colour held = display_.FillColour(disc);
    display_.SetFillColour(disc, kProbeColour);
    // Ownership comes from Board, so the green fill cannot affect the result.
    const bool owned = Board[x][y] == player;
    display_.SetFillColour(disc, held);
    return owned;
}

} // namespace tobrella
