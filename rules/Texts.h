// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every text the rules show, in English exactly as the players see it. The board window and
// the message boxes translate them where they reach the screen.

#include "platform/Text.h"
#include "rules/Board.h"

namespace tobrella::texts {

using platform::Text;
using platform::Translatable;

//: Window caption: player 1, who plays the red discs, makes the next move.
inline constexpr Text kNextMovePlayer1 = Translatable("Module1", "Next move player 1 (Red)");
//: Window caption: player 2, who plays the yellow discs, makes the next move.
inline constexpr Text kNextMovePlayer2 = Translatable("Module1", "Next move player 2 (Yellow)");
//: Asked at the start of every game; Yes lets the computer play the yellow discs. English
//: writes "player2" without a space: write player 2 the way your language does.
inline constexpr Text kOpponentQuestion =
    Translatable("Module1", "Do you want the computer to be player2 (yellow)?");
//: Title of the box that asks who plays player 2: a person or the computer.
inline constexpr Text kOpponentTitle = Translatable("Module1", "Opponent");
//: Message at the end of a game in which nobody made four in a row: a draw, a tied game.
inline constexpr Text kDraw = Translatable("Module1", "The board is full: it's a draw.");
//: Message when player 1 (red) has four in a row.
inline constexpr Text kPlayer1Won = Translatable("Module1", "Player 1 Won!!!");
//: Message when player 2 (yellow) has four in a row.
inline constexpr Text kPlayer2Won = Translatable("Module1", "Player 2 Won!!!");

constexpr Text WinnerMessage(Player winner) {
    return winner == kPlayer1 ? kPlayer1Won : kPlayer2Won;
}

} // namespace tobrella::texts
