// SPDX-License-Identifier: GPL-3.0-or-later
// The game's hot paths in process, on the offscreen platform: the win scan on the board
// window's own discs (with a bitboard check as the floor), a whole click against the computer
// up to the repainted window, the board's paint alone, and the layout.

#include "bench/Boards.h"
#include "bench/CountingDisplay.h"
#include "board_window/Form1.h"
#include "platform/SequenceRandom.h"
#include "tests/support/FakeServices.h"
#include "tests/support/IndependentCheck.h"

#include <QApplication>
#include <QMenuBar>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

namespace tobrella::bench {
namespace {

// Every question is answered Yes at once, nothing beeps and the computer's columns come from
// the game's own sequence.
struct BenchServices {
    testing::FakeServices fakes;
    platform::SequenceRandom random;

    BenchServices() {
        fakes.messageBoxes.answerer = [](const testing::FakeMessageBoxes::Shown&) {
            return platform::MsgBoxResult::Yes;
        };
    }
    platform::Services services() { return fakes.services(random); }
};

// A loaded board window whose client area has the given size; the computer plays player 2.
struct OpenBoard {
    BenchServices services;
    Form1 form{services.services()};

    OpenBoard(int clientWidth, int clientHeight) {
        form.show();
        form.resize(clientWidth, clientHeight + form.menuBar()->height());
        QCoreApplication::processEvents();
    }
    bool HasClientSize(int width, int height) {
        return form.ClientArea().size() == QSize(width, height);
    }
};

// A board window with the client size the benchmark's two arguments ask for, or null (and the
// benchmark marked as failed) when the platform would not give that size.
std::unique_ptr<OpenBoard> OpenSizedBoard(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    auto open = std::make_unique<OpenBoard>(width, height);
    if (!open->HasClientSize(width, height)) {
        state.SkipWithError("the window did not take the client size");
        return nullptr;
    }
    return open;
}

struct BoardCase {
    const Picture* picture;
    Player winner;
};

const BoardCase kBoardCases[] = {
    {&kEmptyBoard, kEmptyCell},
    {&kWorstBoard, kEmptyCell},
    {&kWonLastBoard, kPlayer2},
};

void FindWinner(benchmark::State& state) {
    const BoardCase& board = kBoardCases[state.range(0)];
    OpenBoard open(552, 465);
    Module1& rules = open.form.Rules();
    Load(*board.picture, rules, open.form);

    // The same scan once more on a second game that counts the probes on their way to the
    // same discs.
    CountingDisplay counting(open.form);
    Module1 counted(counting, open.services.services());
    counted.Board = rules.Board;
    if (counted.FindWinner() != board.winner || rules.FindWinner() != board.winner) {
        state.SkipWithError("the position does not give the expected result");
        return;
    }
    state.counters["probes"] = static_cast<double>(counting.reads);

    for (auto _ : state) {
        benchmark::DoNotOptimize(rules.FindWinner());
    }
}
BENCHMARK(FindWinner)->ArgName("board")->DenseRange(0, 2)->Unit(benchmark::kNanosecond);

void BitboardFloor(benchmark::State& state) {
    const BoardCase& board = kBoardCases[state.range(0)];
    testing::Bitboards boards = testing::ToBitboards(CellsOf(*board.picture));
    if (testing::BitboardWinner(boards) != board.winner) {
        state.SkipWithError("the bitboard check disagrees with the position");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(boards);
        benchmark::DoNotOptimize(testing::BitboardWinner(boards));
    }
}
BENCHMARK(BitboardFloor)->ArgName("board")->DenseRange(0, 2)->Unit(benchmark::kNanosecond);

// On a machine shared with other work the wall clock also counts the time others had the
// processor; the thread's own CPU time does not.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The next column with room, cycling from the right of the last one played.
std::int16_t NextOpenColumn(const Module1& rules, std::int16_t after) {
    for (std::int16_t step = 1; step <= kColumns; ++step) {
        const auto column = static_cast<std::int16_t>((after + step) % kColumns);
        if (rules.Board[column][0] == kEmptyCell) {
            return column;
        }
    }
    return -1;
}

void ClickAgainstComputer(benchmark::State& state) {
    const auto open = OpenSizedBoard(state);
    if (!open) {
        return;
    }
    Form1& form = open->form;
    Module1& rules = form.Rules();
    std::int16_t column = 0;
    double cpuSeconds = 0; // of the clicks alone, without the resets between them
    for (auto _ : state) {
        // Every click is a real move: a column with room in a game in play. A finished game
        // restarts inside the click, as the player's "Yes" to "New game?" would.
        column = NextOpenColumn(rules, column);
        if (column < 0 || rules.GameState != GameStatus::InPlay) {
            rules.NewGame();
            column = 0;
        }
        const float x = (column + 0.5f) * static_cast<float>(rules.CellWidth);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        form.HandleMouseDown(Qt::LeftButton, Qt::NoModifier, x, 0);
        form.ClientArea().repaint();
        cpuSeconds += ThreadCpuSeconds() - cpuStart;
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        QCoreApplication::processEvents(); // the posted update, which finds nothing left to do
    }
    state.counters["click_cpu_s"] =
        benchmark::Counter(cpuSeconds, benchmark::Counter::kAvgIterations);
    state.counters["beeps"] = static_cast<double>(open->services.fakes.speaker.beeps);
    state.counters["boxes_per_click"] =
        benchmark::Counter(static_cast<double>(open->services.fakes.messageBoxes.shown.size()),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(ClickAgainstComputer)
    ->ArgNames({"w", "h"})
    ->Args({552, 465})
    ->Args({1920, 1080})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void PaintBoard(benchmark::State& state) {
    const auto open = OpenSizedBoard(state);
    if (!open) {
        return;
    }
    Load(kWorstBoard, open->form.Rules(), open->form);
    for (auto _ : state) {
        open->form.ClientArea().repaint();
    }
}
BENCHMARK(PaintBoard)
    ->ArgNames({"w", "h"})
    ->Args({552, 465})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond);

void LayoutBoard(benchmark::State& state) {
    OpenBoard open(552, 465);
    if (!open.HasClientSize(552, 465)) {
        state.SkipWithError("the window did not take the client size");
        return;
    }
    for (auto _ : state) {
        open.form.LayoutBoard();
    }
    const auto* shapes = &open.form.Shape1();
    benchmark::DoNotOptimize(shapes);
}
BENCHMARK(LayoutBoard)->Unit(benchmark::kNanosecond);

} // namespace
} // namespace tobrella::bench

int main(int argc, char* argv[]) {
    // The offscreen platform says so for every window it sizes; it would drown the results.
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (!message.contains(QLatin1String("propagateSizeHints"))) {
                std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
            }
        });
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
