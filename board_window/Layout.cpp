// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_window/Layout.h"

#include "platform/Twips.h"
#include "rules/Board.h"

#include <algorithm>
#include <cmath>

namespace tobrella {

namespace {

// std::lrint rounds in the current rounding mode, which is to nearest with ties to even.
std::int32_t EighthRounded(float twipsPerPixel, int pixels) {
    return static_cast<std::int32_t>(
        std::lrint(platform::PixelsToTwips(pixels, twipsPerPixel) / kColumns));
}

} // namespace

CellSize CellSizeFor(const platform::ClientRect& client, float twipsPerPixelX,
                     float twipsPerPixelY) {
    static_assert(kColumns == kRows, "one divisor serves both axes");
    return {EighthRounded(twipsPerPixelX, client.right - client.left),
            EighthRounded(twipsPerPixelY, client.bottom - client.top)};
}

std::int16_t ColumnAt(float x, std::int32_t cellWidth) {
    const double width = cellWidth;
    const long column = std::lrint((width / 2.0 + x) / width - 1.0);
    // Cells are whole twips, so eight of them may end up to four twips short of the client
    // area's edge: a pixel or more at 4 twips per pixel or fewer. That strip is the last column's.
    return static_cast<std::int16_t>(std::min<long>(column, kColumns - 1));
}

} // namespace tobrella
