// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What screen readers see of the board: a grid of 8 columns by 8 rows (a table to their table
// commands, though not by role) whose cells are the discs, each named by its column, its row
// and who owns it ("Column 3, row 8: red"). Columns and rows count from 1, columns from the
// left and rows from the top, so row 8 is the bottom row, where discs land first.
//
// Screen readers follow the board as they follow a table view: the accessibility focus sits on one
// cell (the cursor's landing cell, or the disc that just landed) and moves with it, and what the
// last move did is that cell's accessible description, read after its name. A cell whose disc
// changes is a new object to them, so that the disc landing in the focused cell is said too.

#include "rules/Board.h"
#include "rules/Module1.h"

#include <QString>

namespace tobrella {

class BoardView;

// The name a cell is read out by; owners are told apart by the disc's fill colour, which is
// what the players see too.
QString CellName(std::int16_t x, std::int16_t y, Colour fillColour);

// What is said of a column that takes no more discs.
QString FullColumnNotice(std::int16_t x);
// The four cells of a winning line, from the left and from the top.
QString WinningLineNotice(const Line& line);
// Two descriptions joined into one, read in turn: a cell and whose move it is now, say.
QString JoinDescriptions(const QString& first, const QString& second);

// Makes Qt describe every BoardView through the table above; once, however often called.
void InstallBoardAccessibility();

// Tells screen readers about the view's focus cell: a focus event when the focus has just come
// to the board or the cell is another object than the last one they were told of, otherwise a
// change of its description (the same cell with a new description, as a full column tried
// again).
void NotifyFocusCell(BoardView& view, bool focusArrived);

} // namespace tobrella
