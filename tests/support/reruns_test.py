#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The harnesses' rerun policy: only a fault of the environment runs a test again, and every
rerun is printed with its cause."""

import contextlib
import io
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import SKIPPED  # noqa: E402
from reruns import (EnvironmentFault, raise_environment_fault_in,  # noqa: E402
                    report_environment_fault, run_with_reruns)


class RunWithReruns(unittest.TestCase):
    def run_printing(self, outcomes):
        """Runs attempts that raise or return outcomes in turn; (result or exception, calls,
        printed)."""
        calls = []

        def attempt():
            outcome = outcomes[len(calls)]
            calls.append(outcome)
            if isinstance(outcome, Exception):
                raise outcome
            return outcome

        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            try:
                result = run_with_reruns(attempt)
            except Exception as raised:  # the test looks at what came out
                result = raised
        return result, len(calls), printed.getvalue()

    def test_a_fault_of_the_environment_reruns_and_says_why(self):
        result, calls, printed = self.run_printing([EnvironmentFault("leak checker crashed"), 0])
        self.assertEqual((result, calls), (0, 2))
        self.assertEqual(printed, "RERUN 2 of 3, after a fault of the environment: "
                                  "leak checker crashed\n")

    def test_the_last_fault_of_the_environment_is_raised(self):
        faults = [EnvironmentFault(f"fault {n}") for n in range(1, 4)]
        result, calls, printed = self.run_printing(faults)
        self.assertIs(result, faults[2])
        self.assertEqual(calls, 3)
        self.assertEqual(printed.count("RERUN"), 2)

    def test_any_other_failure_is_not_rerun(self):
        failure = AssertionError("the game is wrong")
        result, calls, printed = self.run_printing([failure, 0])
        self.assertIs(result, failure)
        self.assertEqual((calls, printed), (1, ""))


class FaultFromInside(unittest.TestCase):
    """A check inside its own desktop tells the harness outside of a fault of that desktop."""

    def test_the_marked_line_names_the_fault_among_the_desktops_own_lines(self):
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            print("SpiRegistry daemon is running")  # a service of the desktop, first
            status = report_environment_fault(EnvironmentFault("openbox ended with status 3"))
            print("a service's last words")
        with self.assertRaisesRegex(EnvironmentFault, "^openbox ended with status 3$"):
            raise_environment_fault_in(status, printed.getvalue())

    def test_other_exit_statuses_tell_of_no_fault(self):
        for status in (0, 1, SKIPPED):
            raise_environment_fault_in(status, "ENVIRONMENT FAULT: not this time\n")

    def test_the_status_alone_still_tells_of_a_fault(self):
        with contextlib.redirect_stdout(io.StringIO()):
            status = report_environment_fault(EnvironmentFault("lost"))
        with self.assertRaisesRegex(EnvironmentFault, "no cause given"):
            raise_environment_fault_in(status, "")


if __name__ == "__main__":
    unittest.main(verbosity=2)
