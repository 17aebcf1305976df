#pragma once
// Every text the rules show, exactly as the players see it.

#include "rules/Board.h"

#include <string>
#include <string_view>

namespace tobrella::texts {

inline constexpr std::string_view kNextMovePlayer1 = "Next move player 1 (Red)";
inline constexpr std::string_view kNextMovePlayer2 = "Next move player 2 (Yellow)";
inline constexpr std::string_view kOpponentQuestion =
    "Do you want the computer to be player2 (yellow)?";
inline constexpr std::string_view kOpponentTitle = "Opponent";
inline constexpr std::string_view kDraw = "The board is full: it's a draw.";

inline std::string WinnerMessage(Player winner) {
    return "Player " + std::to_string(winner) + " Won!!!";
}

} // namespace tobrella::texts
