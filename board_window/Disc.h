// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One element of the disc control array: a circle inscribed in its box, which is given in
// twips relative to the board's client area.

#include "rules/Board.h"

#include <array>
#include <cstdint>

namespace tobrella {

struct Disc {
    Colour fillColour = kEmptyColour;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 615;
    std::int32_t height = 615;
};

using DiscArray = std::array<Disc, kDiscCount>;

} // namespace tobrella
