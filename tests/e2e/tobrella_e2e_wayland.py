#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end scenarios under a Wayland compositor: the game as a native Wayland client of a
headless sway, driven as a person would.

Usage: tobrella_e2e_wayland.py [--scale S] PERSON TOBRELLA DESKTOP_FILE SCENARIO

Each run starts its own session bus and its own sway (headless backend, software rendering,
a private runtime directory and a configuration of its own: one output at scale S, no bar, no
Xwayland, no key binding but Alt+F4 to close a window), then the game with Qt's Wayland
platform. Input comes from PERSON (tobrella-wayland-person): a virtual keyboard and a virtual
pointer plugged into sway's seat before the game starts, so that keys and clicks arrive as a
person's do, keys to whichever window the compositor has given the focus. Windows, titles, focus
and application ids come from sway's tree (swaymsg), pixels from grim. The scenarios are those
of tobrella_e2e.py, plus the application id and sharp discs at the output's scale.

Sway refuses to run as root: as root it runs as the user nobody, in a runtime directory that
user owns. Everything started here ends on the way out.

Exit status: 0 passed, 1 failed, 77 skipped (sway, grim, the session bus, Qt's Wayland plugin
or the person's input program missing).
"""

import argparse
import glob
import json
import os
import pwd
import shutil
import struct
import subprocess
import sys
import time

import tobrella_e2e as e2e
from tobrella_e2e import Failure, Skip, log, wait_until

NOBODY = "nobody"
# Logical pixels; the output has scale times as many. Screenshots copy the whole output, so a
# smaller one at higher scales keeps them quick.
SCREEN_AT_SCALE_1 = (1600, 1200)
SCREEN_SCALED = (1024, 768)
# A disc's edge, from its fill to the background, spans its one-device-pixel outline and the
# antialiasing on either side; a disc drawn at a lower density and scaled up spans twice as many.
SHARP_EDGE_PIXELS = 3

# Alt+F4 closes the focused window, as the X11 window managers and most desktops bind it.
CONFIG = """\
xwayland disable
output HEADLESS-1 mode {width}x{height} position 0 0 scale {scale}
seat * xcursor_theme {cursor_theme} 24
bindsym Mod1+F4 kill
"""

# Without hardware cursor planes sway draws the pointer into the very frames grim copies, where
# it would hide a disc; sway and the game both take their pointer images from this theme, whose
# only image is one transparent pixel. Qt asks for the arrow under these names.
CURSOR_THEME = "tobrella-e2e-invisible"
CURSOR_NAMES = ("left_ptr", "default", "top_left_arrow", "left_arrow", "arrow")


def write_invisible_cursor_theme(icons_dir):
    """An Xcursor theme in icons_dir whose cursors are one transparent pixel."""
    cursors = os.path.join(icons_dir, CURSOR_THEME, "cursors")
    os.makedirs(cursors)
    image_type, nominal_size = 0xFFFD0002, 24
    header = struct.pack("<4sIII", b"Xcur", 16, 0x10000, 1)
    table = struct.pack("<III", image_type, nominal_size, len(header) + 12)
    image = struct.pack("<IIIIIIIIII", 36, image_type, nominal_size, 1, 1, 1, 0, 0, 0, 0)
    for name in CURSOR_NAMES:
        with open(os.path.join(cursors, name), "wb") as cursor:
            cursor.write(header + table + image)

TOOLS = ("sway", "swaymsg", "grim", "dbus-daemon")


class SwaySession(e2e.Session):
    """The game under its own headless sway, inside its own session bus."""

    def __init__(self, game_path, person_path, scale, desktop_file):
        super().__init__(game_path, "sway")
        self.person_path = person_path
        self.scale = scale
        self.desktop_file = desktop_file
        self.screen_size = SCREEN_AT_SCALE_1 if scale == 1 else SCREEN_SCALED
        self.sway = None
        self.person = None
        self.sway_log = os.path.join(self.runtime_dir.name, "sway.log")

    def __enter__(self):
        try:
            self.check_prerequisites()
            self.start_session_bus()
            self.start_sway()
            self.start_person()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, exc_type, *_exc):
        if self.person is not None and self.person.poll() is None:
            self.person.stdin.close()
        for process in (self.game, self.person, self.sway, self.bus):
            e2e.stop(process)
        if exc_type is not None and os.path.exists(self.sway_log):
            with open(self.sway_log, errors="replace") as sway_log:
                tail = sway_log.read().splitlines()[-15:]
            log("sway's log ends:\n    " + "\n    ".join(tail))
        self.runtime_dir.cleanup()
        return False

    def check_prerequisites(self):
        missing = [tool for tool in TOOLS if shutil.which(tool) is None]
        if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"):
            missing.append("Qt's Wayland platform plugin (qt6-wayland)")
        if not self.person_path or not os.access(self.person_path, os.X_OK):
            missing.append("tobrella-wayland-person (built with the Wayland development files)")
        if missing:
            raise Skip("missing: " + ", ".join(missing))

    def private_dir(self, name, owner=None):
        path = os.path.join(self.runtime_dir.name, name)
        os.mkdir(path, 0o700)
        if owner is not None:
            os.chown(path, owner.pw_uid, owner.pw_gid)
        return path

    def start_sway(self):
        as_root = os.geteuid() == 0
        owner = pwd.getpwnam(NOBODY) if as_root else None
        if as_root:
            os.chmod(self.runtime_dir.name, 0o711)  # sway's user passes through to its own
        sway_dir = self.private_dir("sway", owner)
        config = os.path.join(sway_dir, "config")
        width, height = self.screen_size
        with open(config, "w") as config_file:
            config_file.write(CONFIG.format(width=round(width * self.scale),
                                            height=round(height * self.scale),
                                            scale=self.scale, cursor_theme=CURSOR_THEME))
        os.chmod(config, 0o644)
        icons = os.path.join(sway_dir, "icons")
        write_invisible_cursor_theme(icons)
        if as_root:
            for directory, _subdirectories, files in os.walk(icons):
                for path in [directory] + [os.path.join(directory, f) for f in files]:
                    os.chown(path, owner.pw_uid, owner.pw_gid)
        command = ["sway", "--config", config]
        if as_root:
            command = ["setpriv", f"--reuid={owner.pw_uid}", f"--regid={owner.pw_gid}",
                       "--clear-groups"] + command
        # Nothing of the caller's desktop: no display to nest in, no keyboard settings, so
        # that sway compiles the default keymap the person's keyboard uploads too.
        sway_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": sway_dir,
                    "XDG_RUNTIME_DIR": sway_dir, "WLR_BACKENDS": "headless",
                    "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1",
                    "XCURSOR_PATH": icons}
        with open(self.sway_log, "w") as sway_log:
            self.sway = subprocess.Popen(command, env=sway_env, stdout=sway_log,
                                         stderr=subprocess.STDOUT, start_new_session=True)

        def sockets():
            if self.sway.poll() is not None:
                raise Failure(f"sway ended at start-up with status {self.sway.returncode}")
            names = os.listdir(sway_dir)
            display = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
            ipc = [n for n in names if n.startswith("sway-ipc.")]
            return (display[0], ipc[0]) if display and ipc else None

        display, ipc = wait_until(sockets, "sway's sockets")
        # The desktop's environment, with Qt's high-density scaling left on: it follows the
        # output's scale. No keyboard settings: the person's keyboard uses the default keymap.
        for variable in [name for name in self.env if name.startswith("XKB_")] + [
                "QT_ENABLE_HIGHDPI_SCALING"]:
            self.env.pop(variable, None)
        self.env.update(
            WAYLAND_DISPLAY=os.path.join(sway_dir, display),
            SWAYSOCK=os.path.join(sway_dir, ipc),
            XDG_RUNTIME_DIR=self.private_dir("game"),
            XCURSOR_PATH=icons, XCURSOR_THEME=CURSOR_THEME,
            QT_QPA_PLATFORM="wayland")
        outputs = wait_until(lambda: self.swaymsg_json("-t", "get_outputs", check=False),
                             "sway's output")
        rect = outputs[0]["rect"]
        if (rect["width"], rect["height"]) != self.screen_size:
            raise Failure(f"sway's output is {rect['width']} x {rect['height']}, "
                          f"not {self.screen_size[0]} x {self.screen_size[1]}")
        log(f"sway on {self.env['WAYLAND_DISPLAY']}, output {rect['width']} x {rect['height']}"
            f" at scale {outputs[0]['scale']}")

    def start_person(self):
        width, height = self.screen_size
        self.person = subprocess.Popen(
            [self.person_path, str(width), str(height)], env=self.env, stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, text=True, start_new_session=True)
        answer = e2e.read_line(self.person.stdout.fileno(), e2e.TIMEOUT_SECONDS)
        if answer != "ready":
            raise Failure(f"the person's keyboard and mouse did not come up: {answer!r}")

    # Sway.

    def swaymsg_json(self, *args, check=True):
        output = self.tool("swaymsg", "--raw", *args, check=check)
        try:
            return json.loads(output)
        except ValueError:
            if check:
                raise Failure(f"swaymsg {' '.join(args)} did not answer in JSON")
            return None

    def command(self, window, command):
        """A sway command for one window, as its key bindings or a person's mouse would
        give it."""
        results = self.swaymsg_json(f"[con_id={window}] {command}")
        failed = [r.get("error", "failed") for r in results if not r.get("success")]
        if failed:
            raise Failure(f"sway: {command}: {'; '.join(failed)}")

    def views(self):
        """The game's windows as sway sees them: {id: node} for every visible one."""
        found = {}

        def walk(node):
            if (self.game is not None and node.get("pid") == self.game.pid
                    and node.get("visible")):
                found[node["id"]] = node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(self.swaymsg_json("-t", "get_tree"))
        return found

    @staticmethod
    def content(node):
        """The window's own surface in the layout: inside sway's border and title bar."""
        outer, inner = node["rect"], node["window_rect"]
        return (outer["x"] + inner["x"], outer["y"] + inner["y"], inner["width"],
                inner["height"])

    # The window system, as the scenarios use it.

    def windows(self):
        return {window: (node.get("name") or "", *self.content(node))
                for window, node in self.views().items()}

    def others_on_screen(self, window):
        return [self.frame(other) for other in self.views() if other != window]

    def title_of(self, window):
        node = self.views().get(window)
        return (node.get("name") or "") if node else ""

    def geometry(self, window):
        node = self.views().get(window)
        if node is None:
            raise Failure(f"window {window} is gone")
        return self.content(node)

    def is_frameless(self, window):
        """No title bar: sway draws no decoration, the window none of its own title."""
        node = self.views().get(window)
        return (node is not None and node["border"] in ("none", "csd")
                and node["deco_rect"]["height"] == 0)

    def screenshot(self, window):
        x, y, width, height = self.geometry(window)
        data = self.tool("grim", "-g", f"{x},{y} {width}x{height}", "-t", "ppm", "-")
        image = e2e.Image.from_ppm(data)
        image.scale = image.width / width
        return image

    def tell_person(self, command):
        self.person.stdin.write(command + "\n")
        self.person.stdin.flush()
        answer = e2e.read_line(self.person.stdout.fileno(), e2e.TOOL_TIMEOUT_SECONDS)
        if answer != "ok":
            raise Failure(f"the person could not {command}: {answer!r}")

    def click(self, x, y, button=1):
        self.tell_person(f"click {int(x)} {int(y)} {button}")

    def press(self, key):
        """Types a key into whichever window sway has given the focus."""
        self.tell_person(f"key {key}")

    def focused(self):
        return next((window for window, node in self.views().items() if node["focused"]), None)

    def has_no_window(self):
        # Sway lists a window only once the game has drawn it, which can be a good part of a
        # second after the splash's timer started: only the launch bounds the timer from below.
        return False

    def frame(self, window):
        """Sway's border and title bar around the window, when it draws them."""
        node = self.views()[window]
        outer, title_bar = node["rect"], node["deco_rect"]
        return (outer["x"], outer["y"] - title_bar["height"], outer["width"],
                outer["height"] + title_bar["height"])

    def expect_no_task_bar_button(self, window):
        # xdg-shell gives a regular client no way to stay out of a task bar (and sway has none).
        log("no task-bar check under Wayland")

    def message_box(self, title):
        """Waits for the message box with this title and moves it into the screen's bottom
        right corner, so that the board behind it can be read but for a corner."""
        box = wait_until(lambda: self.window_titled(title), f'the "{title}" box')
        node = self.views()[box]
        outer = node["rect"]
        width = outer["width"]
        height = outer["height"] + node["deco_rect"]["height"]
        # Sway keeps a floating window's centre on an output.
        aside = (self.screen_size[0] - width // 2 - 1, self.screen_size[1] - height // 2 - 1)
        self.command(box, f"move position {aside[0]} {aside[1]}")
        wait_until(lambda: self.views()[box]["rect"]["x"] == aside[0],
                   f'the "{title}" box to move')
        return box

    def resize(self, window, width, height):
        """Floats the window and resizes it from sway, border and title bar included; returns
        the size its surface got."""
        self.command(window, f"floating enable, resize set width {width} px height {height} px")
        settled = {}

        def resized():
            size = self.geometry(window)[2:]
            near = abs(size[0] - width) <= 40 and abs(size[1] - height) <= 40
            steady = settled.get("size") == size
            settled["size"] = size
            return size if near and steady else None

        return wait_until(resized, f"the window to take the size {width} x {height}")

    def app_id(self, window):
        return self.views()[window].get("app_id")


# --- Scenarios only a compositor shows ------------------------------------------------------


def scenario_app_id(session):
    """Every window the game shows carries the desktop entry's name as its application id,
    which is how compositors and docks find the entry, its name and its icon."""
    expected = os.path.basename(session.desktop_file)[:-len(".desktop")]
    if not os.path.isfile(session.desktop_file):
        raise Failure(f"no desktop entry {session.desktop_file}")
    session.launch()
    kind, first = session.first_window()
    seen = {kind: session.app_id(first)}
    question = session.message_box(e2e.OPPONENT)
    seen["opponent question"] = session.app_id(question)
    session.answer(e2e.OPPONENT, "Escape")
    board = session.board_window()
    seen["board window"] = session.app_id(board)
    log(f"application ids: {seen}")
    wrong = {window: app_id for window, app_id in seen.items() if app_id != expected}
    if wrong:
        raise Failure(f"application ids other than {expected}: {wrong}")


def disc_edge_widths(session, image, client, column, row, disc):
    """Device pixels between a disc's fill and the background, to the left and to the right
    of its centre along its middle row."""
    x, y = session.cell_centre(client, column, row)
    widths = []
    for step in (-1, 1):
        edge = x
        while image.rgb(edge, y) == disc:
            edge += step
        start = edge
        while image.rgb(edge, y) != e2e.BACKGROUND:
            edge += step
            if abs(edge - start) > 20 * image.scale:
                raise Failure(f"no background beside the disc in column {column + 1}")
        widths.append(abs(edge - start))
    return widths


def scenario_sharp_discs(session):
    """At the output's scale the discs are drawn at the screen's own density: their edges as
    narrow as at scale 1, not widened by scaling up."""
    board = session.start_game(computer=False)
    session.play(board, "01")
    _cells, image, client = session.read_board(board)
    if abs(image.scale - session.scale) > 0.01:
        raise Failure(f"the screenshot is at {image.scale:.2f} pixels to one, not {session.scale}")
    widths = (disc_edge_widths(session, image, client, 0, e2e.ROWS - 1, (255, 0, 0))
              + disc_edge_widths(session, image, client, 1, e2e.ROWS - 1, (255, 255, 0))
              + disc_edge_widths(session, image, client, 5, 0, (255, 255, 255)))
    log(f"disc edges at scale {session.scale}: {widths} device pixels")
    if max(widths) > SHARP_EDGE_PIXELS:
        raise Failure(f"disc edges {max(widths)} device pixels wide: drawn at a lower density "
                      f"and scaled up")


SCENARIOS = {**e2e.SCENARIOS, **e2e.scenarios_in(globals())}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scale", type=float, default=1.0)
    parser.add_argument("person", help="tobrella-wayland-person, or '' when it was not built")
    parser.add_argument("game")
    parser.add_argument("desktop_file")
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()
    scale = int(args.scale) if args.scale.is_integer() else args.scale
    return e2e.run(SCENARIOS,
                   lambda: SwaySession(args.game, args.person, scale, args.desktop_file),
                   args.scenario)


if __name__ == "__main__":
    sys.exit(main())
