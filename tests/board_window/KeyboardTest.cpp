// SPDX-License-Identifier: GPL-3.0-or-later
// Playing from the keyboard: the arrows walk a cursor that Down, Space and Enter drop at, the
// menu answers to Ctrl+N and Ctrl+Q, and keys the board does not use go on to the window. A
// digit's drop, the same move as a click, is checked with the clicks in Form1Test.

#include "tests/board_window/Form1Fixture.h"
#include "tests/support/EnglishTexts.h"

#include <QAction>
#include <QKeyEvent>

namespace tobrella::testing {
namespace {

using platform::MsgBoxResult;

class KeyboardTest : public Form1Fixture {
protected:
    void PressRepeated(Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), /*autorep=*/true);
        QApplication::sendEvent(&form.ClientArea(), &press);
    }

    std::optional<std::int16_t> CursorDisc() const { return form.Marks().cursorDisc; }
};

// Records the key presses that reach the window itself, past its client area.
class WindowKeys final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        }
        return false;
    }
    std::vector<int> keys;
};

TEST_F(KeyboardTest, TheBoardKeepsItsOwnKeysAndLetsTheOthersGoOnToTheWindow) {
    OpenActive(MsgBoxResult::No);
    WindowKeys window;
    form.installEventFilter(&window);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool theBoards;
    };
    const Case cases[] = {
        {Qt::Key_1, Qt::NoModifier, true},       // a disc into column 0
        {Qt::Key_4, Qt::KeypadModifier, true},   // the keypad's digits too: column 3
        {Qt::Key_Left, Qt::NoModifier, true},    // the cursor to column 2
        {Qt::Key_Space, Qt::NoModifier, true},   // a disc there
        {Qt::Key_0, Qt::NoModifier, false},      // no column 0 key
        {Qt::Key_9, Qt::NoModifier, false},      // nor a ninth column
        {Qt::Key_5, Qt::ControlModifier, false}, // held with Ctrl or Alt, a digit is not a move
        {Qt::Key_5, Qt::AltModifier, false},     {Qt::Key_A, Qt::NoModifier, false},
        {Qt::Key_Escape, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        window.keys.clear();
        Press(c.key, c.modifiers);
        EXPECT_EQ(window.keys.empty(), c.theBoards)
            << QKeySequence(c.key | c.modifiers).toString().toStdString();
    }
    // Only the board's keys played.
    EXPECT_EQ(game().Board[0][7], kPlayer1);
    EXPECT_EQ(game().Board[3][7], kPlayer2);
    EXPECT_EQ(game().Board[2][7], kPlayer1);
    EXPECT_EQ(game().Board[4][7], kEmptyCell);
    EXPECT_EQ(game().CurrentPlayer, kPlayer2);
}

TEST_F(KeyboardTest, AKeyAfterTheGameIsOverAsksForANewGameAsAClickDoes) {
    OpenActive(MsgBoxResult::No);
    game().GameState = GameStatus::Over;
    fakes.messageBoxes.answers = {MsgBoxResult::No};
    Press(Qt::Key_Space);
    EXPECT_EQ(Prompts().back(), english::kNewGameQuestion);
    EXPECT_EQ(fakes.programEnd.ends, 1);
    EXPECT_EQ(game().Board, BoardCells{});
}

TEST_F(KeyboardTest, TheArrowsWalkTheCursorAndDownSpaceOrEnterDropThere) {
    OpenActive(MsgBoxResult::No);
    EXPECT_FALSE(CursorDisc()) << "no cursor before a key is used";

    Press(Qt::Key_Left);
    EXPECT_EQ(CursorDisc(), DiscIndex(0, 7)) << "stops at the left edge";
    for (int i = 0; i < 10; ++i) {
        Press(Qt::Key_Right);
    }
    EXPECT_EQ(CursorDisc(), DiscIndex(7, 7)) << "stops at the right edge";
    EXPECT_EQ(game().Board, BoardCells{}) << "moving drops nothing";

    // Each drop key drops at the cursor; the ring then rises to the next free cell.
    const Qt::Key drops[] = {Qt::Key_Down, Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter};
    for (int i = 0; i < std::ssize(drops); ++i) {
        Press(drops[i]);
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
    auto edge = [&](int x, int y) { // just inside the disc's outline, left of its centre
        const QRectF circle = CircleAt(form, x, y);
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
    EXPECT_EQ(game().Board[2][6], kEmptyCell);
    EXPECT_EQ(game().CurrentPlayer, kPlayer2);

    PressRepeated(Qt::Key_Right);
    PressRepeated(Qt::Key_Right);
    EXPECT_EQ(CursorDisc(), DiscIndex(4, 7));
}

TEST_F(KeyboardTest, CtrlNStartsANewGameAndCtrlQEndsTheProgram) {
    OpenActive(MsgBoxResult::No);
    Press(Qt::Key_1);
    fakes.messageBoxes.answers = {MsgBoxResult::Yes};
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(game().Board, BoardCells{});
    EXPECT_TRUE(game().ComputerIsPlayer2);

    Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(fakes.programEnd.ends, 1);
}

} // namespace
} // namespace tobrella::testing
