// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole games the tests play, each a string of the columns played from an empty board.

#include <string_view>

namespace tobrella::testing {

// Two people fill the board without ever making four in a row: a draw.
inline constexpr std::string_view kDrawnGame =
    "2000000001111111122222223333333364444444455555555666666677777777";

} // namespace tobrella::testing
