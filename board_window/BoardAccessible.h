// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What screen readers see of the board: a table of 8 columns by 8 rows whose cells are the
// discs, each named by its column, its row and who owns it ("Column 3, row 8: red"). Columns
// and rows count from 1, columns from the left and rows from the top, so row 8 is the bottom
// row, where discs land first.

#include "rules/Board.h"

#include <QString>

namespace tobrella {

class BoardView;

// The name a cell is read out by; owners are told apart by the disc's fill colour, which is
// what the players see too.
QString CellName(std::int16_t x, std::int16_t y, Colour fillColour);

// Makes Qt describe every BoardView through the table above. Safe to call more than once.
void InstallBoardAccessibility();

} // namespace tobrella
