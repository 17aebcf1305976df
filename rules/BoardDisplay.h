// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the rules need of the board window: the discs' fill colours, which are both the
// display of the board and, during the win scan, where a disc's colour is held while it
// flashes; and the window caption, which the window translates.

#include "platform/Text.h"
#include "rules/Board.h"

namespace tobrella {

class BoardDisplay {
public:
    virtual ~BoardDisplay() = default;
    virtual Colour FillColour(std::int16_t disc) const = 0;
    virtual void SetFillColour(std::int16_t disc, Colour colour) = 0;
    virtual void SetCaption(const platform::Text& caption) = 0;
};

} // namespace tobrella
