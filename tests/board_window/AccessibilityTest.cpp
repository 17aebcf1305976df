// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader reads of the board through Qt's accessibility: a grid of named cells, and
// the cell in focus with its description as the game goes. The events that make it speak go out
// only where a screen reader listens, never on the offscreen platform: what Orca says of a whole
// game is checked by tests/a11y/orca_speech.py, and the tree as AT-SPI shows it by atspi_board.py.

#include "board_window/BoardAccessible.h"
#include "tests/board_window/Form1Fixture.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/Positions.h"
#include "workarounds/RowReading.h"

#include <QAccessible>

#include <utility>

namespace tobrella::testing {
namespace {

using platform::MsgBoxResult;

TEST(CellNameTest, SaysColumnAndRowFromOneAndTheOwner) {
    struct Case {
        std::int16_t x;
        std::int16_t y;
        Colour colour;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, kEmptyColour, "Column 1, row 1: empty"},
        {2, 7, kPlayer1Colour, "Column 3, row 8: red"},
        {7, 7, kPlayer2Colour, "Column 8, row 8: yellow"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CellName(c.x, c.y, c.colour), c.name);
    }
}

using AccessibilityTest = Form1Fixture;

TEST_F(AccessibilityTest, TheBoardIsAGridOf64CellsNamedByPlaceAndOwner) {
    Open(MsgBoxResult::No);
    ClickColumns("22");
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(&form.ClientArea());
    ASSERT_NE(board, nullptr);
    // Not a table by role: screen readers read a table's whole row whenever the focus changes
    // rows, which a move does nearly every time.
    EXPECT_EQ(board->role(), QAccessible::Grouping);
    ASSERT_NE(board->tableInterface(), nullptr);
    EXPECT_EQ(board->tableInterface()->rowCount(), 8);
    EXPECT_EQ(board->tableInterface()->columnCount(), 8);
    ASSERT_EQ(board->childCount(), 64);

    // The table's rows run from the top as its names do: row index 7 is "row 8".
    const std::pair<std::pair<int, int>, const char*> cells[] = {
        {{7, 2}, "Column 3, row 8: red"},   {{6, 2}, "Column 3, row 7: yellow"},
        {{5, 2}, "Column 3, row 6: empty"}, {{0, 0}, "Column 1, row 1: empty"},
        {{7, 7}, "Column 8, row 8: empty"},
    };
    for (const auto& [place, name] : cells) {
        const auto [row, column] = place;
        QAccessibleInterface* cell = board->tableInterface()->cellAt(row, column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), name);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->parent(), board);
        EXPECT_EQ(board->indexOfChild(cell), row * 8 + column);
        EXPECT_EQ(board->child(row * 8 + column), cell) << "one interface per cell";
        ASSERT_NE(cell->tableCellInterface(), nullptr);
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), row);
        EXPECT_EQ(cell->tableCellInterface()->columnIndex(), column);
        // Where the AT-SPI bridge hands a cell's table out, Orca 48 reads its whole row.
        EXPECT_EQ(cell->tableCellInterface()->table(),
                  workarounds::BridgeGivesCellsTheirTable() ? nullptr : board);
        // The cell's screen rectangle finds the cell again.
        const QPoint centre = cell->rect().center();
        EXPECT_EQ(board->childAt(centre.x(), centre.y()), cell);
    }
    EXPECT_EQ(board->tableInterface()->cellAt(8, 0), nullptr);
}

TEST(WinningLineNoticeTest, NamesTheFourPlacesFromTheLeftAndFromTheTop) {
    const std::pair<Line, const char*> cases[] = {
        // A diagonal as the scan finds it, from its top end down to the left.
        {{{{3, 4}, {2, 5}, {1, 6}, {0, 7}}},
         "Four in a row: column 1 row 8, column 2 row 7, column 3 row 6, column 4 row 5"},
        {{{{5, 7}, {5, 6}, {5, 5}, {5, 4}}},
         "Four in a row: column 6 row 5, column 6 row 6, column 6 row 7, column 6 row 8"},
    };
    for (const auto& [line, notice] : cases) {
        EXPECT_EQ(WinningLineNotice(line), notice);
    }
}

// The cell in a screen reader's focus, as it reads it: its name, then its description.
using Spoken = std::pair<QString, QString>;

class SpokenBoardTest : public Form1Fixture {
protected:
    // The one cell in focus once the event loop has turned, as a screen reader reads it when told.
    Spoken Focused() {
        QCoreApplication::processEvents();
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(&form.ClientArea());
        QAccessibleInterface* focused = nullptr;
        for (int index = 0; index < board->childCount(); ++index) {
            QAccessibleInterface* cell = board->child(index);
            EXPECT_TRUE(cell->state().focusable);
            if (cell->state().focused) {
                EXPECT_EQ(focused, nullptr) << "a second focused cell";
                focused = cell;
            }
        }
        if (focused == nullptr) {
            ADD_FAILURE() << "no focused cell";
            return {};
        }
        return {focused->text(QAccessible::Name), focused->text(QAccessible::Description)};
    }

    QAccessibleInterface* Cell(int column, int row) {
        return QAccessible::queryAccessibleInterface(&form.ClientArea())
            ->tableInterface()
            ->cellAt(row, column);
    }
};

TEST_F(SpokenBoardTest, TheFocusSaysTheCursorAndWhoseMoveArrowsTheLandingCellADropItsDisc) {
    OpenActive(MsgBoxResult::No);
    EXPECT_EQ(Focused(), Spoken("Column 1, row 8: empty", english::kNextMovePlayer1));
    Press(Qt::Key_Right);
    EXPECT_EQ(Focused(), Spoken("Column 2, row 8: empty", ""));
    // The disc lands in the very cell in focus, which becomes another object, so that screen
    // readers speak it as a newly focused one.
    const QAccessible::Id empty = QAccessible::uniqueId(Cell(1, 7));
    Press(Qt::Key_Space);
    EXPECT_EQ(Focused(), Spoken("Column 2, row 8: red", english::kNextMovePlayer2));
    EXPECT_NE(QAccessible::uniqueId(Cell(1, 7)), empty);
    Press(Qt::Key_2);
    EXPECT_EQ(Focused(), Spoken("Column 2, row 7: yellow", english::kNextMovePlayer1));
    ClickColumn(4);
    EXPECT_EQ(Focused(), Spoken("Column 5, row 8: red", english::kNextMovePlayer2));
}

TEST_F(SpokenBoardTest, TheComputersReplyIsSaidAfterThePlayersDisc) {
    fakes.random.numbers = {ColumnDraw(6)};
    OpenActive(MsgBoxResult::Yes);
    Press(Qt::Key_4);
    EXPECT_EQ(Focused(),
              Spoken("Column 4, row 8: red",
                     QStringLiteral("Column 7, row 8: yellow. ") + english::kNextMovePlayer1));
}

TEST_F(SpokenBoardTest, AFullColumnIsSaidAsWellAsBeeped) {
    OpenActive(MsgBoxResult::No);
    ClickColumns("00000000");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        Press(Qt::Key_1);
        EXPECT_EQ(Focused(), Spoken("Column 1, row 1: yellow", "Column 1 is full"));
        EXPECT_EQ(fakes.speaker.beeps, attempt);
    }
    Press(Qt::Key_Right);
    Press(Qt::Key_Left);
    EXPECT_EQ(Focused(), Spoken("Column 1, row 1: yellow", "Column 1 is full"));
}

TEST_F(SpokenBoardTest, TheWinnerMessageSaysTheLineAndNoOtherBoxSaysMore) {
    // No computer, a new game after the win, no computer again, no new game after the draw.
    fakes.messageBoxes.answers = {MsgBoxResult::No, MsgBoxResult::Yes, MsgBoxResult::No,
                                  MsgBoxResult::No};
    form.show();
    ClickColumns("0101010");
    ClickColumns(kDrawnGame);
    std::vector<std::pair<std::string, std::string>> said;
    for (const auto& box : fakes.messageBoxes.shown) {
        said.emplace_back(box.prompt, box.spokenAfter);
    }
    const std::vector<std::pair<std::string, std::string>> expected{
        {english::kOpponentQuestion, ""},
        {english::kPlayer1Won,
         "Four in a row: column 1 row 5, column 1 row 6, column 1 row 7, column 1 row 8"},
        {english::kNewGameQuestion, ""},
        {english::kOpponentQuestion, ""},
        {english::kDraw, ""},
        {english::kNewGameQuestion, ""},
    };
    EXPECT_EQ(said, expected);
}

} // namespace
} // namespace tobrella::testing
