// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The English texts the players read and hear, as the C++ tests expect them, written out once.
// Deliberately not taken from the game's own tables (rules/Texts.h, the windows' texts): a word
// changed there by mistake must fail a test, not change what the test expects.

namespace tobrella::testing::english {

// The board window's caption: whose move it is.
inline constexpr const char* kNextMovePlayer1 = "Next move player 1 (Red)";
inline constexpr const char* kNextMovePlayer2 = "Next move player 2 (Yellow)";

// The message boxes: their texts and titles.
inline constexpr const char* kOpponentQuestion = "Do you want the computer to be player2 (yellow)?";
inline constexpr const char* kOpponentTitle = "Opponent";
inline constexpr const char* kPlayer1Won = "Player 1 Won!!!";
inline constexpr const char* kPlayer2Won = "Player 2 Won!!!";
inline constexpr const char* kDraw = "The board is full: it's a draw.";
inline constexpr const char* kNewGameQuestion = "New game?";
inline constexpr const char* kGameOverTitle = "Game over";

// The board window's menu items.
inline constexpr const char* kNewGameItem = "New game";
inline constexpr const char* kExitItem = "Exit";

// The splash's tagline.
inline constexpr const char* kTagline = "For those fleeting moments of frustration or tedium!";

} // namespace tobrella::testing::english
