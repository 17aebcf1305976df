// Playing from the keyboard: digits drop into their column, the arrows walk a cursor that
// Down, Space and Enter drop at, and the menu answers to Ctrl+N and Ctrl+Q.

#include "tests/board_window/Form1Fixture.h"

#include <QAction>
#include <QKeyEvent>

namespace tobrella::testing {
namespace {

using platform::MsgBoxResult;

// Keys are fed to the form's client area, and their effect is read back from the game state, the
// form's marks, the painted pixels and the fakes for message boxes, random numbers and the
// program's end. OpenActive has to run before the first Press, which insists that the client area
// holds the keyboard focus. Press travels Qt's focus route, so menu shortcuts see the key too,
// while PressRepeated hands its event straight to the client area.
class KeyboardTest : public Form1Fixture {
protected:
    void OpenActive(MsgBoxResult computerIsPlayer2) {
        Open(computerIsPlayer2);
        form.activateWindow();
        // The window system activates a window asynchronously; until it has, no widget has the
        // focus and Press would fail.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // A key as the player presses it: to whichever widget has the keyboard focus.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_EQ(QApplication::focusWidget(), &form.ClientArea());
        // With a null widget, QTest picks the receiver itself, as it would for a real key, instead
        // of being told it.
        QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
    }

    void PressRepeated(Qt::Key key) {
        // keyClick cannot mark a press as auto-repeated, so the event is built by hand. sendEvent
        // delivers before it returns, so the event may live on the stack.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), /*autorep=*/true);
        QApplication::sendEvent(&form.ClientArea(), &press);
    }

    std::optional<std::int16_t> CursorDisc() const { return form.Marks().cursorDisc; }
};

TEST_F(KeyboardTest, DigitsOneToEightDropIntoColumnsZeroToSeven) {
    OpenActive(MsgBoxResult::No);
    const Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4,
                              Qt::Key_5, Qt::Key_6, Qt::Key_7, Qt::Key_8};
    for (int column = 0; column < kColumns; ++column) {
        Press(digits[column]);
        EXPECT_EQ(game().LastColumn, column);
        // The colours alternate along the bottom row, so the eight drops never make a line of four
        // and the game goes on.
        EXPECT_EQ(game().Board[column][7], column % 2 == 0 ? kPlayer1 : kPlayer2) << column;
    }
    EXPECT_EQ(form.windowTitle(), "Next move player 1 (Red)");

    // Column 3 already holds a disc in row 7, so this ninth move lands in row 6 and passes the
    // turn to player 2.
    Press(Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(game().Board[3][6], kPlayer1) << "the keypad's digits too";
    // Neither 0, 9 nor a digit held with Ctrl or Alt plays.
    Press(Qt::Key_0);
    Press(Qt::Key_9);
    Press(Qt::Key_5, Qt::ControlModifier);
    Press(Qt::Key_5, Qt::AltModifier);
    EXPECT_EQ(game().Board[4][6], kEmptyCell);
    EXPECT_EQ(game().CurrentPlayer, kPlayer2);
}

TEST_F(KeyboardTest, AKeyDropFollowsTheClickPathThroughTheComputersReplyAndTheGameOver) {
    OpenActive(MsgBoxResult::Yes);
    // One number for each of the three replies; the fourth key wins before a reply is due.
    fakes.random.numbers = {0.9, 0.9, 0.9}; // the computer answers in column 7
    Press(Qt::Key_1);
    EXPECT_EQ(game().Board[7][7], kPlayer2) << "the computer replied within the key press";
    EXPECT_EQ(form.windowTitle(), "Next move player 1 (Red)");

    Press(Qt::Key_1);
    Press(Qt::Key_1);
    fakes.messageBoxes.shown.clear();
    // The winner message uses up neither answer: Yes goes to the new game question, No to the one
    // about the computer.
    fakes.messageBoxes.answers = {MsgBoxResult::Yes, MsgBoxResult::No};
    Press(Qt::Key_1); // four in column 0
    EXPECT_EQ(fakes.random.draws, 3) << "no reply to a winning move";
    EXPECT_EQ(Prompts(),
              (std::vector<std::string>{"Player 1 Won!!!", "New game?",
                                        "Do you want the computer to be player2 (yellow)?"}));
    EXPECT_EQ(game().Board, BoardCells{});
}

TEST_F(KeyboardTest, AKeyAfterTheGameIsOverAsksForANewGameAsAClickDoes) {
    OpenActive(MsgBoxResult::No);
    game().GameState = GameStatus::Over;
    fakes.messageBoxes.answers = {MsgBoxResult::No};
    Press(Qt::Key_Space);
    EXPECT_EQ(Prompts().back(), "New game?");
    EXPECT_EQ(fakes.programEnd.ends, 1);
    EXPECT_EQ(game().Board, BoardCells{});
}

TEST_F(KeyboardTest, TheArrowsWalkTheCursorAndDownSpaceOrEnterDropThere) {
    OpenActive(MsgBoxResult::No);
    EXPECT_FALSE(CursorDisc()) << "no cursor before a key is used";

    Press(Qt::Key_Left);
    EXPECT_EQ(CursorDisc(), DiscIndex(0, 7)) << "stops at the left edge";
    // Seven steps reach column 7 from column 0; the other three must change nothing.
    for (int i = 0; i < 10; ++i) {
        Press(Qt::Key_Right);
    }
    EXPECT_EQ(CursorDisc(), DiscIndex(7, 7)) << "stops at the right edge";
    EXPECT_EQ(game().Board, BoardCells{}) << "moving drops nothing";

    // Each drop key drops at the cursor; the ring then rises to the next free cell.
    const Qt::Key drops[] = {Qt::Key_Down, Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter};
    for (int i = 0; i < std::ssize(drops); ++i) {
        Press(drops[i]);
        // The first drop fills row 7 and lifts the ring to row 6; the fourth fills row 4 and lifts
        // it to row 3.
        EXPECT_EQ(game().Board[7][7 - i], i % 2 == 0 ? kPlayer1 : kPlayer2) << i;
        EXPECT_EQ(CursorDisc(), DiscIndex(7, static_cast<std::int16_t>(6 - i)));
    }

    Press(Qt::Key_3); // a digit moves the cursor to its column
    EXPECT_EQ(CursorDisc(), DiscIndex(2, 6));
    ClickColumn(5);
    EXPECT_FALSE(CursorDisc()) << "a click hides the cursor";
    EXPECT_EQ(game().Board[5][7], kPlayer2);
}

TEST_F(KeyboardTest, TheCursorRingIsDrawnAroundTheLandingCell) {
    OpenActive(MsgBoxResult::No);
    Press(Qt::Key_2);
    Press(Qt::Key_Left);
    const QImage board = form.ClientArea().grab().toImage();
    // Samples 4% of the diameter in from the left, where the cursor ring is drawn but the disc's
    // centre colour would not show it.
    auto edge = [&](int x, int y) { // just inside the disc's outline, left of its centre
        const QRectF circle = form.ClientArea().CircleOf(form.Shape1()[DiscIndex(x, y)]);
        return board.pixelColor(
            QPointF(circle.left() + circle.width() * 0.04, circle.center().y()).toPoint());
    };
    EXPECT_EQ(edge(0, 7), QColor(0, 255, 255));
    EXPECT_EQ(edge(1, 7), QColor(255, 0, 0)) << "the disc in column 1 carries no ring";
    EXPECT_EQ(edge(0, 6), QColor(255, 255, 255));
}

TEST_F(KeyboardTest, AHeldKeyDropsOneDiscButWalksTheCursor) {
    OpenActive(MsgBoxResult::No);
    Press(Qt::Key_3);
    PressRepeated(Qt::Key_3);
    PressRepeated(Qt::Key_3);
    PressRepeated(Qt::Key_Space);
    PressRepeated(Qt::Key_Down);
    // Four repeats would bring the turn back to the same player, so the turn alone could not
    // reveal them; the empty cell above the first disc does.
    EXPECT_EQ(game().Board[2][6], kEmptyCell);
    EXPECT_EQ(game().CurrentPlayer, kPlayer2);

    PressRepeated(Qt::Key_Right);
    PressRepeated(Qt::Key_Right);
    // The digit left the cursor in column 2; two repeats take it to column 4, whose landing cell
    // is still the bottom one.
    EXPECT_EQ(CursorDisc(), DiscIndex(4, 7));
}

TEST_F(KeyboardTest, CtrlNStartsANewGameAndCtrlQEndsTheProgram) {
    OpenActive(MsgBoxResult::No);
    Press(Qt::Key_1);
    // The game was opened with No, so this Yes shows up as a change in ComputerIsPlayer2.
    fakes.messageBoxes.answers = {MsgBoxResult::Yes};
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(game().Board, BoardCells{});
    EXPECT_TRUE(game().ComputerIsPlayer2);
    EXPECT_EQ(form.NewGameItem().text(), "New game") << "the texts stay as the players know them";
    EXPECT_EQ(form.ExitItem().text(), "Exit");

    Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(fakes.programEnd.ends, 1);
}

} // namespace
} // namespace tobrella::testing
