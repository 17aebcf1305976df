// SPDX-License-Identifier: GPL-3.0-or-later
// Thousands of random games through the real rules, held against the independent check of four
// in a row and of a full board.

#include "tests/support/EnglishTexts.h"
#include "tests/support/IndependentCheck.h"
#include "tests/support/RulesFixture.h"

#include <random>

namespace tobrella::testing {
namespace {

using RandomGamesTest = RulesFixture;

TEST_F(RandomGamesTest, EveryGameEndsExactlyWhenFourInARowOrAFullBoardFirstAppears) {
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> anyColumn(0, kColumns - 1);
    int wins = 0;
    int draws = 0;
    for (int gameNumber = 0; gameNumber < 2000; ++gameNumber) {
        StartGame();
        BoardCells expected{};
        Player mover = kPlayer1;
        while (game.GameState == GameStatus::InPlay) {
            const auto column = static_cast<std::int16_t>(anyColumn(random));
            int row = kRows - 1;
            while (row >= 0 && expected[column][row] != 0) {
                --row;
            }
            const std::int16_t result = game.DropDisc(column, game.CurrentPlayer);
            if (row < 0) {
                ASSERT_EQ(result, -1);
                ASSERT_EQ(game.CurrentPlayer, mover);
                continue;
            }
            ASSERT_EQ(result, column);
            expected[column][row] = mover;
            ASSERT_EQ(game.Board, expected);
            const Player winner = BitboardWinner(ToBitboards(expected));
            const bool over = winner != kEmptyCell || IsFull(expected);
            ASSERT_EQ(game.GameState == GameStatus::Over, over) << "game " << gameNumber;
            if (over) {
                ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
                const std::string announced = fakes.messageBoxes.shown[0].prompt;
                if (winner != 0) {
                    // The mover's disc completed the line, so the mover is the winner.
                    ASSERT_EQ(winner, mover);
                    ASSERT_EQ(announced,
                              winner == kPlayer1 ? english::kPlayer1Won : english::kPlayer2Won);
                    ++wins;
                } else {
                    ASSERT_EQ(announced, english::kDraw);
                    ++draws;
                }
            }
            mover = mover == kPlayer1 ? kPlayer2 : kPlayer1;
            ASSERT_EQ(game.CurrentPlayer, mover);
        }
    }
    EXPECT_EQ(wins + draws, 2000);
    EXPECT_GT(wins, 0);
}

} // namespace
} // namespace tobrella::testing
