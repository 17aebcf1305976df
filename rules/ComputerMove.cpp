// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/Invariant.h"
#include "rules/Module1.h"

namespace tobrella {

void Module1::ComputerMove() {
    // Else no draw could ever find room. A full board has already ended the game as a draw.
    TOBRELLA_INVARIANT(!BoardIsFull());
    // A refused drop leaves `player` alone; the drop that lands hands it on and ends the loop.
    std::int16_t player = kPlayer2;
    std::int16_t result = -1;
    while (result == -1) {
        const auto column = static_cast<std::int16_t>(services_.random.Rnd() * kColumns);
        result = DropDisc(column, player);
    }
    CurrentPlayer = kPlayer1;
}

} // namespace tobrella
