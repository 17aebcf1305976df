// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arithmetic of the disc grid: cell sizes from the client area, and the column under a
// point. Kept free of widgets so that it can be checked on its own.

#include "platform/ClientRect.h"

#include <cstdint>

namespace tobrella {

// One grid cell in twips. 32-bit, so that the discs' positions (up to 7 cells) stay exact on
// any window Qt can make.
struct CellSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// An eighth of the client area on each axis, in twips, rounded to the nearest twip with
// halves to the even neighbour.
CellSize CellSizeFor(const platform::ClientRect& client, float twipsPerPixelX,
                     float twipsPerPixelY);

// The column whose cell holds x (twips from the client area's left edge). A point exactly on
// the boundary between two columns goes to the even one of them. A point past the eighth cell's
// end, which rounding may leave short of the client area's edge, is in the last column.
std::int16_t ColumnAt(float x, std::int32_t cellWidth);

} // namespace tobrella
