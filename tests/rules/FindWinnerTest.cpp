// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/RulesFixture.h"

namespace tobrella::testing {
namespace {

using FindWinnerTest = RulesFixture;

// The line the game recorded, in its order; empty when it recorded none.
std::vector<Cell> RecordedLine(const Module1& game) {
    std::vector<Cell> cells;
    if (game.WinningLine) {
        for (const auto& [x, y] : *game.WinningLine) {
            cells.push_back({x, y});
        }
    }
    return cells;
}

TEST_F(FindWinnerTest, AnEmptyBoardHasNoWinnerAndNoProbes) {
    RecordEvents();
    EXPECT_EQ(game.FindWinner(), 0);
    EXPECT_TRUE(log.empty());
}

struct LineCase {
    const char* name;
    Player owner;
    std::vector<Cell> line; // in the order the scan walks it: first the cell it starts from
};

void PrintTo(const LineCase& line, std::ostream* os) {
    *os << line.name;
}

class FindWinnerLineTest : public RulesFixture, public ::testing::WithParamInterface<LineCase> {};

// Every orientation, on lines that touch each edge of the board.
const LineCase kLines[] = {
    {"VerticalColumn0Row0", kPlayer1, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
    {"VerticalColumn7Row7", kPlayer2, {{7, 4}, {7, 5}, {7, 6}, {7, 7}}},
    {"HorizontalRow0Column7", kPlayer1, {{4, 0}, {5, 0}, {6, 0}, {7, 0}}},
    {"HorizontalRow7Column0", kPlayer2, {{0, 7}, {1, 7}, {2, 7}, {3, 7}}},
    {"DownRightFromTheCorner", kPlayer1, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {"DownRightIntoTheCorner", kPlayer2, {{4, 4}, {5, 5}, {6, 6}, {7, 7}}},
    {"UpRightFromTheCorner", kPlayer1, {{0, 7}, {1, 6}, {2, 5}, {3, 4}}},
    {"UpRightIntoTheCorner", kPlayer2, {{4, 3}, {5, 2}, {6, 1}, {7, 0}}},
    {"UpRightToRow0", kPlayer1, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
};

TEST_P(FindWinnerLineTest, IsFoundFromItsFirstCellAlongTheLine) {
    const LineCase& line = GetParam();
    Place(line.owner, line.line);
    const auto coloursBefore = display.colours;
    RecordEvents();

    EXPECT_EQ(game.FindWinner(), line.owner);

    // The scan ends with the run it found: the three cells after the start.
    const std::vector<Cell> probed = ProbedCells();
    ASSERT_GE(probed.size(), 3u);
    EXPECT_EQ(std::vector<Cell>(probed.end() - 3, probed.end()),
              std::vector<Cell>(line.line.begin() + 1, line.line.end()));
    EXPECT_EQ(display.colours, coloursBefore);
    EXPECT_EQ(RecordedLine(game), line.line);
}

INSTANTIATE_TEST_SUITE_P(EveryOrientation, FindWinnerLineTest, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FindWinnerTest, ProbesInColumnRowDirectionOrderAndStopsAtTheFirstFind) {
    // Only the line (0,3)-(3,0) is on the board: one failed probe upwards, then the run.
    Place(kPlayer1, {{0, 3}, {1, 2}, {2, 1}, {3, 0}});
    RecordEvents();
    EXPECT_EQ(game.FindWinner(), kPlayer1);
    EXPECT_EQ(ProbedCells(), (std::vector<Cell>{{0, 2}, {1, 2}, {2, 1}, {3, 0}}));

    // A line in row 7 from column 2 to 5: up, up-right, then the run to the right.
    game.Board = {};
    display.colours.fill(kEmptyColour);
    Place(kPlayer1, {{2, 7}, {3, 7}, {4, 7}, {5, 7}});
    log.clear();
    EXPECT_EQ(game.FindWinner(), kPlayer1);
    EXPECT_EQ(ProbedCells(), (std::vector<Cell>{{2, 6}, {3, 6}, {3, 7}, {4, 7}, {5, 7}}));
}

TEST_F(FindWinnerTest, EachProbeReadsFlashesAndRestoresItsDisc) {
    Place(kPlayer2, {{5, 7}});
    display.colours[DiscIndex(5, 6)] = 0x123456; // whatever the disc shows is what comes back
    RecordEvents();
    EXPECT_FALSE(game.ProbeCell(5, 6, kPlayer2));
    const int disc = DiscIndex(5, 6);
    EXPECT_EQ(log,
              (EventLog{"read " + std::to_string(disc), "paint " + std::to_string(disc) + " 65280",
                        "paint " + std::to_string(disc) + " " + std::to_string(0x123456)}));
    EXPECT_TRUE(game.ProbeCell(5, 7, kPlayer2));
}

TEST_F(FindWinnerTest, CheckRunStopsAtTheFirstCellThatIsNotThePlayers) {
    // The player's own disc after the foreign one is not probed.
    Place(kPlayer1, {{0, 7}, {1, 7}, {3, 7}});
    Place(kPlayer2, {{2, 7}});
    RecordEvents();
    EXPECT_EQ(game.CheckRun(0, 7, 2, kPlayer1), 0);
    EXPECT_EQ(ProbedCells(), (std::vector<Cell>{{1, 7}, {2, 7}}));

    // Runs that would leave the board, and unknown directions, probe nothing.
    log.clear();
    EXPECT_EQ(game.CheckRun(5, 7, 2, kPlayer1), 0);
    EXPECT_EQ(game.CheckRun(0, 2, 0, kPlayer1), 0);
    EXPECT_EQ(game.CheckRun(2, 7, 6, kPlayer1), 0);
    EXPECT_EQ(game.CheckRun(4, 4, 8, kPlayer1), 0);
    EXPECT_EQ(game.CheckRun(4, 4, -1, kPlayer1), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(FindWinnerTest, TheFirstLineInScanOrderNamesTheWinner) {
    Place(kPlayer2, {{1, 0}, {1, 1}, {1, 2}, {1, 3}});
    Place(kPlayer1, {{0, 7}, {1, 7}, {2, 7}, {3, 7}});
    EXPECT_EQ(game.FindWinner(), kPlayer1) << "column 0 is scanned before column 1";
    EXPECT_EQ(RecordedLine(game), (std::vector<Cell>{{0, 7}, {1, 7}, {2, 7}, {3, 7}}));
}

TEST_F(FindWinnerTest, AScanWithoutAWinnerRestoresEveryColour) {
    StartGame();
    Play("01234567012345670"); // full of near misses, no line
    const auto coloursBefore = display.colours;
    RecordEvents();
    EXPECT_EQ(game.FindWinner(), 0);
    EXPECT_FALSE(ProbedCells().empty());
    EXPECT_EQ(display.colours, coloursBefore);
    EXPECT_FALSE(game.WinningLine.has_value());
}

} // namespace
} // namespace tobrella::testing
