// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/EnglishTexts.h"
#include "tests/support/Positions.h"
#include "tests/support/RulesFixture.h"

#include <algorithm>

namespace tobrella::testing {
namespace {

using platform::MsgBoxStyle;

using DropDiscTest = RulesFixture;

// DropDisc returns the column it filled and passes the turn through its player argument, so one
// local variable carries both moves and shows the alternation.
TEST_F(DropDiscTest, DiscsStackFromTheBottomRowInTheMoversColour) {
    StartGame();
    std::int16_t player = kPlayer1;
    EXPECT_EQ(game.DropDisc(3, player), 3);
    EXPECT_EQ(game.Board[3][7], kPlayer1);
    EXPECT_EQ(display.colours[DiscIndex(3, 7)], kPlayer1Colour);
    EXPECT_EQ(player, kPlayer2);
    EXPECT_EQ(display.caption, english::kNextMovePlayer2);

    EXPECT_EQ(game.DropDisc(3, player), 3);
    EXPECT_EQ(game.Board[3][6], kPlayer2);
    EXPECT_EQ(display.colours[DiscIndex(3, 6)], kPlayer2Colour);
    EXPECT_EQ(player, kPlayer1);
    EXPECT_EQ(display.caption, english::kNextMovePlayer1);

    // Two discs already lie in rows 7 and 6, so six more fill rows 5 to 0. The players alternate,
    // so the eighth disc is player 2's and the column never holds four of one colour together.
    Play("333333");
    EXPECT_EQ(game.Board[3][0], kPlayer2) << "the eighth disc lands in the top row";
    EXPECT_EQ(fakes.speaker.beeps, 0);
}

// A refused drop returns -1 and leaves the player argument as it was, so a caller can tell it from
// a move.
TEST_F(DropDiscTest, AFullColumnBeepsAndTheSamePlayerMovesAgain) {
    StartGame();
    // Eight alternating discs fill column 4 without a line, and after an even count the turn is
    // back with player 1.
    Play("44444444");
    const BoardCells before = game.Board;
    const auto coloursBefore = display.colours;
    RecordEvents();

    std::int16_t player = kPlayer1;
    EXPECT_EQ(game.DropDisc(4, player), -1);

    EXPECT_EQ(log, EventLog{"beep"}) << "nothing but the beep: no disc, scan or caption";
    EXPECT_EQ(player, kPlayer1);
    EXPECT_EQ(game.Board, before);
    EXPECT_EQ(display.colours, coloursBefore);
    EXPECT_EQ(display.caption, english::kNextMovePlayer1);
}

TEST_F(DropDiscTest, TheWinnerIsAnnouncedBeforeTheCaptionChanges) {
    StartGame();
    Play("010101"); // player 1 has three in column 0
    // Recording starts only after the setup: player 1's earlier moves set the same caption, and
    // such an entry would be found ahead of the message and spoil the order check.
    RecordEvents();

    Play("0");

    EXPECT_EQ(game.GameState, GameStatus::Over);
    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    const auto& message = fakes.messageBoxes.shown[0];
    EXPECT_EQ(message.prompt, english::kPlayer1Won);
    EXPECT_EQ(message.style, MsgBoxStyle::OkOnly);
    EXPECT_EQ(message.title, std::nullopt) << "the application's title is the caption";

    const auto messageAt = std::ranges::find(log, MsgBoxEntry(english::kPlayer1Won));
    const auto captionAt = std::ranges::find(log, CaptionEntry(english::kNextMovePlayer2));
    ASSERT_NE(messageAt, log.end());
    ASSERT_NE(captionAt, log.end()) << "the turn passes even after a win";
    EXPECT_LT(messageAt, captionAt);
    EXPECT_EQ(game.CurrentPlayer, kPlayer2);
}

TEST_F(DropDiscTest, Player2WinsWithItsOwnDigit) {
    StartGame();
    // The opening 7 shifts the parity: player 2 gets the four discs in column 0, rows 7 to 4,
    // while player 1 has only three in column 1.
    Play("70101010"); // the eighth disc is player 2's fourth in column 0
    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes.shown[0].prompt, english::kPlayer2Won);
}

// A full board whose very last disc completes four in a row for player 2.
constexpr std::string_view kWonOnTheLastCell =
    "2222312005641251257317567735554366336571137076670316100004444244";

TEST_F(DropDiscTest, AFullBoardWithoutALineIsADraw) {
    StartGame();
    // 63 of the 64 discs leave one cell open, so the game must still run and show no box. The last
    // disc is player 2's, which is why the caption afterwards names player 1.
    Play(kDrawnGame.substr(0, 63));
    EXPECT_EQ(game.GameState, GameStatus::InPlay);
    EXPECT_TRUE(fakes.messageBoxes.shown.empty());
    RecordEvents();

    Play(kDrawnGame.substr(63));

    EXPECT_TRUE(game.BoardIsFull());
    EXPECT_EQ(game.GameState, GameStatus::Over);
    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes.shown[0].prompt, english::kDraw);
    EXPECT_EQ(fakes.messageBoxes.shown[0].style, MsgBoxStyle::OkOnly);
    EXPECT_EQ(fakes.messageBoxes.shown[0].title, std::nullopt);
    const auto captionAt = std::ranges::find(log, CaptionEntry(english::kNextMovePlayer1));
    ASSERT_NE(captionAt, log.end()) << "the turn passes even after a draw";
    EXPECT_LT(std::ranges::find(log, MsgBoxEntry(english::kDraw)), captionAt);
}

TEST_F(DropDiscTest, FourInARowOnTheLastCellIsAWinNotADraw) {
    StartGame();
    Play(kWonOnTheLastCell);
    EXPECT_TRUE(game.BoardIsFull());
    EXPECT_EQ(game.GameState, GameStatus::Over);
    // The board is full and holds a line at once, so a single box shows that the win is announced
    // and no draw follows it.
    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes.shown[0].prompt, english::kPlayer2Won);
}

// Every caller finds its column on the board; one off it would write outside the board.
TEST_F(DropDiscTest, AColumnOffTheBoardFailsLoudly) {
    // The nearest columns off either side, -1 and 8. EXPECT_DEATH runs each drop in a child
    // process, so the first failure does not end the loop.
    for (const std::int16_t column : {std::int16_t{-1}, kColumns}) {
        std::int16_t player = kPlayer1;
        EXPECT_DEATH(game.DropDisc(column, player), "invariant broken: column >= 0")
            << "column " << column;
    }
}

} // namespace
} // namespace tobrella::testing
