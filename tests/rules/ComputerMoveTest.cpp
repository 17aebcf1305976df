// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/EnglishTexts.h"
#include "tests/support/RulesFixture.h"

namespace tobrella::testing {
namespace {

using ComputerMoveTest = RulesFixture;

TEST_F(ComputerMoveTest, DrawsAgainWhileTheColumnIsFullAndBeepsForEachMiss) {
    StartGame();
    Play("3355335533553355"); // columns 3 and 5 full, no line
    ASSERT_EQ(game.GameState, GameStatus::InPlay);
    fakes.random.numbers = {ColumnDraw(3), ColumnDraw(5), ColumnDraw(3), ColumnDraw(6),
                            ColumnDraw(0)};
    game.CurrentPlayer = kPlayer2;

    game.ComputerMove();

    EXPECT_EQ(fakes.speaker.beeps, 3);
    EXPECT_EQ(fakes.random.draws, 4) << "the fifth number is never drawn";
    EXPECT_EQ(game.Board[6][7], kPlayer2);
    EXPECT_EQ(display.colours[DiscIndex(6, 7)], kPlayer2Colour);
    EXPECT_EQ(game.CurrentPlayer, kPlayer1);
    EXPECT_EQ(display.caption, english::kNextMovePlayer1);
}

TEST_F(ComputerMoveTest, TheEdgesOfTheRandomRangeMapToTheOuterColumns) {
    StartGame();
    fakes.random.numbers = {0.0, 0.999999999};
    game.ComputerMove();
    game.ComputerMove();
    EXPECT_EQ(game.Board[0][7], kPlayer2);
    EXPECT_EQ(game.Board[7][7], kPlayer2);
}

TEST_F(ComputerMoveTest, AWinningMoveAnnouncesPlayer2AndStillHandsTheTurnBack) {
    StartGame();
    Play("0101016"); // player 2 has three in column 1, player 1 none in a line
    ASSERT_EQ(game.CurrentPlayer, kPlayer2);
    fakes.random.numbers = {ColumnDraw(1)};

    game.ComputerMove();

    EXPECT_EQ(game.GameState, GameStatus::Over);
    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes.shown[0].prompt, english::kPlayer2Won);
    EXPECT_EQ(game.CurrentPlayer, kPlayer1);
}

// A full board ends the game as a draw before the computer could be asked; were it asked all
// the same, it would draw columns for ever.
TEST_F(ComputerMoveTest, OnAFullBoardItFailsLoudly) {
    for (auto& column : game.Board) {
        column.fill(kPlayer1);
    }
    game.CurrentPlayer = kPlayer2;
    EXPECT_DEATH(game.ComputerMove(), "invariant broken: !BoardIsFull()");
}

} // namespace
} // namespace tobrella::testing
