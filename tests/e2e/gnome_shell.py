# SPDX-License-Identifier: GPL-3.0-or-later
"""GNOME Shell for the end-to-end tests: the desktop most players use, asked what it shows.

The shell runs on a display and a session bus the caller has started, with an empty system bus
of its own (it stops with a login-manager error without one) and settings in a key file under
the caller's XDG_CONFIG_HOME. GNOME Shell answers org.gnome.Shell.Eval only in unsafe mode,
for which GNOME 43 has no command-line flag: a three-line user extension switches it on (a
script for GNOME 43 and 44, an ES module from 45, chosen by `gnome-shell --version`).
Queries then read the shell's own view of each window: whether Alt+Tab, the overview and the
dash list it, and which desktop entry the shell ties it to (a window it ties to none gets an
id like "window:2").

    shell = GnomeShell(env, ["--x11", "--replace", "--sm-disable"], processes)
    shell.start()            # returns once the shell answers, overview and banners cleared
    shell.windows(pid)       # [{"title": ..., "skip_taskbar": ..., "app": ...}, ...]
    expect_listing(view, "the splash", listed=False, entry="tobrella.desktop")

The shell and its system bus are started through the caller's harness.Processes, which ends
them with the rest of the desktop.

env is the environment of the desktop session, with DISPLAY (or WAYLAND_DISPLAY for the
programs the shell starts), DBUS_SESSION_BUS_ADDRESS, XDG_CONFIG_HOME and XDG_DATA_HOME set;
start() adds DBUS_SYSTEM_BUS_ADDRESS and GSETTINGS_BACKEND, which the caller's other programs
may share.
"""

import json
import os
import re
import subprocess
import time

from harness import INSTALL_HINT, Failure, log, run_tool, wait_until

EXTENSION_UUID = "unsafe-mode@tobrella-e2e.quenwick.github.io"
EXTENSION_METADATA = {
    "uuid": EXTENSION_UUID,
    "name": "Unsafe mode for Tobrella's tests",
    "description": "Lets org.gnome.Shell.Eval answer.",
}
# GNOME Shell 45 and later load an extension as an ES module whose default export is the
# extension; 43 and 44 loaded a script of functions, which they alone understand.
EXTENSION_SCRIPT = """\
function init() {}
function enable() { global.context.unsafe_mode = true; }
function disable() { global.context.unsafe_mode = false; }
"""
EXTENSION_MODULE = """\
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

export default class UnsafeMode extends Extension {
    enable() { global.context.unsafe_mode = true; }
    disable() { global.context.unsafe_mode = false; }
}
"""
FIRST_MODULE_VERSION = 45

# Generous: on a shared, busy machine the shell has taken 12 s to answer its first call.
START_SECONDS = 60.0
CALL_SECONDS = 20.0
CALL_MS = int(CALL_SECONDS * 1000)

# What the shell says of each window, through its own code where it has a function for it:
# Alt+Tab lists the windows of altTab.getWindows() (the application switcher shows the
# applications that own one of them), the overview shows the windows its workspaces take, and
# the dash shows the running applications, each with the windows the window tracker gave it.
WINDOWS_QUERY = """\
(() => {
    const { Shell } = imports.gi;
    const altTab = imports.ui.altTab.getWindows(
        global.workspace_manager.get_active_workspace());
    const overview = imports.ui.workspace.Workspace.prototype._isOverviewWindow;
    return VIEW;
})()
"""
# From 45 the shell's parts are ES modules, which Eval imports (it waits for a promise), and
# Alt+Tab's getWindows() is private to its module: the window switcher's own method calls it,
# told to keep to the active workspace, as the query for 43 does.
WINDOWS_QUERY_MODULES = """\
(async () => {
    const { default: Shell } = await import('gi://Shell');
    const altTabModule = await import('resource:///org/gnome/shell/ui/altTab.js');
    const workspaceModule = await import('resource:///org/gnome/shell/ui/workspace.js');
    const altTab = altTabModule.WindowSwitcherPopup.prototype._getWindowList.call(
        {_settings: {get_boolean: key => key === 'current-workspace-only'}});
    const overview = workspaceModule.Workspace.prototype._isOverviewWindow;
    return VIEW;
})()
"""
WINDOWS_VIEW = """\
global.get_window_actors().map(actor => actor.meta_window)
        .filter(window => PID === 0 || window.get_pid() === PID)
        .map(window => {
            const app = Shell.WindowTracker.get_default().get_window_app(window);
            const frame = window.get_frame_rect();
            return {
                title: window.get_title(),
                description: window.get_description(),
                pid: window.get_pid(),
                wm_class: window.get_wm_class(),
                wm_class_instance: window.get_wm_class_instance(),
                skip_taskbar: window.skip_taskbar,
                alt_tab: altTab.includes(window),
                overview: overview.call(null, window),
                dash: Shell.AppSystem.get_default().get_running()
                    .some(running => running.get_windows().includes(window)),
                app: app ? app.get_id() : null,
                frame: [frame.x, frame.y, frame.width, frame.height],
            };
        })"""


def shell_version():
    """The major version of the installed GNOME Shell, from "GNOME Shell 48.7"."""
    try:
        said = run_tool(["gnome-shell", "--version"], check=False).decode()
    except FileNotFoundError:
        raise Failure(f"gnome-shell is not installed ({INSTALL_HINT})")
    match = re.search(r"GNOME Shell (\d+)", said)
    if not match:
        raise Failure(f"gnome-shell --version said {said!r}")
    return int(match.group(1))


def expect_listing(view, what, listed, entry):
    """That the shell's view of a window (GnomeShell.windows) lists it in all of Alt+Tab, the
    overview and the dash, or in none, and ties it to the desktop entry named `entry`."""
    log(f"GNOME Shell's view of {what}: {view}")
    places = {place: view[place] for place in ("alt_tab", "overview", "dash")}
    if places != dict.fromkeys(places, listed):
        raise Failure(f"{what} is {'not ' if listed else ''}listed: {places}")
    if view["app"] != entry:
        raise Failure(f"GNOME Shell ties {what} to {view['app']}, not to {entry}")


class GnomeShell:
    def __init__(self, env, arguments, processes):
        self.env = env
        self.arguments = arguments
        self.processes = processes
        self.process = None
        self.version = None

    def start(self):
        """Starts the shell; its process, once it answers."""
        self.install_extension()
        self.start_system_bus()
        self.start_shell()
        return self.process

    def install_extension(self):
        self.version = shell_version()
        modules = self.version >= FIRST_MODULE_VERSION
        folder = os.path.join(self.env["XDG_DATA_HOME"], "gnome-shell", "extensions",
                              EXTENSION_UUID)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "metadata.json"), "w") as metadata:
            # The shell loads an extension only when it names the shell's own version.
            json.dump({**EXTENSION_METADATA, "shell-version": [str(self.version)]}, metadata)
        with open(os.path.join(folder, "extension.js"), "w") as code:
            code.write(EXTENSION_MODULE if modules else EXTENSION_SCRIPT)
        settings = os.path.join(self.env["XDG_CONFIG_HOME"], "glib-2.0", "settings")
        os.makedirs(settings, exist_ok=True)
        with open(os.path.join(settings, "keyfile"), "w") as keyfile:
            keyfile.write(f"[org/gnome/shell]\nenabled-extensions=['{EXTENSION_UUID}']\n"
                          # Without its animations the shell is ready seconds sooner here,
                          # and shows new windows at once.
                          "[org/gnome/desktop/interface]\nenable-animations=false\n")
        self.env["GSETTINGS_BACKEND"] = "keyfile"

    def start_system_bus(self):
        """An empty bus with the session bus's rules: enough for the shell, which looks for the
        login manager and other system services there and carries on without them."""
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = self.processes.bus(
            "--config-file=/usr/share/dbus-1/session.conf", self.env)

    def start_shell(self):
        started = time.monotonic()
        self.process = self.processes.start(["gnome-shell", *self.arguments], env=self.env)
        wait_until(self.answers, "GNOME Shell to answer", START_SECONDS, self.process)
        # It starts in the overview and, run as root, shows a banner about it: a player's
        # desktop shows neither once it is in use.
        self.eval("Main.overview.hide(); Main.messageTray.bannerBlocked = true")
        overview_up = "Main.overview.visible || Main.overview.animationInProgress"
        wait_until(lambda: not self.eval(overview_up), "the overview to close", CALL_SECONDS)
        log(f"GNOME Shell answers, {time.monotonic() - started:.1f} s after its start")

    def answers(self):
        """True once the shell has started and takes Eval calls."""
        try:
            return self.eval("!Main.layoutManager._startingUp") is True
        except Failure:
            return False

    def eval(self, code):
        """The value of the JavaScript expression code in the shell, through JSON."""
        try:
            result = subprocess.run(
                ["dbus-send", "--session", "--print-reply", f"--reply-timeout={CALL_MS}",
                 "--dest=org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell.Eval",
                 f"string:{code}"],
                env=self.env, capture_output=True, text=True, timeout=2 * CALL_SECONDS)
        except subprocess.TimeoutExpired:
            raise Failure("Eval took too long")
        if result.returncode != 0:
            raise Failure(f"Eval failed: {result.stderr.strip()}")
        # dbus-send prints the reply's boolean, then its string unescaped between quotes; the
        # string is JSON on one line.
        match = re.search(r'^\s*boolean (true|false)\s*\n\s*string "(.*)"\s*$', result.stdout,
                          re.MULTILINE | re.DOTALL)
        if not match:
            raise Failure(f"unexpected reply to Eval: {result.stdout!r}")
        success, value = match.group(1) == "true", match.group(2)
        if not success:
            raise Failure(f"Eval of {code!r} failed: {value or 'not in unsafe mode'}")
        return json.loads(value) if value else None

    def windows(self, pid=0):
        """The shell's view of each window of the process pid (of every window for 0)."""
        modules = self.version >= FIRST_MODULE_VERSION
        query = WINDOWS_QUERY_MODULES if modules else WINDOWS_QUERY
        return self.eval(query.replace("VIEW", WINDOWS_VIEW).replace("PID", str(int(pid))))
