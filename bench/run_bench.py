#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs every benchmark of the game and prints one summary table.

The in-process hot paths come from hot_paths_bench (Google Benchmark, offscreen platform).
Start-up, memory and idle cost come from startup_probe on a private Xvfb server: the game, in
English and in every language of translations/LINGUAS, and a minimal Qt Widgets program are
started in turn, several times each, and their medians are compared. Exits non-zero only when a
measurement could not be made; missed targets are reported in the table.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
from catalogue import ENGLISH  # noqa: E402
from harness import Processes  # noqa: E402

BOARD_CAPTION = ENGLISH("red to move")
MAX_PROBES = 780
# Each language's start-up to its first window, as a ratio of the minimal program's.
STARTUP_RATIO = 1.10
LINGUAS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "translations",
                       "LINGUAS")


def shipped_languages():
    """The languages the game ships, as translations/CMakeLists.txt reads LINGUAS."""
    with open(LINGUAS) as linguas:
        return [line.strip() for line in linguas if line.strip() and not line.startswith("#")]


def run_hot_paths(build_dir, repetitions):
    out = os.path.join(build_dir, "hot_paths.json")
    command = [
        os.path.join(build_dir, "bench", "hot_paths_bench"),
        f"--benchmark_out={out}",
        "--benchmark_out_format=json",
        f"--benchmark_repetitions={repetitions}",
        "--benchmark_report_aggregates_only=true",
        "--benchmark_min_time=0.2",
    ]
    subprocess.run(command, check=True)
    with open(out) as results:
        report = json.load(results)
    medians = {}
    for entry in report["benchmarks"]:
        if entry.get("error_occurred"):
            sys.exit(f"benchmark {entry['name']} failed: {entry.get('error_message')}")
        # The median of the repetitions, or the one run when there are no repetitions.
        if entry.get("aggregate_name") == "median" or entry["run_type"] == "iteration":
            medians[entry["run_name"]] = entry
    return medians


UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def seconds(entry):
    """The thread's CPU time per iteration: what the code costs, whoever else runs. The
    targets are judged on it; on a quiet machine it equals the wall time."""
    if "click_cpu_s" in entry:  # manual-time runs keep their own CPU time in a counter
        return entry["click_cpu_s"]
    return entry["cpu_time"] * UNIT[entry["time_unit"]]


def wall_seconds(entry):
    return entry["real_time"] * UNIT[entry["time_unit"]]


def probe(build_dir, env, program, caption=None, idle=0, settle=3):
    command = [os.path.join(build_dir, "bench", "startup_probe"), "--settle", str(settle)]
    if caption:
        command += ["--caption", caption]
    if idle:
        command += ["--idle", str(idle)]
    command += ["--", program]
    result = subprocess.run(command, env=env, check=True, capture_output=True, text=True)
    return json.loads(result.stdout)


def run_startup(build_dir, runs, quick_runs, idle, languages):
    """Full runs (to the board, memory, idling) and quick runs that end at the first window
    and only add start-up samples; the game in each other language only to its first window,
    once in every run of either kind. The programs take turns throughout, so that all see the
    same state of a shared machine."""
    game = os.path.join(build_dir, "tobrella")
    minimal = os.path.join(build_dir, "bench", "minimal_qt")
    ours, floor, ours_quick, floor_quick = [], [], [], []
    translated = {language: [] for language in languages}
    with Processes() as server, tempfile.TemporaryDirectory() as runtime_dir:
        # English, whatever the caller's language; the others as a player sets them.
        env = {name: value for name, value in os.environ.items()
               if name not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES")}
        env.update(DISPLAY=server.xvfb(1920, 1080), QT_QPA_PLATFORM="xcb",
                   XDG_RUNTIME_DIR=runtime_dir, LANG="C.UTF-8")
        os.chmod(runtime_dir, 0o700)

        def each_language():
            for language, samples in translated.items():
                samples.append(probe(build_dir, dict(env, LANGUAGE=language), game, settle=0))

        for run in range(runs):
            ours.append(probe(build_dir, env, game, caption=BOARD_CAPTION, idle=idle))
            each_language()
            floor.append(probe(build_dir, env, minimal))
            print(f"full run {run + 1}/{runs}: game {ours[-1]}, minimal {floor[-1]}",
                  flush=True)
        for _ in range(quick_runs):
            ours_quick.append(probe(build_dir, env, game, settle=0))
            each_language()
            floor_quick.append(probe(build_dir, env, minimal, settle=0))
    return ours, floor, ours + ours_quick, floor + floor_quick, translated


def median(samples, key):
    return statistics.median(sample[key] for sample in samples)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build-dir", default="build-bench")
    parser.add_argument("--runs", type=int, default=5,
                        help="full runs of each program: start-up, memory, idling")
    parser.add_argument("--quick-runs", type=int, default=15,
                        help="further runs of each program to its first window only")
    parser.add_argument("--idle", type=int, default=10, help="seconds of idling measured")
    parser.add_argument("--repetitions", type=int, default=5)
    args = parser.parse_args()

    started = time.monotonic()
    hot = run_hot_paths(args.build_dir, args.repetitions)
    languages = shipped_languages()
    ours, floor, starts, starts_floor, starts_translated = run_startup(
        args.build_dir, args.runs, args.quick_runs, args.idle, languages)

    rows = []

    def row(measure, figure, target="", met=None):
        rows.append((measure, figure, target, "" if met is None else ("pass" if met else "miss")))

    def us(entry):
        return f"{seconds(entry) * 1e6:.2f} µs (wall {wall_seconds(entry) * 1e6:.2f})"

    def ms(entry):
        return f"{seconds(entry) * 1e3:.3f} ms (wall {wall_seconds(entry) * 1e3:.3f})"

    scans = {board: hot[f"FindWinner/board:{board}"] for board in range(3)}
    floors = {board: hot[f"BitboardFloor/board:{board}"] for board in range(3)}
    names = ["empty board", "worst board, no line", "won where the scan ends"]
    for board, name in enumerate(names):
        scan = scans[board]
        label = f"FindWinner, {name} ({int(scan['probes'])}/{MAX_PROBES} probes)"
        if board == 1:
            row(label, us(scan), "≤ 5 µs", seconds(scan) <= 5e-6)
        else:
            row(label, us(scan))
        ratio = seconds(scan) / seconds(floors[board])
        row("  bitboard floor, same board; scan ÷ floor",
            f"{seconds(floors[board]) * 1e9:.1f} ns; × {ratio:.0f}")

    for size, limit in (("552/h:465", 1e-3), ("1920/h:1080", 3e-3)):
        click = hot[f"ClickAgainstComputer/w:{size}/manual_time"]
        paint = hot[f"PaintBoard/w:{size}"]
        label = size.replace("/h:", " × ")
        row(f"Click against the computer, repainted, {label}", ms(click),
            f"≤ {limit * 1e3:g} ms", seconds(click) <= limit)
        row(f"  board paint alone, {label}", ms(paint))
    layout = hot["LayoutBoard"]
    row("LayoutBoard, 552 × 465", us(layout), "≤ 20 µs", seconds(layout) <= 20e-6)

    first = median(starts, "first_mapped_ms")
    first_floor = median(starts_floor, "first_mapped_ms")
    cpu = median(starts, "first_mapped_cpu_ms")
    cpu_floor = median(starts_floor, "first_mapped_cpu_ms")
    target = f"≤ {STARTUP_RATIO:.2f} × minimal"
    row(f"Start-up: exec → first window mapped (median of {len(starts)})",
        f"{first:.1f} ms; minimal {first_floor:.1f} ms; × {first / first_floor:.2f}",
        target, first <= STARTUP_RATIO * first_floor)
    row("  CPU time of it, all threads",
        f"{cpu:.1f} ms; minimal {cpu_floor:.1f} ms; × {cpu / cpu_floor:.2f}")
    row(f"  exec → board window mapped, keys pressed on the way (median of {args.runs})",
        f"{median(ours, 'ready_mapped_ms'):.1f} ms")
    for language, samples in starts_translated.items():
        first_translated = median(samples, "first_mapped_ms")
        cpu_translated = median(samples, "first_mapped_cpu_ms")
        row(f"  the first window in {language} (median of {len(samples)})",
            f"{first_translated:.1f} ms; × {first_translated / first_floor:.2f}; "
            f"CPU × {cpu_translated / cpu_floor:.2f}",
            target, first_translated <= STARTUP_RATIO * first_floor)
    rss, rss_floor = median(ours, "rss_kib") / 1024, median(floor, "rss_kib") / 1024
    row("Resident memory 3 s after the board is shown",
        f"{rss:.1f} MiB; minimal {rss_floor:.1f} MiB; +{rss - rss_floor:.1f}",
        "≤ minimal + 6 MiB", rss <= rss_floor + 6)
    anon, anon_floor = median(ours, "anon_kib") / 1024, median(floor, "anon_kib") / 1024
    row("  of it anonymous", f"{anon:.1f} MiB; minimal {anon_floor:.1f} MiB")
    idle_cpu = max(sample["idle_cpu_ms"] for sample in ours)
    wakeups = max(sample["idle_context_switches"] for sample in ours)
    row(f"CPU while idle for {args.idle} s (worst of {args.runs})",
        f"{idle_cpu:.0f} ms; {wakeups} wake-ups", "0 ms", idle_cpu == 0)

    with open(os.path.join(args.build_dir, "bench-results.json"), "w") as out:
        json.dump({"hot_paths": hot, "game": starts, "game_translated": starts_translated,
                   "minimal": starts_floor}, out, indent=1)

    widths = [max(len(r[i]) for r in rows + [("Measure", "Figure", "Target", "")])
              for i in range(4)]
    line = "-+-".join("-" * w for w in widths)
    print()
    print(" | ".join(h.ljust(w) for h, w in zip(("Measure", "Figure", "Target", ""), widths)))
    print(line)
    for r in rows:
        print(" | ".join(cell.ljust(w) for cell, w in zip(r, widths)))
    met = sum(r[3] == "pass" for r in rows)
    targets = sum(r[3] != "" for r in rows)
    print(f"\n{met} of {targets} targets met. In-process times are the thread's CPU time "
          f"(wall clock in brackets), medians of {args.repetitions} repetitions; start-up "
          f"figures are medians of interleaved runs under Xvfb.")
    print(f"{os.cpu_count()} cores, load average {os.getloadavg()[0]:.2f}; "
          f"{time.monotonic() - started:.0f} s of measuring")


if __name__ == "__main__":
    main()
