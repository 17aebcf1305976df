// SPDX-License-Identifier: GPL-3.0-or-later
// Thousands of random games through the real rules, held against the independent check of four
// in a row, of the line each winner made, and of a full board.

#include "tests/support/EnglishTexts.h"
#include "tests/support/IndependentCheck.h"
#include "tests/support/RulesFixture.h"

#include <array>
#include <cstdint>
#include <random>

namespace tobrella::testing {
namespace {

using RandomGamesTest = RulesFixture;

TEST_F(RandomGamesTest, EveryGameEndsExactlyWhenFourInARowOrAFullBoardFirstAppears) {
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> anyColumn(0, kColumns - 1);
    // Games won along each way a line runs: down a column, along a row, down to the right and up
    // to the right (the order of LineStarts).
    std::array<int, 4> winsByWay{};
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
                    // The line the game recorded is one line of four of the winner's discs.
                    ASSERT_TRUE(game.WinningLine.has_value()) << "game " << gameNumber;
                    std::uint64_t line = 0;
                    for (const auto& [x, y] : *game.WinningLine) {
                        line |= std::uint64_t{1} << (kRows * x + y);
                    }
                    ASSERT_EQ(line & ToBitboards(expected).player[winner - 1], line)
                        << "game " << gameNumber;
                    ASSERT_EQ(LinesOfFour(line), 1) << "game " << gameNumber;
                    const auto starts = LineStarts(line);
                    for (std::size_t way = 0; way < starts.size(); ++way) {
                        winsByWay[way] += starts[way] != 0 ? 1 : 0;
                    }
                } else {
                    ASSERT_EQ(announced, english::kDraw);
                }
            }
            mover = mover == kPlayer1 ? kPlayer2 : kPlayer1;
            ASSERT_EQ(game.CurrentPlayer, mover);
        }
    }
    // The games reach every way a line runs. None of them fills the board: DropDiscTest plays
    // the draw.
    for (std::size_t way = 0; way < winsByWay.size(); ++way) {
        EXPECT_GT(winsByWay[way], 0) << "no game won along way " << way;
    }
}

} // namespace
} // namespace tobrella::testing
