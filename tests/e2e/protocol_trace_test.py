#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Wayland harness reads the game's windows, focus, bell and close requests from the
protocol trace in the form each libwayland writes it, whichever the machine has."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tobrella_e2e_wayland import ProtocolTrace  # noqa: E402


def libwayland_1_21(seconds, line):
    """A request as Debian 12's libwayland writes it:
    [  1000.500]  -> xdg_toplevel@33.set_title(...)"""
    return f"[{seconds:10.3f}] " + line.replace("#", "@")


def libwayland_1_23(seconds, line):
    """As Debian 13's writes it:
    [  1000.500] {Default Queue}  -> xdg_toplevel#33.set_title(...)"""
    return f"[{seconds:10.3f}] {{Default Queue}} {line}"


def libwayland_1_26(seconds, line):
    """As unstable's writes it, stamped with the time of day:
    [00:16:40.500000] {Default Queue}  -> xdg_toplevel#33.set_title(...)"""
    minutes, second = divmod(seconds, 60)
    hours, minute = divmod(int(minutes), 60)
    return f"[{hours % 24:02}:{minute:02}:{second:09.6f}] {{Default Queue}} {line}"


FORMATS = {"libwayland 1.21": libwayland_1_21, "libwayland 1.23": libwayland_1_23,
           "libwayland 1.26": libwayland_1_26}

# The splash, then the question taking the keyboard from it; a bell through each protocol, and
# mutter asking the question to close. Lines as written by "WAYLAND_DEBUG=1", in 1.23's
# spelling of ids.
SPLASH = [
    " -> wl_seat#17.get_keyboard(new id wl_keyboard#24)",
    " -> xdg_wm_base#3.get_xdg_surface(new id xdg_surface#32, wl_surface#28)",
    " -> xdg_surface#32.get_toplevel(new id xdg_toplevel#33)",
    ' -> xdg_toplevel#33.set_title("Tobrella")',
    " -> wl_surface#28.attach(wl_buffer#36, 0, 0)",
    "wl_keyboard#24.enter(1, wl_surface#28, array[0])",
]
QUESTION = [
    " -> xdg_wm_base#3.get_xdg_surface(new id xdg_surface#41, wl_surface#38)",
    " -> xdg_surface#41.get_toplevel(new id xdg_toplevel#42)",
    ' -> xdg_toplevel#42.set_title("Opponent")',
    " -> wl_surface#38.attach(wl_buffer#39, 0, 0)",
    "wl_keyboard#24.leave(2, wl_surface#28)",
    "wl_keyboard#24.enter(3, wl_surface#38, array[0])",
    " -> wl_surface#28.attach(nil, 0, 0)",
    " -> gtk_shell1#20.system_bell(nil)",
    " -> xdg_system_bell_v1#21.ring(nil)",
    "xdg_toplevel#42.close()",
    " -> xdg_toplevel#33.destroy()",
]


class ProtocolTraceTest(unittest.TestCase):
    def new_trace(self):
        self.file = tempfile.NamedTemporaryFile("wb", suffix=".trace")
        self.addCleanup(self.file.close)
        self.time = 1000.0
        return ProtocolTrace(self.file.name)

    def line(self, form, line):
        self.time += 0.5
        return f"{form(self.time, line)}\n".encode()

    def write(self, data):
        self.file.write(data)
        self.file.flush()

    def test_windows_focus_bell_and_close_in_each_form(self):
        for name, form in FORMATS.items():
            with self.subTest(name):
                trace = self.new_trace()
                self.write(b"".join(self.line(form, line) for line in SPLASH))
                self.assertEqual(trace.update().shown("Tobrella"), ("33", True))
                self.write(b"".join(self.line(form, line) for line in QUESTION))
                trace.update()
                self.assertEqual(trace.shown("Opponent"), ("42", True))
                self.assertIsNone(trace.shown("Tobrella"))  # unmapped, then destroyed
                self.assertNotIn("33", trace.toplevels)
                self.assertEqual((trace.bells, trace.close_requests), (2, 1))

    def test_a_line_still_being_written_waits_for_its_end(self):
        for name, form in FORMATS.items():
            with self.subTest(name):
                trace = self.new_trace()
                self.write(b"".join(self.line(form, line) for line in SPLASH[:-1]))
                focus = self.line(form, SPLASH[-1])
                self.write(focus[:-12])
                self.assertEqual(trace.update().shown("Tobrella"), ("33", False))
                self.write(focus[-12:])
                self.assertEqual(trace.update().shown("Tobrella"), ("33", True))


if __name__ == "__main__":
    unittest.main()
