#include "board_window/Layout.h"

#include "rules/Board.h"

#include <cmath>

namespace tobrella {

namespace {

// std::lrint rounds in the current rounding mode, which is to nearest with ties to even.
std::int32_t EighthRounded(double twipsPerPixel, int pixels) {
    return static_cast<std::int32_t>(std::lrint(twipsPerPixel * pixels / kColumns));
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
    return static_cast<std::int16_t>(std::lrint((width / 2.0 + x) / width - 1.0));
}

} // namespace tobrella
