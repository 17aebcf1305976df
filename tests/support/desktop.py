# SPDX-License-Identifier: GPL-3.0-or-later
"""Parts of a private desktop that the accessibility harnesses start for themselves."""

import os
import subprocess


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
