#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end scenarios under a Wayland compositor: the game as a native Wayland client of a
headless sway, driven as a person would.

Usage: tobrella_e2e_wayland.py [--scale S] [--compositor sway|mutter|kwin|gnome-shell]
       PERSON TOBRELLA DESKTOP_FILE SCENARIO

Each run starts its own session bus and its own sway (headless backend, software rendering,
a private runtime directory and a configuration of its own: one output at scale S, no bar, no
Xwayland, no key binding but Alt+F4 to close a window), then the game with Qt's Wayland
platform. Input comes from PERSON (tobrella-wayland-person): a virtual keyboard and a virtual
pointer plugged into sway's seat before the game starts, so that keys and clicks arrive as a
person's do, keys to whichever window the compositor has given the focus. Windows, titles, focus
and application ids come from sway's tree (swaymsg), pixels from grim. The scenarios are those
of tobrella_e2e.py, plus the application id, sharp discs at the output's scale, and the game
started and closed many times over (start_and_close, under mutter and KWin too).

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
import re
import shutil
import struct
import subprocess
import sys
import time

import tobrella_e2e as e2e
from gnome_shell import GnomeShell, expect_listing
from harness import TOOL_TIMEOUT_SECONDS, Failure, Skip, log, read_line, wait_until

NOBODY = "nobody"
# Logical pixels; the output has scale times as many. Screenshots copy the whole output, so a
# smaller one at higher scales keeps them quick.
SCREEN_AT_SCALE_1 = (1600, 1200)
SCREEN_SCALED = (1024, 768)
# A disc's edge, from its fill to the background, is its outline, one device pixel wide, which
# antialiasing spreads over two pixels at most; a disc drawn at a lower density and scaled up
# spans the scale times as many: 3 at scale 1.5, 4 at scale 2.
SHARP_EDGE_PIXELS = 2

# Alt+F4 closes the focused window, as the X11 window managers and most desktops bind it. Keys
# repeat as a person may have chosen, as in the X11 scenarios.
CONFIG = """\
xwayland disable
output HEADLESS-1 mode {width}x{height} position 0 0 scale {scale}
seat * xcursor_theme {cursor_theme} 24
bindsym Mod1+F4 kill
input type:keyboard repeat_delay 250
input type:keyboard repeat_rate 33
"""

# Without hardware cursor planes sway draws the pointer into the very frames grim copies, where
# it would hide a disc; sway and the game both take their pointer images from this theme, whose
# only image is transparent. Qt asks for the arrow under these names.
CURSOR_THEME = "tobrella-e2e-invisible"
CURSOR_NAMES = ("left_ptr", "default", "top_left_arrow", "left_arrow", "arrow")


def write_invisible_cursor_theme(icons_dir):
    """An Xcursor theme in icons_dir whose cursors are transparent, as large as their nominal
    size: sway 1.12 aborts on a scaled output when it scales a smaller image down to nothing."""
    cursors = os.path.join(icons_dir, CURSOR_THEME, "cursors")
    os.makedirs(cursors)
    image_type, nominal_size = 0xFFFD0002, 24
    header = struct.pack("<4sIII", b"Xcur", 16, 0x10000, 1)
    table = struct.pack("<III", image_type, nominal_size, len(header) + 12)
    image = struct.pack("<IIIIIIIII", 36, image_type, nominal_size, 1, nominal_size,
                        nominal_size, 0, 0, 0) + bytes(4 * nominal_size * nominal_size)
    for name in CURSOR_NAMES:
        with open(os.path.join(cursors, name), "wb") as cursor:
            cursor.write(header + table + image)


class CompositorSession(e2e.Session):
    """The game under a Wayland compositor of the session's own, inside its own session bus.
    Subclasses say what they need (check_prerequisites) and start the compositor
    (start_desktop)."""

    def __init__(self, game_path, compositor, desktop_entry=None):
        super().__init__(game_path, compositor, desktop_entry)
        self.person = None
        self.desktop_log = os.path.join(self.runtime_dir.name, f"{compositor}.log")
        # Qt's high-density scaling left on: it follows the output's scale. No keyboard
        # settings: the person's keyboard, or the remote desktop's, uses the default keymap.
        for variable in [name for name in self.env if name.startswith("XKB_")] + [
                "QT_ENABLE_HIGHDPI_SCALING"]:
            self.env.pop(variable, None)

    def start(self):
        self.check_prerequisites()
        self.start_session_bus()
        self.start_desktop()

    def expect_installed(self, tools, person, gi=False):
        """Skips the run when a tool, Qt's Wayland plugin, the person's program (`person`) or
        Debian's python3-gi (`gi`, for mutter's remote desktop) is missing."""
        missing = [tool for tool in tools if shutil.which(tool) is None]
        # Qt 6.4 to 6.9 name the plugin libqwayland-generic.so (beside libqwayland-egl.so);
        # from Qt 6.10 the two are one, libqwayland.so.
        if not any(glob.glob(f"/usr/lib/*/qt6/plugins/platforms/{plugin}.so")
                   for plugin in ("libqwayland-generic", "libqwayland")):
            missing.append("Qt's Wayland platform plugin (qt6-wayland)")
        if person and not (self.person_path and os.access(self.person_path, os.X_OK)):
            missing.append("tobrella-wayland-person (built with the Wayland development files)")
        if gi:
            try:
                import gi  # noqa: F401
            except ImportError:
                missing.append("python3-gi (run this with Debian's python3)")
        if missing:
            raise Skip("missing: " + ", ".join(missing))

    def __exit__(self, *exc):
        if self.person is not None and self.person.poll() is None:
            self.person.stdin.close()  # it ends of itself, its devices unplugged
        return super().__exit__(*exc)

    def share_one_processor(self):
        """From now on every game started runs on one processor, beside a busy loop of the
        session's own: as on a loaded machine, a thread of the game woken by another waits its
        turn while the other runs on."""
        processors = sorted(os.sched_getaffinity(0))
        processor = processors[os.getpid() % len(processors)]

        def pin():
            os.sched_setaffinity(0, {processor})

        self.processes.start([sys.executable, "-c", "while True: pass"], preexec_fn=pin)
        self.game_preexec = pin
        log(f"the game shares processor {processor} with a busy loop")

    def private_dir(self, name, owner=None):
        path = os.path.join(self.runtime_dir.name, name)
        os.mkdir(path, 0o700)
        if owner is not None:
            os.chown(path, owner.pw_uid, owner.pw_gid)
        return path

    def tell_person(self, command):
        self.person.stdin.write(command + "\n")
        self.person.stdin.flush()
        answer = read_line(self.person.stdout.fileno(), TOOL_TIMEOUT_SECONDS)
        if answer != "ok":
            raise Failure(f"the person could not {command}: {answer!r}")

    def start_person(self, width, height, what):
        self.person = self.processes.start([self.person_path, str(width), str(height)],
                                           env=self.env, stdin=subprocess.PIPE,
                                           stdout=subprocess.PIPE, stderr=None, text=True)
        answer = read_line(self.person.stdout.fileno())
        if answer != "ready":
            raise Failure(f"{what} did not come up: {answer!r}")


class SwaySession(CompositorSession):
    """The game under its own headless sway."""

    def __init__(self, game_path, person_path, scale, desktop_file):
        super().__init__(game_path, "sway")
        self.person_path = person_path
        self.scale = scale
        self.desktop_file = desktop_file
        self.screen_size = SCREEN_AT_SCALE_1 if scale == 1 else SCREEN_SCALED
        self.sway = None

    def start_desktop(self):
        self.start_sway()
        self.start_person(*self.screen_size, "the person's keyboard and mouse")

    def check_prerequisites(self):
        self.expect_installed(("sway", "swaymsg", "grim", "dbus-daemon"), person=True)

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
        with open(self.desktop_log, "w") as sway_log:
            self.sway = self.processes.start(command, env=sway_env, stdout=sway_log,
                                             stderr=subprocess.STDOUT)

        def sockets():
            names = os.listdir(sway_dir)
            display = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
            ipc = [n for n in names if n.startswith("sway-ipc.")]
            return (display[0], ipc[0]) if display and ipc else None

        display, ipc = wait_until(sockets, "sway's sockets", process=self.sway)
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

    def click(self, x, y, button=1):
        self.tell_person(f"click {int(x)} {int(y)} {button}")

    def press(self, key):
        """Types a key into whichever window sway has given the focus."""
        self.tell_person(f"key {key}")

    def hold(self, key, seconds):
        """Holds a key down for a while; sway repeats it as its configuration says (the first
        repeat after 250 ms, then 33 a second), and the game's Wayland plugin repeats it."""
        self.tell_person(f"hold {key} {round(seconds * 1000)}")

    def focused(self):
        return next((window for window, node in self.views().items() if node["focused"]), None)

    def shown(self, title):
        return self.window_titled(title)

    def focused_window(self, title):
        """Waits for the window with this title to be shown with the keyboard focus."""

        def shown():
            self.expect_running()
            window = self.focused()
            return window is not None and self.title_of(window) == title

        wait_until(shown, f'"{title}" shown with the keyboard focus')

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


# --- GNOME's and KDE's compositors -----------------------------------------------------------
#
# mutter (--headless) and KWin (--virtual) list no windows to a test the way sway does. The game's
# own protocol trace (WAYLAND_DEBUG) says what it asked of the compositor and what the
# compositor told it: its windows, their titles, which has the keyboard, a close request and a
# bell. Keys come as a person's: under mutter through its remote desktop interface (what screen
# sharing uses), under KWin through its fake input. A sound server with a null sink records
# what the desktop plays.

# X keysyms of the keys the desktop scenario types under mutter.
KEYSYMS = {"a": 0x61, "1": 0x31, "Escape": 0xFF1B, "shift": 0xFFE1, "alt": 0xFFE9, "F4": 0xFFC1}
KEYSTROKE_SECONDS = 0.03
SHELL_SCREEN = (1280, 800)
# 16-bit samples louder than this are a sound, not silence.
SOUND_PEAK = 1000
SPLASH_TITLE = e2e.MESSAGE  # the splash has no caption: Qt names it after the application
# A desktop menu that holds the person's entry alone, for KService under KWin.
PERSON_ENTRY = "tobrella-e2e-person.desktop"
APPLICATIONS_MENU = f"""\
<!DOCTYPE Menu PUBLIC "-//freedesktop//DTD Menu 1.0//EN"
 "http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd">
<Menu><Name>Applications</Name><DefaultAppDirs/>
<Include><Filename>{PERSON_ENTRY}</Filename></Include></Menu>
"""


# The requests that ask the compositor to ring its bell: GNOME's shell protocol, which the game
# uses, and the standard one, which Qt 6.11 rings itself where the compositor offers it.
BELL_REQUESTS = {("gtk_shell1", "system_bell"), ("xdg_system_bell_v1", "ring")}


class ProtocolTrace:
    """The game's top-level windows as its Wayland protocol trace shows them."""

    # libwayland 1.21 (Debian 12) writes "-> xdg_toplevel@33.set_title(...)"; 1.23 (Debian 13)
    # names the event queue first, "{Default Queue}  -> xdg_toplevel#33.set_title(...)", and
    # marks object ids with # rather than @; 1.26 (unstable) stamps each line with the time of
    # day, "[06:21:24.347853]", rather than milliseconds, "[  8868.581]".
    LINE = re.compile(
        rb"^\[\s*[\d.:]+\]\s+(?:\{[^}]*\}\s+)?(-> )?(\w+)[@#](\d+)\.(\w+)\((.*)\)$")

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.xdg_surfaces = {}  # xdg_surface id: wl_surface id
        self.toplevels = {}  # live xdg_toplevel id: its window
        self.focus = None  # the wl_surface with the keyboard
        self.bells = 0
        self.close_requests = 0

    def update(self):
        with open(self.path, "rb") as trace:
            trace.seek(self.offset)
            data = trace.read()
        whole = data[:data.rfind(b"\n") + 1]
        self.offset += len(whole)
        for line in whole.splitlines():
            match = self.LINE.match(line)
            if match:
                self.take(bool(match.group(1)), match.group(2).decode(), match.group(3).decode(),
                          match.group(4).decode(), match.group(5).decode(errors="replace"))
        return self

    def take(self, request, interface, number, message, args):
        ids = re.findall(r"\w[@#](\d+)", args)
        if request and message == "get_xdg_surface":
            self.xdg_surfaces[ids[0]] = ids[1]
        elif request and message == "get_toplevel":
            self.toplevels[ids[0]] = {"surface": self.xdg_surfaces.get(number), "title": "",
                                      "mapped": False}
        elif interface == "xdg_toplevel" and number in self.toplevels:
            window = self.toplevels[number]
            if request and message == "set_title":
                window["title"] = json.loads(args)
            elif request and message == "destroy":
                del self.toplevels[number]
            elif not request and message == "close":
                self.close_requests += 1
        elif request and interface == "wl_surface" and message == "attach":
            for window in self.toplevels.values():
                if window["surface"] == number:
                    window["mapped"] = not args.startswith("nil")
        elif not request and interface == "wl_keyboard" and message == "enter":
            self.focus = ids[0] if ids else None
        elif not request and interface == "wl_keyboard" and message == "leave":
            self.focus = None
        elif request and (interface, message) in BELL_REQUESTS:
            self.bells += 1

    def shown(self, title):
        """The shown window with this title, as (toplevel id, has the keyboard)."""
        for number, window in self.toplevels.items():
            if window["mapped"] and window["title"] == title:
                return number, window["surface"] == self.focus
        return None


def bell_heard(session, before, whose):
    """Waits for a sound on the null sink since the mark, and says how loud it was; fails
    without one."""
    peak = wait_until(lambda: session.sound.sound_since(before), whose)
    return f"a sound of peak {peak} recorded from the null sink"


class SoundServer:
    """A PulseAudio server of the session's own whose only output is a null sink, recorded from
    start to end: what the desktop and the game play there."""

    def __init__(self, session):
        self.session = session
        self.socket = self.recording = self.server = self.recorder = None

    def start(self):
        session = self.session
        directory = session.private_dir("pulse")
        self.socket = os.path.join(directory, "native")
        self.recording = os.path.join(directory, "recorded.raw")
        self.server = session.processes.start(
            ["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--disable-shm",
             "--use-pid-file=no", "-L",
             f"module-native-protocol-unix socket={self.socket} auth-anonymous=1",
             "-L", "module-null-sink sink_name=desktop"], env=session.env)
        session.env["PULSE_SERVER"] = f"unix:{self.socket}"
        wait_until(lambda: session.tool("pactl", "info", check=False), "the sound server",
                   process=self.server)
        # Small fragments: the server hands a recorder its data a fragment at a time, and by
        # default one lasts seconds; once the sink falls idle after a short sound, a fragment
        # partly filled with it would wait for the next sound.
        self.recorder = session.processes.start(
            ["parecord", "--device=desktop.monitor", "--latency-msec=20", "--raw",
             "--format=s16le", "--rate=8000", "--channels=1", self.recording],
            env=session.env, stdout=None, stderr=None)
        wait_until(lambda: os.path.exists(self.recording), "the recording to start",
                   process=self.recorder)

    def mark(self):
        return os.path.getsize(self.recording) // 2 * 2

    def peak(self, start=0):
        with open(self.recording, "rb") as recording:
            recording.seek(start)
            data = recording.read()
        samples = struct.unpack(f"<{len(data) // 2}h", data[:len(data) // 2 * 2])
        return max((abs(sample) for sample in samples), default=0)

    def sound_since(self, mark):
        """The peak recorded since the mark, when it is a sound."""
        peak = self.peak(mark)
        return peak if peak >= SOUND_PEAK else None

    def stream_of(self, pid):
        """The properties of a stream the process pid plays, or nothing."""
        listing = self.session.tool("pactl", "list", "sink-inputs", check=False).decode()
        for stream in listing.split("Sink Input #")[1:]:
            properties = dict(re.findall(r'^\s*([\w.]+) = "(.*)"$', stream, re.MULTILINE))
            if properties.get("application.process.id") == str(pid):
                return properties
        return None


class DesktopSession(CompositorSession):
    """The game under GNOME's or KDE's own compositor, headless, inside its own session bus:
    mutter, KWin, or GNOME Shell with its XWayland, as a GNOME player's Wayland session has it."""

    def __init__(self, game_path, person_path, compositor, desktop_entry):
        super().__init__(game_path, compositor,
                         desktop_entry if compositor == "gnome-shell" else None)
        self.person_path = person_path
        self.compositor = None
        self.shell = None
        self.sound = None
        self.remote_desktop = None
        self.trace = None
        self.env.pop("QT_QPA_PLATFORM", None)  # the game chooses, as on a desktop
        self.env.update(GSETTINGS_BACKEND="memory", XDG_SESSION_TYPE="wayland",
                        XDG_CURRENT_DESKTOP="KDE" if compositor == "kwin" else "GNOME")

    def start_desktop(self):
        self.sound = SoundServer(self)
        self.sound.start()
        {"mutter": self.start_mutter, "kwin": self.start_kwin,
         "gnome-shell": self.start_gnome_shell}[self.window_manager]()

    def check_prerequisites(self):
        tools = {"mutter": ("mutter", "gdbus"), "kwin": ("kwin_wayland", "gdbus"),
                 "gnome-shell": ("gnome-shell", "dbus-send")}
        kwin = self.window_manager == "kwin"
        self.expect_installed(tools[self.window_manager] + ("pulseaudio", "parecord"),
                              person=kwin, gi=not kwin)

    def start_compositor(self, command, display):
        runtime = self.env["XDG_RUNTIME_DIR"]
        with open(self.desktop_log, "w") as compositor_log:
            self.compositor = self.processes.start(command, env=self.env, stdout=compositor_log,
                                                   stderr=subprocess.STDOUT)
        wait_until(lambda: os.path.exists(os.path.join(runtime, display)),
                   f"{os.path.basename(command[0])}'s Wayland socket", process=self.compositor)
        self.env["WAYLAND_DISPLAY"] = display
        log(f"{os.path.basename(command[0])} on {display}")

    def start_mutter(self):
        self.start_compositor(["mutter", "--headless", "--wayland", "--no-x11",
                               "--wayland-display=tobrella-e2e", "--virtual-monitor",
                               "1024x768"], "tobrella-e2e")
        self.start_remote_desktop()

    def start_gnome_shell(self):
        self.shell = GnomeShell(
            self.env, ["--headless", "--wayland", "--wayland-display=tobrella-e2e",
                       "--virtual-monitor", f"{SHELL_SCREEN[0]}x{SHELL_SCREEN[1]}"],
            self.processes)
        self.shell.start()
        # The shell's XWayland, as the shell tells the programs it starts.
        for variable in ("DISPLAY", "XAUTHORITY"):
            self.env[variable] = self.shell.eval(f"imports.gi.GLib.getenv('{variable}')") or ""
        self.env["WAYLAND_DISPLAY"] = "tobrella-e2e"
        log(f"GNOME Shell on tobrella-e2e, its XWayland on {self.env['DISPLAY']}")
        self.start_remote_desktop()

    def start_remote_desktop(self):
        from gi.repository import Gio, GLib
        connection = Gio.DBusConnection.new_for_address_sync(
            self.env["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        name = "org.gnome.Mutter.RemoteDesktop"

        def call(path, interface, method, arguments=None):
            return connection.call_sync(name, path, interface, method, arguments, None,
                                        Gio.DBusCallFlags.NONE, 5000, None)

        def created():
            try:
                return call("/org/gnome/Mutter/RemoteDesktop", name, "CreateSession").unpack()[0]
            except GLib.Error:
                return None

        # The session lasts as long as this connection.
        session = wait_until(created, "mutter's remote desktop")
        call(session, name + ".Session", "Start")
        self.remote_desktop = lambda keysym, down: call(
            session, name + ".Session", "NotifyKeyboardKeysym", GLib.Variant("(ub)",
                                                                             (keysym, down)))
        # The virtual keyboard comes with its first key.
        self.press("shift")

    def start_kwin(self):
        # The packaged binary carries a file capability that a container may not grant; a plain
        # copy has none.
        kwin = os.path.join(self.runtime_dir.name, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), kwin)
        # KWin offers its fake input only to a program whose desktop entry asks for it.
        applications = os.path.join(self.env["XDG_DATA_HOME"], "applications")
        os.makedirs(applications)
        with open(os.path.join(applications, PERSON_ENTRY), "w") as entry:
            entry.write("[Desktop Entry]\nType=Application\nName=Person\nNoDisplay=true\n"
                        f"Exec={self.person_path}\n"
                        "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n")
        # KWin finds that entry among the applications KService knows, and KService learns
        # them from the desktop's menu. KDE Frameworks 5 brought a menu of its own
        # (kf5-applications.menu); 6 leaves it to the desktop (Plasma's), which this session
        # lacks: without one KWin 6 knows no application and offers the person no fake input.
        menus = os.path.join(self.env["XDG_CONFIG_HOME"], "menus")
        os.makedirs(menus, exist_ok=True)
        with open(os.path.join(menus, "applications.menu"), "w") as menu:
            menu.write(APPLICATIONS_MENU)
        self.env.update(KWIN_COMPOSE="Q", QT_LOGGING_RULES="kwin_scripting=true")
        self.start_compositor([kwin, "--virtual", "--width", "1024", "--height", "768",
                               "--socket", "tobrella-e2e", "--no-lockscreen"], "tobrella-e2e")
        self.start_person(1024, 768, "KWin's fake input")

    def press(self, key):
        if self.person is not None:
            self.tell_person(f"key {key}")
            time.sleep(KEYSTROKE_SECONDS)
            return
        keys = [KEYSYMS[name] for name in key.split("+")]
        for keysym in keys:
            self.remote_desktop(keysym, True)
        # As long as a person's finger takes: a press in the same millisecond as the release of
        # the same key before it is a key repeat to the game.
        time.sleep(KEYSTROKE_SECONDS)
        for keysym in reversed(keys):
            self.remote_desktop(keysym, False)
        time.sleep(KEYSTROKE_SECONDS)

    def launch(self, arguments=(), language=None):
        """Starts the game with its protocol trace; no platform named, as on a desktop."""
        self.launched = self.windowless = time.monotonic()
        trace = os.path.join(self.runtime_dir.name, f"trace-{self.launched:.3f}")
        self.game_stderr = open(trace, "w+b")
        self.trace = ProtocolTrace(trace)
        self.game = self.processes.start([self.game_path, *arguments],
                                         env={**self.env, "WAYLAND_DEBUG": "1"},
                                         stdout=None, stderr=self.game_stderr,
                                         preexec_fn=self.game_preexec)
        log(f"started {self.game_path} (pid {self.game.pid})")

    def game_errors(self):
        errors = super().game_errors()
        return "\n".join(line for line in errors.splitlines() if not line.startswith("["))

    def shown(self, title):
        return self.trace.update().shown(title)

    def focused_window(self, title):
        """Waits for the window with this title to be shown with the keyboard focus: as GNOME
        Shell says, or else as the protocol trace shows."""
        focus = ("(w => w && w.get_pid() === PID ? w.get_title() : null)"
                 "(global.display.focus_window)").replace("PID", str(self.game.pid))

        def shown():
            self.expect_running()
            if self.shell is not None:
                return self.shell.eval(focus) == title
            window = self.trace.update().shown(title)
            return window and window[1]

        wait_until(shown, f'"{title}" shown with the keyboard focus')
        log(f'"{title}" shown with the keyboard focus')

    def kwin_windows(self):
        """Every window KWin manages, as a script inside KWin sees it."""
        script = os.path.join(self.runtime_dir.name, "windows.js")
        with open(script, "w") as js:
            # KWin 5 lists its windows with clientList(), KWin 6 with windowList().
            js.write("for (const w of (workspace.windowList ? workspace.windowList() : "
                     "workspace.clientList())) print('tobrella-e2e ' + "
                     "JSON.stringify({caption: w.caption, pid: w.pid, skipTaskbar: "
                     "w.skipTaskbar, skipSwitcher: w.skipSwitcher}));\n")
        start = os.path.getsize(self.desktop_log)
        name = f"tobrella-e2e-{time.monotonic()}"
        kwin = ("gdbus", "call", "--session", "--dest", "org.kde.KWin", "--object-path",
                "/Scripting", "--method")
        self.tool(*kwin, "org.kde.kwin.Scripting.loadScript", script, name)
        self.tool(*kwin, "org.kde.kwin.Scripting.start")

        def printed():
            with open(self.desktop_log, "rb") as compositor_log:
                compositor_log.seek(start)
                lines = compositor_log.read().decode(errors="replace").splitlines()
            found = [json.loads(line.split("tobrella-e2e ", 1)[1]) for line in lines
                     if "tobrella-e2e {" in line]
            return found or None

        try:
            return wait_until(printed, "KWin's script to list the windows")
        finally:
            self.tool(*kwin, "org.kde.kwin.Scripting.unloadScript", name, check=False)


def fill_column(session):
    """Fills column 1 from the keyboard, in silence; the mark of the recording after it."""
    for drop in range(e2e.ROWS):
        session.press("1")
        session.focused_window(e2e.YELLOW_TO_MOVE if drop % 2 == 0 else e2e.RED_TO_MOVE)
    before = session.sound.mark()
    if session.sound.peak() >= SOUND_PEAK:
        raise Failure("a sound played before the column was full")
    return before


def scenario_desktop(session):
    """The start-up set on a desktop's own compositor: the splash with the keyboard focus (out
    of KWin's task bar and switcher), a key's hand-over, the question, the board, the bell for a
    full column (mutter's, on the game's request, or the game's own under KWin), heard, and the
    close request, which ends the game with status 0; then a close request on the splash alone
    (close_splash)."""
    session.launch()
    session.focused_window(SPLASH_TITLE)
    if session.window_manager == "kwin":
        splash = [w for w in session.kwin_windows() if w["pid"] == session.game.pid]
        log(f"KWin's view of the splash: {splash}")
        if not splash or not all(w["skipTaskbar"] and w["skipSwitcher"] for w in splash):
            raise Failure(f"the splash is in KWin's task bar or switcher: {splash}")
    session.press("a")
    session.focused_window(e2e.OPPONENT)
    # The launch, not the splash's showing, comes before the timer starts: the splash starts it
    # as it loads, before it shows.
    asked = time.monotonic() - session.launched
    log(f"the opponent question came {asked:.2f} s after the game's launch")
    e2e.expect_sooner_than_the_timer(asked, '"a"', "the game's launch")
    session.press("Escape")
    session.focused_window(e2e.RED_TO_MOVE)
    before, bells = fill_column(session), session.trace.update().bells
    session.press("1")  # the column is full
    if session.window_manager == "mutter":
        # The game, or Qt for it, asks mutter to ring its own bell, and mutter plays it.
        wait_until(lambda: session.trace.update().bells > bells, "a bell request")
        heard = bell_heard(session, before, "mutter's bell")
        sent = session.trace.update().bells - bells
        log(f"the full column: {sent} bell request sent; {heard}")
        if sent != 1:
            raise Failure(f"{sent} bell requests sent to mutter, not 1")
    else:
        # KWin 5.27 has no bell for its clients, and with Qt 6.8 nothing asks KWin 6.3 for its
        # standard one: the game plays the sound theme's.
        stream = wait_until(lambda: session.sound.stream_of(session.game.pid),
                            "the game's bell on the desktop's sound server")
        heard = bell_heard(session, before, "the game's bell")
        log(f"the full column: the game plays {stream} on the sound server; {heard}")
        if stream.get("event.id") != "bell-window-system":
            raise Failure(f"the game played {stream}, not the sound theme's bell")
    session.press("alt+F4")
    session.expect_exit_status_0()
    if session.trace.update().close_requests != 1:
        raise Failure(f"{session.trace.close_requests} close requests reached the game")

    session.launch()
    session.focused_window(SPLASH_TITLE)
    e2e.close_splash(session, lambda: session.trace.update().shown(e2e.OPPONENT),
                     session.launched, "the game's launch")


def scenario_gnome_session(session):
    """What a GNOME player sees in GNOME's Wayland session, with no platform named: the game on
    XWayland, which GNOME Shell ties to the desktop entry; the splash centred, with the keyboard
    focus and in none of Alt+Tab, the overview and the dash; the question and the board in all
    three; mutter's bell for a full column, heard; Alt+F4 ends the game with status 0."""
    entry = os.path.basename(session.desktop_entry)
    session.launch()

    def expect_view(title, listed):
        view = next(v for v in session.shell.windows(session.game.pid) if v["title"] == title)
        if not view["description"].startswith("0x"):
            raise Failure(f'"{title}" is no X11 window: the game did not go through XWayland')
        expect_listing(view, f'"{title}"', listed, entry)
        return view

    session.focused_window(SPLASH_TITLE)
    x, y, width, height = expect_view(SPLASH_TITLE, listed=False)["frame"]
    centre = (x + width // 2, y + height // 2)
    if any(abs(c - s // 2) > 2 for c, s in zip(centre, SHELL_SCREEN)):
        raise Failure(f"the splash is not centred: its centre is at {centre}")
    session.press("a")
    session.focused_window(e2e.OPPONENT)
    expect_view(e2e.OPPONENT, listed=True)
    session.press("Escape")
    session.focused_window(e2e.RED_TO_MOVE)
    expect_view(e2e.RED_TO_MOVE, listed=True)
    before = fill_column(session)
    session.press("1")  # the column is full: the X bell, which mutter rings
    heard = bell_heard(session, before, "mutter's bell")
    log(f"the full column: {heard}")
    session.press("alt+F4")
    session.expect_exit_status_0()


# --- Every compositor ------------------------------------------------------------------------

# How many times start_and_close starts the game and closes it, the splash and the board window
# in turn.
START_AND_CLOSE_TIMES = 30


def scenario_start_and_close(session):
    """The game started and closed many times in one session by the compositor's close request
    (Alt+F4), in turn on the splash and on the board window after the question: each time it
    ends with status 0, and one that hangs as it ends fails with where its threads wait. The game
    shares a processor with a busy loop: on a loaded machine Qt's Wayland plugin hung now and
    then at the end (workarounds/WaylandExit.h), and beside the loop it did so every few exits."""
    session.share_one_processor()
    for number in range(1, START_AND_CLOSE_TIMES + 1):
        try:
            start_and_close(session, at_board=number % 2 == 0)
        except Failure as failure:
            raise Failure(f"start {number} of {START_AND_CLOSE_TIMES}: {failure}") from None


def start_and_close(session, at_board):
    session.launch()
    session.focused_window(SPLASH_TITLE)
    if at_board:
        session.press("a")
    else:
        session.press("alt+F4")
        # The splash's timer may have handed over first: Alt+F4 then closed the splash or the
        # question, and the game goes on.
        wait_until(lambda: session.game.poll() is not None or session.shown(e2e.OPPONENT)
                   or session.shown(e2e.RED_TO_MOVE), "the game to end")
        if session.game.poll() is None:
            seconds = time.monotonic() - session.launched
            if seconds < e2e.SPLASH_TIMER_SECONDS:
                raise Failure(f"the game went on {seconds:.2f} s after its launch: the splash "
                              "handed over instead of ending the program")
            log("the splash's timer handed over before Alt+F4 reached the splash: the board "
                "window is closed instead")
    if session.game.poll() is None:
        if not session.shown(e2e.RED_TO_MOVE):
            session.focused_window(e2e.OPPONENT)
            session.press("Escape")
        session.focused_window(e2e.RED_TO_MOVE)
        session.press("alt+F4")
    session.expect_exit_status_0()


SCENARIOS = {**e2e.SCENARIOS, **e2e.scenarios_in(globals())}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scale", type=float, default=1.0)
    parser.add_argument("--compositor", choices=("sway", "mutter", "kwin", "gnome-shell"),
                        default="sway")
    parser.add_argument("person", help="tobrella-wayland-person, or '' when it was not built")
    parser.add_argument("game")
    parser.add_argument("desktop_file")
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()
    scale = int(args.scale) if args.scale.is_integer() else args.scale
    if args.compositor != "sway":
        return e2e.run(SCENARIOS, lambda: DesktopSession(args.game, args.person, args.compositor,
                                                         args.desktop_file),
                       args.scenario)
    return e2e.run(SCENARIOS,
                   lambda: SwaySession(args.game, args.person, scale, args.desktop_file),
                   args.scenario)


if __name__ == "__main__":
    sys.exit(main())
