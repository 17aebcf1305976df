// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader gets of the board through Qt's accessibility: a table of named cells.
// The caption's announcements and the whole tree as AT-SPI shows it are checked by
// atspi_board.py against the running program.

#include "board_window/BoardAccessible.h"
#include "tests/board_window/Form1Fixture.h"

#include <QAccessible>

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

TEST_F(AccessibilityTest, TheBoardIsATableOf64CellsNamedByPlaceAndOwner) {
    Open(MsgBoxResult::No);
    ClickColumns("22");
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(&form.ClientArea());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->role(), QAccessible::Table);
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
        // The cell's screen rectangle finds the cell again.
        const QPoint centre = cell->rect().center();
        EXPECT_EQ(board->childAt(centre.x(), centre.y()), cell);
    }
    EXPECT_EQ(board->tableInterface()->cellAt(8, 0), nullptr);
}

} // namespace
} // namespace tobrella::testing
