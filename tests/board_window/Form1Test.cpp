// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/board_window/Form1Fixture.h"
#include "tests/support/EnglishTexts.h"

#include <QAction>

namespace tobrella::testing {
namespace {

using platform::MsgBoxResult;

using Form1Test = Form1Fixture;

// Open queues one answer, for the one question expected. Hiding and showing again must neither ask
// a second time nor start another game, so the list of prompts holds a single entry.
TEST_F(Form1Test, ShowingTheWindowLoadsItOnceAndStartsAGame) {
    EXPECT_EQ(game().GameState, GameStatus::NotStarted);
    Open(MsgBoxResult::No);
    form.hide();
    form.show();

    EXPECT_EQ(Prompts(), std::vector<std::string>{english::kOpponentQuestion});
    EXPECT_EQ(game().GameState, GameStatus::InPlay);
    EXPECT_EQ(form.windowTitle(), english::kNextMovePlayer1);
    EXPECT_EQ(form.menuBar()->actions().size(), 2);
    EXPECT_EQ(form.NewGameItem().text(), english::kNewGameItem);
    EXPECT_EQ(form.ExitItem().text(), english::kExitItem);
    EXPECT_GT(game().CellWidth, 0) << "laid out before the game starts";
}

// Player 1 drops in column 3 and player 2 in column 0, both landing in row 7, the bottom one.
// Column 5, row 5 stays empty and so shows the white of a free cell.
TEST_F(Form1Test, TheBoardIsPaintedAsWhiteDiscsOnDarkBlueAndShowsEveryMove) {
    Open(MsgBoxResult::No);
    ClickColumns("30");
    const QImage board = form.ClientArea().grab().toImage();
    auto centre = [&](int x, int y) {
        return board.pixelColor(CircleAt(form, x, y).center().toPoint());
    };
    EXPECT_EQ(centre(3, 7), QColor(255, 0, 0));
    EXPECT_EQ(centre(0, 7), QColor(255, 255, 0));
    EXPECT_EQ(centre(5, 5), QColor(255, 255, 255));
    EXPECT_EQ(board.pixelColor(0, 0), QColor(0, 0, 192)) << "the corner between discs";
}

// A move as the player makes it: a click on the column, or the column's digit key. Each finds
// its column its own way; from there on both take the same path, which the tests after this one
// follow through clicks.
enum class MoveBy { Click, DigitKey };

class MoveTest : public Form1Fixture, public ::testing::WithParamInterface<MoveBy> {
protected:
    // Columns count from 0 but the keys from 1: column 0 is Key_1 and column 7 is Key_8. The key
    // path goes through Press, which requires the keyboard focus on the board, so a test must use
    // OpenActive first.
    void Move(int column) {
        if (GetParam() == MoveBy::Click) {
            ClickColumn(column);
        } else {
            Press(static_cast<Qt::Key>(Qt::Key_1 + column));
        }
    }
};

INSTANTIATE_TEST_SUITE_P(ClickAndKey, MoveTest, ::testing::Values(MoveBy::Click, MoveBy::DigitKey),
                         [](const ::testing::TestParamInfo<MoveBy>& info) {
                             return info.param == MoveBy::Click ? "Click" : "DigitKey";
                         });

// Eight moves fill the bottom row with alternating colours, so no line forms and no question
// interrupts the loop. Even columns fall to player 1, after which the title names player 2 as
// next.
TEST_P(MoveTest, EachColumnTakesTheDiscOfThePlayerToMove) {
    OpenActive(MsgBoxResult::No);
    for (std::int16_t column = 0; column < kColumns; ++column) {
        Move(column);
        EXPECT_EQ(game().LastColumn, column);
        EXPECT_EQ(game().Board[column][7], column % 2 == 0 ? kPlayer1 : kPlayer2) << column;
        EXPECT_EQ(form.windowTitle(),
                  column % 2 == 0 ? english::kNextMovePlayer2 : english::kNextMovePlayer1);
    }
}

// The scripted draw sends the reply to column 6. Nothing waits between the click and the checks,
// so both discs must be down and the turn back with player 1 when the click returns.
TEST_F(Form1Test, TheComputerAnswersWithinTheSameMove) {
    Open(MsgBoxResult::Yes);
    fakes.random.numbers = {ColumnDraw(6)};
    ClickColumn(1);
    EXPECT_EQ(game().Board[1][7], kPlayer1);
    EXPECT_EQ(game().Board[6][7], kPlayer2);
    EXPECT_EQ(game().CurrentPlayer, kPlayer1);
    EXPECT_EQ(form.windowTitle(), english::kNextMovePlayer1);
}

TEST_F(Form1Test, AMoveIntoAFullColumnBeepsAndTheComputerDoesNotMove) {
    Open(MsgBoxResult::Yes);
    fakes.random.numbers = {ColumnDraw(4), ColumnDraw(4), ColumnDraw(4), ColumnDraw(4)};
    ClickColumns("4444"); // the computer answers each in column 4 too: full, no line
    // Four clicks and four replies make eight discs, alternating from the bottom, so the top cell,
    // row 0, holds player 2's.
    ASSERT_EQ(game().Board[4][0], kPlayer2);
    ClickColumn(4);
    EXPECT_EQ(fakes.speaker.beeps, 1);
    EXPECT_EQ(fakes.random.draws, 4) << "no computer move without a disc of player 1";
    EXPECT_EQ(game().CurrentPlayer, kPlayer1);
    EXPECT_EQ(form.windowTitle(), english::kNextMovePlayer1);
}

TEST_F(Form1Test, AWinningMoveIsFollowedByNoComputerMoveAndTheGameOverQuestion) {
    Open(MsgBoxResult::Yes);
    fakes.random.numbers = {ColumnDraw(7), ColumnDraw(7), ColumnDraw(7)};
    ClickColumns("000");
    // Forgets the opponent question asked by Open, so that Prompts lists just the boxes of the
    // winning move.
    fakes.messageBoxes.shown.clear();
    // The winner message uses up no answer: Yes goes to the new game question and No to the
    // opponent question that follows it.
    fakes.messageBoxes.answers = {MsgBoxResult::Yes, MsgBoxResult::No};

    ClickColumn(0);

    // Still the three draws of the earlier replies: the win came before a fourth was taken.
    EXPECT_EQ(fakes.random.draws, 3);
    EXPECT_EQ(Prompts(), (std::vector<std::string>{english::kPlayer1Won, english::kNewGameQuestion,
                                                   english::kOpponentQuestion}));
    const auto& question = fakes.messageBoxes.shown[1];
    EXPECT_EQ(question.title, english::kGameOverTitle);
    EXPECT_EQ(question.style, platform::MsgBoxStyle::YesNoQuestion);
    // Yes started a new game, with two people this time.
    EXPECT_EQ(game().GameState, GameStatus::InPlay);
    EXPECT_EQ(game().Board, BoardCells{});
    EXPECT_FALSE(game().ComputerIsPlayer2);
    EXPECT_EQ(fakes.programEnd.ends, 0);
}

// The clicks leave player 1 with two discs in column 0 and one each in columns 1 and 2, which is
// no line, while the replies stack up in column 7.
TEST_F(Form1Test, AComputerWinIsFollowedByTheGameOverQuestionInTheSameMove) {
    Open(MsgBoxResult::Yes);
    fakes.random.numbers = {ColumnDraw(7), ColumnDraw(7), ColumnDraw(7), ColumnDraw(7)};
    ClickColumns("010");
    fakes.messageBoxes.answers = {MsgBoxResult::No};
    ClickColumn(2); // the computer's fourth disc in column 7 wins
    // The boxes shown since Open are still listed here, so the checks count from the end: the
    // question last, the winner message just before it.
    EXPECT_EQ(Prompts().back(), english::kNewGameQuestion);
    EXPECT_EQ(Prompts()[Prompts().size() - 2], english::kPlayer2Won);
}

TEST_F(Form1Test, AnsweringNoToANewGameClosesTheWindowAndEndsTheProgram) {
    Open(MsgBoxResult::No);
    // Queued before the clicks because the question comes up inside the last one. Player 1's moves
    // 1, 3, 5 and 7 all go into column 0, so the seventh click completes four in a column.
    fakes.messageBoxes.answers.push_back(MsgBoxResult::No);
    ClickColumns("0101010");
    ASSERT_EQ(game().GameState, GameStatus::Over);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(fakes.programEnd.ends, 1);
}

TEST_F(Form1Test, EveryButtonWithAnyModifierDropsWhereverInTheColumn) {
    Open(MsgBoxResult::No);
    ClickColumn(5, Qt::RightButton);
    EXPECT_EQ(game().Board[5][7], kPlayer1);
    // The bottom-left pixel of the client area, far from the middle of a cell where ClickColumn
    // presses.
    QTest::mouseClick(&form.ClientArea(), Qt::MiddleButton, Qt::ShiftModifier,
                      QPoint(0, form.ClientArea().height() - 1));
    EXPECT_EQ(game().Board[0][7], kPlayer2) << "the left-most pixel, the row does not matter";
}

// Three moves leave player 2 to move and the game between two people, so player 1's turn and the
// computer as opponent both show that the new game reset them.
TEST_F(Form1Test, NewGameFromTheMenuStartsOverAtOnce) {
    Open(MsgBoxResult::No);
    ClickColumns("012");
    fakes.messageBoxes.answers.push_back(MsgBoxResult::Yes);
    form.NewGameItem().trigger();
    EXPECT_EQ(game().Board, BoardCells{});
    EXPECT_EQ(form.FillColour(DiscIndex(0, 7)), kEmptyColour);
    EXPECT_EQ(game().CurrentPlayer, kPlayer1);
    EXPECT_TRUE(game().ComputerIsPlayer2);
    EXPECT_EQ(form.windowTitle(), english::kNextMovePlayer1);
}

TEST_F(Form1Test, ExitEndsTheProgramWithoutAQuestion) {
    Open(MsgBoxResult::No);
    ClickColumns("01");
    form.ExitItem().trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(fakes.programEnd.ends, 1);
    EXPECT_EQ(fakes.messageBoxes.shown.size(), 1u) << "only the opponent question";
}

} // namespace
} // namespace tobrella::testing
