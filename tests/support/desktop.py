# SPDX-License-Identifier: GPL-3.0-or-later
"""Parts of a private desktop that the harnesses start for themselves."""

import os
import subprocess
import time

from reruns import EnvironmentFault


def start_xvfb(screen="1280x1024x24"):
    """An Xvfb on a display of its own: the process and the display's name (":N"), or None for
    the name when it did not start."""
    read_end, write_end = os.pipe()
    # -noreset: by default the server starts over whenever its last client leaves, which a
    # short-lived client (xprop, the accessibility bus's launcher) can be while the window
    # manager connects.
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
         "-noreset"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as displays:
        display = displays.readline().strip()  # Xvfb writes it once it accepts clients
    return xvfb, ":" + display if display else None


def accessibility_bus_error():
    """Why the session's accessibility bus does not start, or None once it answers."""
    from gi.repository import Gio, GLib
    try:
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE,
                                15000, None)
        return None if address.unpack()[0] else "it has no address"
    except GLib.Error as error:
        return error.message


def window_manager_manages(env=None):
    """Whether a window manager manages the X screen (DISPLAY in env): it names its check
    window on the root window."""
    found = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                           capture_output=True, timeout=30).stdout
    return b"window id" in found


def start_up(what, condition, process, timeout, last_words=None):
    """Waits for a part of the desktop to come up: its failure is the environment's, not the
    game's. One that ends instead is reported at once; either way with the last line it wrote,
    where last_words() can tell it."""
    said = (lambda: " (%s)" % last_words()) if last_words else (lambda: "")
    deadline = time.monotonic() + timeout
    while not condition():
        if process.poll() is not None:
            raise EnvironmentFault("%s: it ended with status %d%s"
                                   % (what, process.returncode, said()))
        if time.monotonic() > deadline:
            raise EnvironmentFault("timed out waiting for %s%s" % (what, said()))
        time.sleep(0.05)
