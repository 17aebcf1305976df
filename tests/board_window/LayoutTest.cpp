// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_window/Layout.h"
#include "tests/board_window/Form1Fixture.h"

namespace tobrella::testing {
namespace {

using platform::MsgBoxResult;

// Client areas and the cells they give; the board window lays its grid out by the same table.
const struct CellCase {
    int width;
    int height;
    float twipsPerPixel;
    std::int32_t cellWidth;
    std::int32_t cellHeight;
} kCellSizes[] = {
    {552, 465, 15, 1035, 872}, // 6975 / 8 = 871.875
    {548, 465, 15, 1028, 872}, // 8220 / 8 = 1027.5 rounds up to even
    {556, 465, 15, 1042, 872}, // 8340 / 8 = 1042.5 rounds down to even
    {690, 581, 12, 1035, 872}, // 120 DPI: 8280 / 8 and 6972 / 8 = 871.5
    {0, 0, 15, 0, 0},          {3000, 3000, 15, 5625, 5625},
};

TEST(CellSizeTest, RoundsAnEighthOfTheClientAreaToTheNearestTwipHalvesToEven) {
    for (const CellCase& c : kCellSizes) {
        const CellSize cell =
            CellSizeFor({0, 0, c.width, c.height}, c.twipsPerPixel, c.twipsPerPixel);
        EXPECT_EQ(cell.width, c.cellWidth) << c.width << " px at " << c.twipsPerPixel;
        EXPECT_EQ(cell.height, c.cellHeight) << c.height << " px at " << c.twipsPerPixel;
    }
}

TEST(ColumnAtTest, GivesTheColumnUnderXWithHalfwayPointsToTheEvenColumn) {
    struct Case {
        float x;
        std::int32_t cellWidth;
        std::int16_t column;
    };
    const Case cases[] = {
        // 552 px at 15 twips per pixel: cells of 1035; the last pixel starts at 8265, and the
        // client area's right edge is at 8280.
        {0, 1035, 0},
        {1034, 1035, 0},
        {1035, 1035, 0},
        {1036, 1035, 1},
        {2070, 1035, 2},
        {3105, 1035, 2},
        {3106, 1035, 3},
        {8265, 1035, 7},
        {8280, 1035, 7},
        // 556 px at 3 twips per pixel: 1668 / 8 = 208.5 rounds to the even 208, so the last
        // pixel, at 1665, starts past the eighth cell's end; it is still the last column's.
        {0, 208, 0},
        {208, 208, 0},
        {209, 208, 1},
        {1663, 208, 7},
        {1665, 208, 7},
        // 557 px at 4 twips per pixel: 2228 / 8 = 278.5 rounds to the even 278, so the last
        // pixel starts at 2224, exactly where the eighth cell ends.
        {0, 278, 0},
        {278, 278, 0},
        {279, 278, 1},
        {2223, 278, 7},
        {2224, 278, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColumnAt(c.x, c.cellWidth), c.column)
            << "x = " << c.x << ", cells of " << c.cellWidth;
    }
}

// Every disc in its cell of a grid of cells this size, in twips.
void ExpectGrid(Form1& form, std::int32_t cellWidth, std::int32_t cellHeight) {
    EXPECT_EQ(form.Rules().CellWidth, cellWidth);
    for (std::int16_t x = 0; x < kColumns; ++x) {
        for (std::int16_t y = 0; y < kRows; ++y) {
            const Disc& disc = form.Shape1()[DiscIndex(x, y)];
            ASSERT_EQ(disc.left, x * cellWidth);
            ASSERT_EQ(disc.top, y * cellHeight);
            ASSERT_EQ(disc.width, cellWidth);
            ASSERT_EQ(disc.height, cellHeight);
        }
    }
}

class LayoutBoardTest : public Form1Fixture {
protected:
    void SetUp() override { Open(MsgBoxResult::No); }
};

// The same client area in twips, 8280 x 6975, and so the same grid on every screen.
TEST(OpeningLayoutTest, TheWindowOpensWithItsDesignClientAreaAtEveryDensity) {
    // At 120 DPI the client area is 6972 twips high: 6972 / 8 = 871.5 rounds to the even 872.
    const std::pair<int, QSize> screens[] = {{96, {552, 465}}, {120, {690, 581}}};
    for (const auto& [dotsPerInch, client] : screens) {
        SCOPED_TRACE(::testing::Message() << dotsPerInch << " DPI");
        ShownOnScreen shown(dotsPerInch);
        Form1& form = shown.form;
        EXPECT_EQ(form.ClientArea().size(), client);
        ExpectGrid(form, 1035, 872);
        const QRectF last = CircleAt(form, 7, 7);
        const float twipsPerPixel = shown.fakes.screen.twipsPerPixelX;
        EXPECT_DOUBLE_EQ(last.width(), 872.0 / twipsPerPixel);
        EXPECT_DOUBLE_EQ(last.center().x(), (7245 + 1035 / 2.0) / twipsPerPixel);
        EXPECT_DOUBLE_EQ(last.center().y(), (6104 + 872 / 2.0) / twipsPerPixel);
    }
}

TEST_F(LayoutBoardTest, EveryResizeLaysTheGridOutAgainAndKeepsTheColours) {
    ClickColumns("0123");
    std::array<Colour, kDiscCount> before{};
    for (int i = 0; i < kDiscCount; ++i) {
        before[i] = form.FillColour(static_cast<std::int16_t>(i));
    }

    form.resize(1200, 300 + form.menuBar()->height());
    QCoreApplication::sendPostedEvents(); // the main window lays out its client area
    EXPECT_EQ(form.ClientArea().size(), QSize(1200, 300));
    ExpectGrid(form, 2250, 562); // 4500 / 8 = 562.5 rounds to the even 562
    for (int i = 0; i < kDiscCount; ++i) {
        EXPECT_EQ(form.FillColour(static_cast<std::int16_t>(i)), before[i]);
    }
    // Wide cells hold small circles, centred.
    const QRectF circle = CircleAt(form, 0, 0);
    EXPECT_DOUBLE_EQ(circle.width(), 562.0 / 15);
    EXPECT_DOUBLE_EQ(circle.center().x(), 2250.0 / 15 / 2);
}

TEST_F(LayoutBoardTest, AfterAResizeTheDiscsArePaintedAtTheirNewSize) {
    ClickColumns("0");
    const auto inside = [&](const QImage& board, double towardsEdge) {
        // A point on the circle's horizontal diameter, `towardsEdge` of the radius from the
        // centre to the right.
        const QRectF circle = CircleAt(form, 0, 7);
        const QPointF point = circle.center() + QPointF(towardsEdge * circle.width() / 2, 0);
        return board.pixelColor(point.toPoint());
    };
    EXPECT_EQ(inside(form.ClientArea().grab().toImage(), 0.8), QColor(255, 0, 0));

    form.resize(1104, 930 + form.menuBar()->height());
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(form.ClientArea().size(), QSize(1104, 930));
    const QImage larger = form.ClientArea().grab().toImage();
    EXPECT_EQ(inside(larger, 0.8), QColor(255, 0, 0)) << "beyond the old, smaller circle";
    EXPECT_EQ(inside(larger, 1.1), QColor(0, 0, 192));
}

// At the offscreen platform's 96 DPI, one size after another: a zero size puts every disc in the
// corner, and the size after it spreads them out again.
TEST_F(LayoutBoardTest, EveryClientAreaSizeGivesItsCellsToEveryDisc) {
    for (const CellCase& c : kCellSizes) {
        if (c.twipsPerPixel != 15) {
            continue;
        }
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        form.ClientArea().resize(c.width, c.height);
        ExpectGrid(form, c.cellWidth, c.cellHeight);
    }
}

TEST_F(LayoutBoardTest, AVeryLargeClientAreaStillFillsTheWindow) {
    form.ClientArea().resize(3000, 3000);
    EXPECT_EQ(form.Shape1()[63].left + form.Shape1()[63].width, 45000);
    // The last disc is painted there.
    const QImage board = form.ClientArea().grab().toImage();
    EXPECT_EQ(board.pixelColor(2812, 2812), QColor(Qt::white));
    EXPECT_EQ(board.pixelColor(2999, 2999), QColor(0, 0, 192));
}

} // namespace
} // namespace tobrella::testing
