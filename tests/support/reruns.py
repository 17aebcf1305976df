# SPDX-License-Identifier: GPL-3.0-or-later
"""Reruns of a test, for faults of the test's own environment only.

A harness raises EnvironmentFault when something it set up, not the game, failed in a way that
says nothing about the game (the sanitizers' leak checker crashing as the game ends, say).
run_with_reruns() then runs the test again on a fresh environment and prints every rerun with
its cause, so that a pass after a rerun never looks like a plain pass. Anything else, a failure,
a timeout or a race in the game, is not rerun.
"""

ATTEMPTS = 3

# What LeakSanitizer prints when its own stop-the-world tracer crashes at exit (seldom, while
# Qt's threads are still winding down); a leak it finds is reported otherwise, and still fails.
LEAK_CHECKER_CRASHED = "LeakSanitizer has encountered a fatal error"


class EnvironmentFault(Exception):
    pass


def run_with_reruns(attempt, attempts=ATTEMPTS):
    """Returns what attempt() returns, calling it again after each EnvironmentFault; the last
    attempt's fault is raised."""
    for number in range(1, attempts + 1):
        try:
            return attempt()
        except EnvironmentFault as fault:
            if number == attempts:
                raise
            print(f"RERUN {number + 1} of {attempts}, after a fault of the environment: {fault}",
                  flush=True)
