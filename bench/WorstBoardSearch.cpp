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

void Run(int steps, int restarts, unsigned seed) {
    Search search;
    std::mt19937 random(seed);

    // Full board, 32 each.
    BoardCells best{};
    long bestProbes = 0;
    for (int restart = 0; restart < restarts; ++restart) {
        BoardCells start{};
        std::vector<int> cells;
        for (int disc = 0; disc < kDiscCount; ++disc) {
            cells.push_back(disc);
        }
        std::shuffle(cells.begin(), cells.end(), random);
        for (int i = 0; i < kDiscCount; ++i) {
            const int disc = cells[i];
            start[disc % kColumns][disc / kColumns] = i < kDiscCount / 2 ? kPlayer1 : kPlayer2;
        }
        long probes = 0;
        const BoardCells found = Anneal(search, start, cells, 0, steps, random, probes);
        if (probes > bestProbes) {
            bestProbes = probes;
            best = found;
        }
    }
    Print("no line", best, bestProbes);

    // Column 7: empty above a vertical four of player 2; the rest full, 30 player 1 and 26
    // player 2, so that player 2 has just moved.
    BoardCells bestWon{};
    long bestWonProbes = 0;
    for (int restart = 0; restart < restarts; ++restart) {
        BoardCells start{};
        std::vector<int> cells;
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns - 1; ++x) {
                cells.push_back(DiscIndex(x, y));
            }
        }
        std::shuffle(cells.begin(), cells.end(), random);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const int disc = cells[i];
            start[disc % kColumns][disc / kColumns] = i < 30 ? kPlayer1 : kPlayer2;
        }
        for (int y = kRows - kLineLength; y < kRows; ++y) {
            start[kColumns - 1][y] = kPlayer2;
        }
        long probes = 0;
        const BoardCells found = Anneal(search, start, cells, 1, steps, random, probes);
        if (probes > bestWonProbes) {
            bestWonProbes = probes;
            bestWon = found;
        }
    }
    Print("won last", bestWon, bestWonProbes);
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
