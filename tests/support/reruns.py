# SPDX-License-Identifier: GPL-3.0-or-later
"""Reruns of a test, for faults of the test's own environment only.

A harness raises EnvironmentFault when something it set up, not the game, failed in a way that
says nothing about the game (the sanitizers' leak checker crashing as the game ends, say).
run_with_reruns() then runs the test again on a fresh environment and prints every rerun with
its cause, so that a pass after a rerun never looks like a plain pass. Anything else, a failure,
a timeout or a race in the game, is not rerun.
"""

ATTEMPTS = 3

# What LeakSanitizer prints when it crashes itself at exit (seldom: GCC 12's, reading a dynamic
# TLS block as glibc laid one out long ago; see tests/SanitizerEnvironment.cmake); a leak it
# finds is reported otherwise, and still fails.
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


# A check that runs inside a desktop of its own, in a process of its own, tells the harness
# outside of a fault of that desktop by this exit status and a line of its output with this mark
# and the cause. The line is looked for, not taken first or last: the desktop's own services
# write to the same output.
ENVIRONMENT_FAULT_STATUS = 75
ENVIRONMENT_FAULT_MARK = "ENVIRONMENT FAULT: "


def report_environment_fault(fault):
    """For the check inside: prints the fault's line; returns the exit status that tells of it."""
    print(ENVIRONMENT_FAULT_MARK + str(fault), flush=True)
    return ENVIRONMENT_FAULT_STATUS


def raise_environment_fault_in(status, output):
    """For the harness outside: raises the EnvironmentFault that a check's exit status and output
    tell of, if they tell of one."""
    if status == ENVIRONMENT_FAULT_STATUS:
        causes = [line[len(ENVIRONMENT_FAULT_MARK):] for line in output.splitlines()
                  if line.startswith(ENVIRONMENT_FAULT_MARK)]
        raise EnvironmentFault(causes[-1] if causes else "no cause given")
