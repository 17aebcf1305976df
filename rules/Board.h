// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board's shape, its cells, its players and the colours that show them. Every loop and
// table of the game derives from the constants here.

#include <array>
#include <cstdint>

namespace tobrella {

inline constexpr std::int16_t kColumns = 8;
inline constexpr std::int16_t kRows = 8;
inline constexpr std::int16_t kDiscCount = kColumns * kRows;
inline constexpr std::int16_t kLineLength = 4; // discs in a row that win

// A cell holds the number of the player who owns it, or kEmptyCell.
using Player = std::int16_t;
inline constexpr Player kEmptyCell = 0;
inline constexpr Player kPlayer1 = 1; // red, always a person
inline constexpr Player kPlayer2 = 2; // yellow, a person or the computer

// Indexed [x][y]: x is the column from the left, y the row from the top; discs fall to y = 7.
using BoardCells = std::array<std::array<std::int16_t, kRows>, kColumns>;

// The disc that shows cell (x, y).
constexpr std::int16_t DiscIndex(std::int16_t x, std::int16_t y) {
    return static_cast<std::int16_t>(kColumns * y + x);
}

enum class GameStatus : std::int16_t {
    NotStarted = 0,
    Over = 1,
    InPlay = 2,
};

// Colours as the colour word 0x00BBGGRR.
using Colour = std::uint32_t;
inline constexpr Colour kEmptyColour = 0xFFFFFF;   // white
inline constexpr Colour kPlayer1Colour = 0x0000FF; // red
inline constexpr Colour kPlayer2Colour = 0x00FFFF; // yellow
inline constexpr Colour kProbeColour = 0x00FF00;   // green, while the win scan compares a cell

// Which fill colour shows which owner, read both ways below. A colour that shows no player, the
// scan's green among them, reads as an empty cell.
struct OwnerColour {
    Player owner;
    Colour colour;
};
inline constexpr std::array<OwnerColour, 3> kOwnerColours{{
    {kEmptyCell, kEmptyColour},
    {kPlayer1, kPlayer1Colour},
    {kPlayer2, kPlayer2Colour},
}};

constexpr Colour FillColourOf(Player owner) {
    for (const OwnerColour& pair : kOwnerColours) {
        if (pair.owner == owner) {
            return pair.colour;
        }
    }
    return kEmptyColour;
}

constexpr Player OwnerOf(Colour fillColour) {
    for (const OwnerColour& pair : kOwnerColours) {
        if (pair.colour == fillColour) {
            return pair.owner;
        }
    }
    return kEmptyCell;
}

} // namespace tobrella
