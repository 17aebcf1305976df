// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/EnglishTexts.h"
#include "tests/support/RulesFixture.h"

namespace tobrella::testing {
namespace {

using platform::MsgBoxResult;
using platform::MsgBoxStyle;

using NewGameTest = RulesFixture;

// StartGame is not called here: these are the values before any NewGame, when CurrentPlayer is 0
// and so neither player.
TEST_F(NewGameTest, StartsAtZero) {
    EXPECT_EQ(game.CurrentPlayer, 0);
    EXPECT_EQ(game.LastColumn, 0);
    EXPECT_EQ(game.CellWidth, 0);
    EXPECT_EQ(game.GameState, GameStatus::NotStarted);
    EXPECT_FALSE(game.ComputerIsPlayer2);
    for (const auto& column : game.Board) {
        for (const auto cell : column) {
            EXPECT_EQ(cell, kEmptyCell);
        }
    }
}

TEST_F(NewGameTest, ClearsWhateverThePreviousGameLeftInTheDocumentedOrder) {
    StartGame();
    Play("0101010"); // won by player 1 in column 0
    ASSERT_TRUE(game.WinningLine.has_value());
    ASSERT_TRUE(game.LastDrop.has_value());
    // The box that announced the win is dropped, so that shown[0] below is the opponent question.
    fakes.messageBoxes.shown.clear();
    game.GameState = GameStatus::Over;
    game.CurrentPlayer = kPlayer2;
    // This and the cell width are set to something other than their initial zero, so that a reset
    // by NewGame would show.
    game.LastColumn = 5;
    game.CellWidth = 1035;
    RecordEvents();
    // Queued before the call, since NewGame asks its question and acts on the answer before it
    // returns.
    fakes.messageBoxes.answers.push_back(MsgBoxResult::No);

    game.NewGame();

    // Column by column from the left, each from the top down, then the caption, then the
    // question.
    EventLog expected;
    for (int x = 0; x < kColumns; ++x) {
        for (int y = 0; y < kRows; ++y) {
            // Disc indices count along the rows while the loops walk down the columns, so the
            // paints run 0, 8, 16 and on to 56, then 1, 9 and so on, 64 in all.
            expected.push_back("paint " + std::to_string(kColumns * y + x) + " " +
                               std::to_string(kEmptyColour));
        }
    }
    expected.push_back(CaptionEntry(english::kNextMovePlayer1));
    expected.push_back(MsgBoxEntry(english::kOpponentQuestion));
    EXPECT_EQ(log, expected);

    EXPECT_EQ(game.GameState, GameStatus::InPlay);
    EXPECT_EQ(game.CurrentPlayer, kPlayer1);
    EXPECT_EQ(game.Board, BoardCells{});
    EXPECT_FALSE(game.WinningLine.has_value());
    EXPECT_FALSE(game.LastDrop.has_value());
    EXPECT_EQ(display.caption, english::kNextMovePlayer1);
    // Left to the layout and the clicks.
    EXPECT_EQ(game.LastColumn, 5);
    EXPECT_EQ(game.CellWidth, 1035);

    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    const auto& question = fakes.messageBoxes.shown[0];
    EXPECT_EQ(question.style, MsgBoxStyle::YesNoQuestion);
    EXPECT_EQ(question.title, english::kOpponentTitle);
}

// With Yes, No, Yes the flag has to change from each game to the next: No must clear what the
// first Yes left. Three boxes show that the question is asked anew every time.
TEST_F(NewGameTest, TheAnswerDecidesWhoPlaysPlayer2ForThisGameOnly) {
    fakes.messageBoxes.answers = {MsgBoxResult::Yes, MsgBoxResult::No, MsgBoxResult::Yes};
    game.NewGame();
    EXPECT_TRUE(game.ComputerIsPlayer2);
    game.NewGame();
    EXPECT_FALSE(game.ComputerIsPlayer2);
    game.NewGame();
    EXPECT_TRUE(game.ComputerIsPlayer2);
    EXPECT_EQ(fakes.messageBoxes.shown.size(), 3u);
}

} // namespace
} // namespace tobrella::testing
