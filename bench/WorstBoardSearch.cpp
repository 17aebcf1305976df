// SPDX-License-Identifier: GPL-3.0-or-later
// Searches for the positions that make the win scan work hardest: a full board with 32 discs
// each and no four in a row, and the same with column 7 holding only a vertical four of
// player 2 in rows 4 to 7 (the line the scan reaches last). Simulated annealing over swaps of
// two discs, scored by the probes the real scan makes. Prints the best pictures for Boards.h.

#include "bench/Boards.h"
#include "bench/CountingDisplay.h"
#include "tests/support/FakeServices.h"
#include "tests/support/IndependentCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace tobrella::bench {
namespace {

// Lines of four of either player, each run of four cells counted once.
int CountLines(const BoardCells& board) {
    const testing::Bitboards boards = testing::ToBitboards(board);
    return testing::LinesOfFour(boards.player[0]) + testing::LinesOfFour(boards.player[1]);
}

struct Search {
    testing::FakeDisplay plain;
    CountingDisplay counting{plain};
    testing::FakeServices services; // the scan neither asks, beeps nor draws
    Module1 rules{counting, services.services()};

    long Probes(const BoardCells& board) {
        rules.Board = board;
        counting.reads = 0;
        rules.FindWinner();
        return counting.reads;
    }
};

// `allowedLines` lines are part of the fixed cells; the free cells may add none.
BoardCells Anneal(Search& search, BoardCells start, const std::vector<int>& freeCells,
                  int allowedLines, int steps, std::mt19937& random, long& bestProbes) {
    auto score = [&](const BoardCells& board) {
        return search.Probes(board) - 200.0 * (CountLines(board) - allowedLines);
    };
    BoardCells current = start;
    double currentScore = score(current);
    BoardCells best = current;
    bestProbes = CountLines(current) == allowedLines ? search.Probes(current) : 0;
    std::uniform_int_distribution<std::size_t> pick(0, freeCells.size() - 1);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int step = 0; step < steps; ++step) {
        const double temperature = 40.0 * (1.0 - static_cast<double>(step) / steps) + 0.05;
        const int a = freeCells[pick(random)];
        const int b = freeCells[pick(random)];
        auto& cellA = current[a % kColumns][a / kColumns];
        auto& cellB = current[b % kColumns][b / kColumns];
        if (cellA == cellB) {
            continue;
        }
        std::swap(cellA, cellB);
        const double next = score(current);
        if (next >= currentScore || unit(random) < std::exp((next - currentScore) / temperature)) {
            currentScore = next;
            if (CountLines(current) == allowedLines) {
                const long probes = search.Probes(current);
                if (probes > bestProbes) {
                    bestProbes = probes;
                    best = current;
                }
            }
        } else {
            std::swap(cellA, cellB);
        }
    }
    return best;
}

void Print(const char* name, const BoardCells& board, long probes) {
    std::printf("%s: %ld probes\n", name, probes);
    for (int y = 0; y < kRows; ++y) {
        std::printf("    \"");
        for (int x = 0; x < kColumns; ++x) {
            std::putchar(".RY"[board[x][y]]);
        }
        std::printf("\",\n");
    }
}

// The free cells shuffled and dealt out, in their new order, onto a board of fixed cells: the
// first `player1Count` to player 1, the rest to player 2.
BoardCells Deal(BoardCells fixed, std::vector<int>& freeCells, std::size_t player1Count,
                std::mt19937& random) {
    std::shuffle(freeCells.begin(), freeCells.end(), random);
    for (std::size_t i = 0; i < freeCells.size(); ++i) {
        const int disc = freeCells[i];
        fixed[disc % kColumns][disc / kColumns] = i < player1Count ? kPlayer1 : kPlayer2;
    }
    return fixed;
}

struct Hunt {
    int steps;
    int restarts;
    std::mt19937 random;
    Search search;

    // Anneals from `restarts` fresh deals and prints the board that made the scan work hardest.
    // The fixed cells keep their lines; the free cells may add none.
    void PrintHardest(const char* name, const BoardCells& fixed, const std::vector<int>& freeCells,
                      std::size_t player1Count) {
        BoardCells best{};
        long bestProbes = 0;
        for (int restart = 0; restart < restarts; ++restart) {
            std::vector<int> cells = freeCells;
            const BoardCells start = Deal(fixed, cells, player1Count, random);
            long probes = 0;
            const BoardCells found =
                Anneal(search, start, cells, CountLines(fixed), steps, random, probes);
            if (probes > bestProbes) {
                bestProbes = probes;
                best = found;
            }
        }
        Print(name, best, bestProbes);
    }
};

void Run(int steps, int restarts, unsigned seed) {
    Hunt hunt{steps, restarts, std::mt19937(seed), {}};

    // Full board, 32 each.
    std::vector<int> everyCell;
    for (int disc = 0; disc < kDiscCount; ++disc) {
        everyCell.push_back(disc);
    }
    hunt.PrintHardest("no line", BoardCells{}, everyCell, kDiscCount / 2);

    // Column 7: empty above a vertical four of player 2; the rest full, 30 player 1 and 26
    // player 2, so that player 2 has just moved.
    BoardCells verticalFourInColumn7{};
    for (int y = kRows - kLineLength; y < kRows; ++y) {
        verticalFourInColumn7[kColumns - 1][y] = kPlayer2;
    }
    std::vector<int> firstSevenColumns;
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns - 1; ++x) {
            firstSevenColumns.push_back(DiscIndex(x, y));
        }
    }
    hunt.PrintHardest("won last", verticalFourInColumn7, firstSevenColumns, 30);
}

} // namespace
} // namespace tobrella::bench

// Optional arguments: steps per run, runs, seed.
int main(int argc, char* argv[]) {
    const int steps = argc > 1 ? std::atoi(argv[1]) : 400000;
    const int restarts = argc > 2 ? std::atoi(argv[2]) : 6;
    const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 2026;
    tobrella::bench::Run(steps, restarts, seed);
}
