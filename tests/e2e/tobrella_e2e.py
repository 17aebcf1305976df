#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end scenarios: the real game on a desktop of its own, driven as a person would.

Usage: tobrella_e2e.py PATH_TO_TOBRELLA WINDOW_MANAGER SCENARIO [DESKTOP_ENTRY]

The desktop entry, when given, is installed for the session's user, starting the game under
test, as a package installs it for everyone.

Each run starts a fresh desktop session: an X server (Xvfb), a session bus (dbus-daemon) and a
window manager, and then a fresh game inside them. Input is a person's only: keys and clicks
through the XTEST extension (xdotool), keys going to whichever window the window manager has
given the focus; nothing here focuses or activates a window. Window titles come from the X
server and the board is read from the pixel colours at the cell centres of a screenshot
(ImageMagick `import`). Every wait polls a condition with a deadline, so a slow machine only
makes the run slower, and every process started here is killed on the way out, whatever
happened. A scenario runs again, on a fresh desktop, only after a fault of the desktop itself
or a run too slow to tell a person's input to the splash from its timer, and prints each rerun
with its cause (tests/support/reruns.py).

Exit status: 0 passed, 1 failed, 77 skipped (CTest's SKIP_RETURN_CODE).
"""

import collections
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from catalogue import ENGLISH, IN_GERMAN_ENVIRONMENT, TITLE, Texts  # noqa: E402
from harness import (INSTALL_HINT, TOOL_TIMEOUT_SECONDS, Failure, Processes,  # noqa: E402
                     exit_status, expect_ended_well, log, run_tool, wait_until,
                     window_manager_manages)
from reruns import EnvironmentFault, run_with_reruns  # noqa: E402

COLUMNS = 8
ROWS = 8

RED_TO_MOVE = ENGLISH("red to move")
YELLOW_TO_MOVE = ENGLISH("yellow to move")
OPPONENT = ENGLISH("opponent")
GAME_OVER = ENGLISH("game over")
MESSAGE = TITLE  # the winner and draw messages carry the application's title

# A player's language: the environment that chooses it, what the game then says, and the keys
# that answer a question's Yes and No. In German those are the letters of its buttons, "j" for
# Ja and "n" for Nein: a question box takes a button's letter only when the button has it.
Language = collections.namedtuple("Language", "environment texts yes no")
IN_ENGLISH = Language({}, ENGLISH, "Return", "Escape")
IN_GERMAN = Language(IN_GERMAN_ENVIRONMENT, Texts("de"), "j", "n")

BACKGROUND = (0, 0, 192)
CURSOR_RING = (0, 255, 255)
HIDDEN = "-"  # a cell under a message box
DISC_COLOURS = {
    (255, 255, 255): ".",
    (255, 0, 0): "R",
    (255, 255, 0): "Y",
}

# How each window manager is started: without a session manager, and without compositing where
# it can do without. mutter always composites (in software on Xvfb); KWin is asked not to, as
# KWIN_COMPOSE=N does. GNOME Shell is mutter with GNOME's own shell (gnome_shell.py).
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
    "metacity": ["metacity", "--no-composite", "--sm-disable"],
    "mutter": ["mutter", "--x11", "--replace", "--sm-disable"],
    "kwin_x11": ["env", "KWIN_COMPOSE=N", "kwin_x11", "--replace"],
    "gnome-shell": ["--x11", "--replace", "--sm-disable"],
}

SCREEN_SIZE = (3200, 3200)
# mutter and GNOME Shell draw every frame in software on Xvfb, at a cost that grows with the
# screen: a common screen's size is room enough for the start-up scenarios.
SMALLER_SCREENS = {"mutter": (1920, 1080), "gnome-shell": (1920, 1080)}

# The splash window the program may show first: about 492 x 219 pixels inside a border of its own
# and nothing of the window manager's.
SPLASH_CLIENT_SIZE = (492, 219)
SPLASH_SIZE_SLACK = 80
SPLASH_BORDER_WIDTHS = range(1, 4)
# How much darker than the window its outer edge is, so that it shows against a grey desktop.
EDGE_CONTRAST = 150
# How far a window manager's frame may put a window from where it was asked to go.
WINDOW_MANAGER_FRAME = 40
# The splash's timer hands over two seconds after the splash loads.
SPLASH_TIMER_SECONDS = 2.0
# A person looks at a board that has just come up, or come back from behind a box, before
# clicking into it. mutter 48 (Debian 13) relies on that under X11: for about a fifth of a second
# after it has focused a new Qt 6.8 window, a click there is lost: the window gets the press from
# the pointer device alone, which Qt passes over, and not from the core pointer (seen with a bare
# Qt window too; not with xev's, nor under mutter 43 or the other window managers here).
GLANCE_SECONDS = 0.5


# The instance name of the window that shows when the window manager is ready for the game.
FOCUS_PROBE = "tobrella-e2e-focus-probe"
FOCUS_PROBE_SECONDS = 2.0


# --- Boards written as columns played from an empty board, e.g. "0101010" -------------------


def drop(board, column, disc):
    """The board with one more disc in the column (the same board when the column is full)."""
    rows = [list(row) for row in board]
    empty = [r for r in range(ROWS) if rows[r][column] == "."]
    if empty:
        rows[max(empty)][column] = disc
    return ["".join(row) for row in rows]


def board_after(moves):
    """Rows from the top as strings of '.', 'R', 'Y'. Red opens and the players alternate; a
    full column is refused and the same player moves again."""
    board = ["." * COLUMNS] * ROWS
    player = "R"
    for move in moves:
        after = drop(board, int(move), player)
        if after != board:
            board, player = after, ("Y" if player == "R" else "R")
    return board


EMPTY_BOARD = board_after("")


def has_line(board):
    for y in range(ROWS):
        for x in range(COLUMNS):
            owner = board[y][x]
            if owner == ".":
                continue
            for dx, dy in ((1, 0), (0, 1), (1, 1), (1, -1)):
                cells = [(x + i * dx, y + i * dy) for i in range(4)]
                if all(0 <= cx < COLUMNS and 0 <= cy < ROWS and board[cy][cx] == owner
                       for cx, cy in cells):
                    return True
    return False


def show(board):
    return "\n    " + "\n    ".join(board)


# --- Screenshots ------------------------------------------------------------------------


class Image:
    """Pixels of a screenshot; scale is how many of them make one pixel of the screen's layout
    (2 on a screen scaled by 2)."""

    def __init__(self, width, height, pixels, scale=1.0):
        self.width = width
        self.height = height
        self.pixels = pixels
        self.scale = scale

    def rgb(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    @staticmethod
    def from_ppm(data, scale=1.0):
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        if not match or int(match.group(3)) != 255:
            raise Failure("the screenshot is not an 8-bit PPM image")
        width, height = int(match.group(1)), int(match.group(2))
        pixels = data[match.end():match.end() + 3 * width * height]
        if len(pixels) != 3 * width * height:
            raise Failure("truncated screenshot")
        return Image(width, height, pixels, scale)


# --- The session: X server, game process, and the person at the keyboard ------------------


class Session:
    """The game on a desktop of its own: Xvfb, a session bus and a window manager. Coordinates
    are the screen's pixels. The Wayland session (tobrella_e2e_wayland.py) replaces the window
    system's half of this class: starting the desktop, listing windows, focus, screenshots,
    input, moving and resizing windows."""

    def __init__(self, game_path, window_manager, desktop_entry=None):
        self.game_path = game_path
        self.window_manager = window_manager
        self.desktop_entry = desktop_entry
        self.screen_size = SMALLER_SCREENS.get(window_manager, SCREEN_SIZE)
        self.processes = Processes()
        self.desktop_log = None  # what the window manager writes, when it is kept
        self.wm = None
        self.shell = None  # GNOME Shell, when it is the window manager
        self.game = None
        self.moves = ""  # the columns played in the current game
        self.language = IN_ENGLISH  # the game's, chosen at its launch
        self.launched = None
        # The last moment the game had no window yet. The splash's timer starts when the splash
        # loads, after its window was created, so it cannot tick sooner than its interval after
        # this: a much closer bound than the launch when start-up is slow (sanitizers, load).
        self.windowless = None
        # Run in the game's process before the game starts (a processor to run on), or nothing.
        self.game_preexec = None
        self.runtime_dir = tempfile.TemporaryDirectory(prefix="tobrella-e2e-")
        self.env = desktop_environment(self.runtime_dir.name)
        if desktop_entry:
            self.install_desktop_entry()

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.__exit__(*sys.exc_info())
            raise
        return self

    def __exit__(self, exc_type, *_exc):
        if exc_type is not None:
            log_where_the_game_waits(self.game)
        self.processes.stop_all()
        if exc_type is not None and self.desktop_log and os.path.exists(self.desktop_log):
            with open(self.desktop_log, errors="replace") as desktop_log:
                tail = desktop_log.read().splitlines()[-15:]
            log(f"{self.window_manager}'s log ends:\n    " + "\n    ".join(tail))
        self.runtime_dir.cleanup()
        return False

    def start(self):
        self.env["DISPLAY"] = self.processes.xvfb(*self.screen_size)
        self.start_session_bus()
        self.start_window_manager()

    def install_desktop_entry(self):
        """The entry in the user's applications folder, starting this game: a desktop lists no
        entry whose program does not exist."""
        with open(self.desktop_entry) as entry:
            lines = entry.read().splitlines()
        game = os.path.abspath(self.game_path)
        lines = [f"Exec={game}" if line.startswith("Exec=") else line for line in lines]
        folder = os.path.join(self.env["XDG_DATA_HOME"], "applications")
        os.makedirs(folder)
        with open(os.path.join(folder, os.path.basename(self.desktop_entry)), "w") as entry:
            entry.write("\n".join(lines) + "\n")

    def start_session_bus(self):
        """A session bus of this desktop's own, as a login session has: the game and the window
        manager talk to it, never to a bus the machine may or may not have."""
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.processes.bus("--session", self.env)
        log(f"session bus at {self.env['DBUS_SESSION_BUS_ADDRESS']}")

    def start_window_manager(self):
        command = WINDOW_MANAGERS[self.window_manager]
        if self.window_manager == "gnome-shell":
            import gnome_shell

            self.shell = gnome_shell.GnomeShell(self.env, command, self.processes)
            self.wm = self.shell.start()
        else:
            if self.window_manager == "kwin_x11":
                self.start_kwin_shortcuts()
            self.wm = self.processes.start(command, env=self.env)
        wait_until(lambda: window_manager_manages(self.env),
                   f"{self.window_manager} to manage the screen", process=self.wm)
        self.wait_for_new_windows_to_get_focus()
        log(f"{self.window_manager} manages the screen")

    def start_kwin_shortcuts(self):
        """The daemon KWin takes Alt+F4 and its other shortcuts from, started before KWin as
        Plasma 6 starts it: without it KWin 6.3 on X11 (Debian 13) closes no window on Alt+F4.
        For KWin 5.27 (Debian 12) the session bus starts kglobalaccel5 when KWin asks for it."""
        daemon = next(iter(glob.glob("/usr/lib/*/libexec/kglobalacceld")), None)
        if daemon is None:
            if not os.path.exists("/usr/share/dbus-1/services/org.kde.kglobalaccel.service"):
                raise Failure(f"kglobalacceld is not installed ({INSTALL_HINT})")
            return
        shortcuts = self.processes.start([daemon], env=self.env)
        owned = ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                 "string:org.kde.kglobalaccel"]
        wait_until(lambda: b"boolean true" in self.tool(*owned),
                   "kglobalacceld on the session bus", process=shortcuts)

    def wait_for_new_windows_to_get_focus(self):
        """A window manager announces itself before it is ready to focus new windows: xfwm4 on a
        busy machine leaves the first windows it maps in its first second or so without the
        focus. A player's desktop is up before the game starts, so probe windows are shown, one
        after another, until the window manager focuses one; then the game may start."""

        def probes():
            return self.search("--classname", f"^{FOCUS_PROBE}$")

        def probe_focused():
            probe = self.processes.start(["xmessage", "-name", FOCUS_PROBE, "probe"],
                                         env=self.env)
            try:
                wait_until(lambda: self.focused() in probes(), "a probe window's focus",
                           timeout=FOCUS_PROBE_SECONDS)
                return True
            except Failure:
                return False
            finally:
                self.processes.stop(probe)
                wait_until(lambda: not probes(), "the probe window to close")

        wait_until(probe_focused, f"{self.window_manager} to focus a new window")

    # Tools.

    def tool(self, *args, check=True):
        return run_tool(args, self.env, check)

    def whole_walk(self, *command):
        """What a tool that walks the window tree prints, from a walk that went through. A window
        destroyed while the tool walks the tree ends the walk with an X error, and xdotool's
        search then prints nothing, as when nothing matches; the tree is walked again."""

        def walk():
            result = subprocess.run(command, env=self.env, capture_output=True,
                                    timeout=TOOL_TIMEOUT_SECONDS)
            return None if result.stderr else result

        return wait_until(walk, "a whole walk of the window tree").stdout

    def search(self, *criteria):
        """The windows xdotool's search finds."""
        return {int(window) for window in self.whole_walk("xdotool", "search", *criteria).split()}

    def windows(self):
        """The game's mapped top-level windows: {id: (title, x, y, width, height)}."""
        ids = self.search("--onlyvisible", "--classname", "^tobrella$")
        if not ids:
            return {}
        # The whole tree: a window manager puts each window inside a frame of its own.
        tree = self.whole_walk("xwininfo", "-root", "-tree").decode(errors="replace")
        result = {}
        # Size, position in the parent, then the absolute position.
        pattern = re.compile(r'^\s*(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)):.*?'
                             r"(\d+)x(\d+)[+-]+\d+[+-]+\d+\s+\+(-?\d+)\+(-?\d+)")
        for line in tree.splitlines():
            match = pattern.match(line)
            if match and int(match.group(1), 16) in ids:
                width, height, x, y = (int(match.group(i)) for i in range(3, 7))
                result[int(match.group(1), 16)] = (match.group(2) or "", x, y, width, height)
        return result

    def window_titled(self, title):
        for window, (name, *_rest) in self.windows().items():
            if name == title:
                return window
        return None

    def title_of(self, window):
        return self.tool("xdotool", "getwindowname", str(window)).decode().rstrip("\n")

    def geometry(self, window):
        """Absolute (x, y, width, height) of a window."""
        info = self.tool("xwininfo", "-id", str(window)).decode()

        def field(name):
            return int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))

        return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                field("Height"))

    def focused(self):
        """The window with the keyboard focus, as the X server says."""
        found = self.tool("xdotool", "getwindowfocus", check=False).split()
        return int(found[0]) if found and found[0].isdigit() else None

    def expect_focus(self, window, what):
        """Waits for the window manager to give the window the keyboard focus, as a person waits
        for a new window to come up before typing into it."""
        wait_until(lambda: self.focused() == window,
                   f"{self.window_manager} to give {what} the keyboard focus")

    def is_frameless(self, window):
        props = self.tool("xprop", "-id", str(window), "_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE",
                          check=False).decode()
        number = r"(0x[0-9a-f]+|\d+)"
        motif = re.search(rf"_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = {number}, {number}, {number}",
                          props)
        no_decorations = bool(motif) and (int(motif.group(1), 0) & 2) and \
            int(motif.group(3), 0) == 0
        return bool(no_decorations) or "_NET_WM_WINDOW_TYPE_SPLASH" in props

    def screenshot(self, window):
        return Image.from_ppm(self.tool("import", "-window", str(window), "-depth", "8", "ppm:-"))

    def frame(self, window):
        """(x, y, width, height) of what the window manager shows of the window: its frame
        around the window, or the window itself when it has not framed it."""
        return self.geometry(self.top_level(window))

    def shell_view(self, window):
        """What GNOME Shell says of the window (GnomeShell.windows)."""
        for view in self.shell.windows(self.game.pid):
            if int(view["description"].split()[0], 16) == window:
                return view
        raise Failure(f"GNOME Shell knows no window {window:#x}")

    def expect_no_task_bar_button(self, window):
        states = self.tool("xprop", "-id", str(window), "_NET_WM_STATE",
                           "_NET_WM_WINDOW_TYPE").decode()
        if ("_NET_WM_STATE_SKIP_TASKBAR" not in states
                and "_NET_WM_WINDOW_TYPE_SPLASH" not in states):
            raise Failure(f"the window would have a task-bar button: {states.strip()}")

    def has_no_window(self):
        """True while the game has created no window at all, shown or not."""
        return not self.search("--classname", "^tobrella$")

    def top_level(self, window):
        """The window's ancestor just below the root: the window manager's frame around it, or
        the window itself when the window manager has not framed it."""
        while True:
            tree = self.tool("xwininfo", "-tree", "-id", str(window)).decode()
            root = int(re.search(r"Root window id: (0x[0-9a-f]+)", tree).group(1), 16)
            parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", tree).group(1), 16)
            if parent == root:
                return window
            window = parent

    # The person.

    def click(self, x, y, button=1):
        # A press and a release, as xdotool's "click" sends them, without the 100 ms it then waits.
        self.tool("xdotool", "mousemove", str(x), str(y), "mousedown", str(button), "mouseup",
                  str(button))

    def press(self, key):
        """Types a key into whichever window has the focus."""
        self.tool("xdotool", "key", "--clearmodifiers", key)

    def hold(self, key, seconds):
        """Holds a key down for a while, with the key repeat a person may have chosen: the first
        repeat after 250 ms, then 30 a second (the desktop may have its own settings)."""
        self.tool("xset", "r", "rate", "250", "30")
        self.tool("xdotool", "keydown", key, "sleep", str(seconds), "keyup", key)

    def message_box(self, title):
        """Waits for the message box with this title and moves it to a corner of the screen clear
        of the game's other windows, so that the board behind it can be read."""
        box = wait_until(lambda: self.window_titled(title), f'the "{title}" box')
        _x, _y, width, height = self.geometry(box)
        margin = WINDOW_MANAGER_FRAME
        others = [(x, y, w, h) for window, (_n, x, y, w, h) in self.windows().items()
                  if window != box]

        def clear(corner):
            left, top = corner
            return all(left + width + margin <= x or x + w <= left - margin or
                       top + height + margin <= y or y + h <= top - margin
                       for x, y, w, h in others)

        screen_width, screen_height = self.screen_size
        right, bottom = screen_width - width - margin, screen_height - height - margin
        corners = [(margin, margin), (right, margin), (margin, bottom), (right, bottom)]
        aside = next((corner for corner in corners if clear(corner)), None)
        if aside is None:
            raise Failure(f'no room on the screen for the "{title}" box beside the game')
        self.tool("xdotool", "windowmove", str(box), str(aside[0]), str(aside[1]))

        def moved():
            # The window manager may keep its frame's corner, not the box's, where it was asked.
            x, y, _w, _h = self.geometry(box)
            return 0 <= x - aside[0] <= margin and 0 <= y - aside[1] <= margin

        wait_until(moved, f'the "{title}" box to move')
        return box

    def others_on_screen(self, window):
        """(x, y, width, height) of each of the game's other windows, as windows() has them."""
        return [rect for other, (_name, *rect) in self.windows().items() if other != window]

    def resize(self, window, width, height):
        """Resizes the window as a window manager would; returns the size it got."""
        self.tool("xdotool", "windowsize", str(window), str(width), str(height))
        wait_until(lambda: self.geometry(window)[2:] == (width, height), "the new window size")
        return width, height

    def answer(self, title, key):
        """Waits for the message box with this title and answers it from the keyboard."""
        box = self.message_box(title)
        self.expect_focus(box, f'the "{title}" box')
        log(f'"{title}" box: {key}')
        self.press(key)
        wait_until(lambda: box not in self.windows(), f'the "{title}" box to close')

    # The game.

    def say(self, name):
        """What the game says, in its language."""
        return self.language.texts(name)

    def launch(self, arguments=(), language=IN_ENGLISH):
        """Starts the game with these arguments, in the language whose variables it adds to the
        environment; the tools keep the session's own."""
        self.launched = self.windowless = time.monotonic()
        self.language = language
        self.game_stderr = tempfile.TemporaryFile()
        self.game = self.processes.start([self.game_path, *arguments],
                                         env={**self.env, **language.environment},
                                         stdout=None, stderr=self.game_stderr,
                                         preexec_fn=self.game_preexec)
        log(f"started {self.game_path} {' '.join(arguments)} (pid {self.game.pid})")

    def first_window(self):
        """Waits for the splash or the opponent question, whichever the program shows first:
        ('splash', id) or ('opponent', id)."""

        def seen():
            self.expect_running()
            now = time.monotonic()
            if self.has_no_window():
                self.windowless = now
            for window, (name, _x, _y, width, height) in self.windows().items():
                if name == self.say("opponent"):
                    return ("opponent", window)
                if looks_like_splash(width, height) and self.is_frameless(window):
                    return ("splash", window)
            return None

        return wait_until(seen, "the splash window or the opponent question")

    def start_game(self, computer, arguments=(), language=IN_ENGLISH):
        """Launches the game and answers the opponent question; returns the board window."""
        self.launch(arguments, language)
        kind, window = self.first_window()
        if kind == "splash":
            log("splash shown: a key hands over")
            self.expect_focus(window, "the splash")
            self.press("space")
        self.answer(self.say("opponent"), language.yes if computer else language.no)
        board = self.board_window()
        self.expect_new_game(board)
        return board

    def expect_new_game(self, board):
        self.expect_caption(board, self.say("red to move"))
        self.expect_board(board, EMPTY_BOARD)
        self.moves = ""
        time.sleep(GLANCE_SECONDS)

    def board_window(self):
        captions = (self.say("red to move"), self.say("yellow to move"))

        # xwininfo escapes a caption's umlauts: each title is read back through xdotool, which
        # fails on a window that went meanwhile (the splash).
        def find():
            return next((window for window in self.windows() if self.title_of(window) in captions),
                        None)

        return wait_until(find, "the board window", transient=(Failure,))

    def game_errors(self):
        """What the game has written to its standard error so far."""
        self.game_stderr.seek(0)
        return self.game_stderr.read().decode(errors="replace")

    def expect_running(self):
        if self.game.poll() is not None:
            raise Failure(f"the game ended early with status {self.game.returncode}; "
                          f"its standard error:\n{self.game_errors()}")

    def expect_exit_status_0(self):
        wait_until(lambda: self.game.poll() is not None, "the game to end")
        expect_ended_well(self.game, self.game_errors())
        log("the game ended with status 0")

    def expect_caption(self, window, caption):
        wait_until(lambda: self.title_of(window) == caption, f'the caption "{caption}"')

    # Reading the board.

    def board_image(self, window):
        """A screenshot of the board window and its client area (top, width, height):
        everything below the menu bar, found as the first row of background at the left edge.
        Waits for one in which the board reaches the window's right and bottom edges (in the
        corners a message box cannot cover): while a window changes size, what is on the screen
        may still have the old size."""

        def taken():
            image = self.screenshot(window)
            top = next((y for y in range(image.height) if image.rgb(1, y) == BACKGROUND), None)
            if (top is None or image.rgb(image.width - 2, top + 1) != BACKGROUND
                    or image.rgb(1, image.height - 2) != BACKGROUND):
                return None
            return image, (top, image.width, image.height - top)

        return wait_until(taken, "the board filling its window")

    def cell_centre(self, client, column, row):
        top, width, height = client
        return ((2 * column + 1) * width // (2 * COLUMNS),
                top + (2 * row + 1) * height // (2 * ROWS))

    def read_board(self, window):
        """The board as '.', 'R', 'Y' (and '?' for any other colour), with HIDDEN for a cell
        that another of the game's windows, a message box, covers on the screen."""
        image, client = self.board_image(window)
        left, top, _w, _h = self.geometry(window)
        others = self.others_on_screen(window)
        board = []
        for row in range(ROWS):
            line = ""
            for column in range(COLUMNS):
                x, y = self.cell_centre(client, column, row)
                on_screen = (left + x / image.scale, top + y / image.scale)
                if any(covers(rect, on_screen) for rect in others):
                    line += HIDDEN
                else:
                    line += DISC_COLOURS.get(image.rgb(x, y), "?")
            board.append(line)
        return board, image, client

    def expect_board(self, window, expected, what=None):
        seen = {"board": []}

        def matches():
            seen["board"] = self.read_board(window)[0]
            return all(cell in (want, HIDDEN)
                       for line, wanted in zip(seen["board"], expected)
                       for cell, want in zip(line, wanted))

        try:
            wait_until(matches, what or "the board")
        except Failure as failure:
            raise Failure(f"{failure}; expected{show(expected)}\n  seen{show(seen['board'])}")

    def wait_for_board(self, window, condition, what):
        """The board as soon as condition(board) holds."""

        def board_if_ready():
            board = self.read_board(window)[0]
            return board if condition(board) else None

        return wait_until(board_if_ready, what)

    def click_column(self, window, column, row=0, button=1, shot=None):
        """Clicks a cell, found on `shot` (a board_image of the window) or a new screenshot."""
        image, client = shot or self.board_image(window)
        x, y = self.cell_centre(client, column, row)
        left, top, _w, _h = self.geometry(window)
        self.click(left + int(x / image.scale), top + int(y / image.scale), button)

    def play(self, window, moves, buttons=(1,)):
        """Clicks the columns in turn, each time waiting for the turn to pass, as two people
        sharing the mouse would. Returns the board the game's moves so far give."""
        shot = self.board_image(window)  # the cells stay where they are while the game goes on
        for index, move in enumerate(moves):
            red, yellow = self.say("red to move"), self.say("yellow to move")
            after = yellow if self.title_of(window) == red else red
            self.click_column(window, int(move), row=index % ROWS,
                              button=buttons[index % len(buttons)], shot=shot)
            self.expect_caption(window, after)
            self.moves += move
        board = board_after(self.moves)
        self.expect_board(window, board)
        return board

    def cursor_column(self, window):
        """The column the keyboard's cursor ring is in, or None while it is hidden."""
        image, (top, width, _height) = self.board_image(window)
        xs = [x for y in range(top, image.height, 2) for x in range(0, image.width, 2)
              if image.rgb(x, y) == CURSOR_RING]
        return int(sum(xs) / len(xs) * COLUMNS // width) if xs else None

    def menu_item(self, window, which):
        """Clicks the first ("New game") or last ("Exit") item of the menu bar, found by the
        text pixels above the board."""
        image, (top, _w, _h) = self.board_image(window)
        text_columns = [x for x in range(image.width) for y in range(top)
                        if sum(image.rgb(x, y)) < 200]
        if not text_columns:
            raise Failure("no menu bar text above the board")
        x = min(text_columns) + 4 if which == "first" else max(text_columns) - 4
        left, win_top, _w, _h = self.geometry(window)
        log(f"menu bar: clicking the {which} item at x={x}")
        self.click(left + int(x / image.scale), win_top + int(top / (2 * image.scale)))


def covers(rect, point):
    x, y, width, height = rect
    return x <= point[0] < x + width and y <= point[1] < y + height


def looks_like_splash(width, height):
    return (abs(width - SPLASH_CLIENT_SIZE[0]) <= SPLASH_SIZE_SLACK
            and abs(height - SPLASH_CLIENT_SIZE[1]) <= SPLASH_SIZE_SLACK)


def desktop_environment(runtime_dir):
    """The environment of a fresh desktop session: this process's, less what would tie the
    programs to the desktop or the bus this process happens to run in, with settings and
    caches in a directory of their own."""
    env = dict(os.environ)
    for variable in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                     "AT_SPI_BUS_ADDRESS", "SESSION_MANAGER", "XDG_SESSION_TYPE",
                     "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "QT_SCALE_FACTOR",
                     "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                     "QT_STYLE_OVERRIDE"):
        env.pop(variable, None)
    # A sound server only where the session starts one: the game's sounds never start one.
    env.update(QT_QPA_PLATFORM="xcb", QT_ENABLE_HIGHDPI_SCALING="0", XDG_RUNTIME_DIR=runtime_dir,
               PULSE_SERVER=f"unix:{os.path.join(runtime_dir, 'pulse', 'native')}")
    for variable, folder in (("XDG_CONFIG_HOME", "config"), ("XDG_CACHE_HOME", "cache"),
                             ("XDG_DATA_HOME", "data")):
        env[variable] = os.path.join(runtime_dir, folder)
        os.mkdir(env[variable])
    return env


def log_where_the_game_waits(game):
    """The stacks of a game that a failed scenario leaves running, from gdb, so that a game that
    hangs says where."""
    if game is None or game.poll() is not None:
        return
    if shutil.which("gdb") is None:
        log("the game is still running (gdb is missing, which would show where it waits)")
        return
    gdb = ["gdb", "-p", str(game.pid), "-batch", "-ex", "thread apply all bt 30"]
    stacks = run_tool(gdb, check=False).decode(errors="replace")
    log("the game is still running; its threads wait in:\n" + stacks)


# --- Scenarios ----------------------------------------------------------------------------

# Long enough for a dozen repeats of the key.
HOLD_SECONDS = 0.6

# Red fills column 0 from the bottom while yellow stacks in column 1: red wins vertically.
RED_WINS = "0101010"


def win_then(session, new_game, language=IN_ENGLISH):
    """Red wins a game between two people, in this language; the game-over question is
    answered Yes (new_game) or No."""
    board = session.start_game(computer=False, language=language)
    session.play(board, RED_WINS[:-1])
    session.click_column(board, int(RED_WINS[-1]))
    session.message_box(MESSAGE)
    # The message names the winner before the turn passes.
    if session.title_of(board) != session.say("red to move"):
        raise Failure("the caption changed before the winner message was answered")
    session.expect_board(board, board_after(RED_WINS), "the winning line on the board")
    session.answer(MESSAGE, "Return")
    game_over = session.say("game over")
    session.message_box(game_over)
    session.expect_board(board, board_after(RED_WINS), "the board behind the question")
    if not new_game:
        session.answer(game_over, language.no)
        session.expect_exit_status_0()
        return
    session.answer(game_over, language.yes)
    new_game_between_two(session, board, "3")


def new_game_between_two(session, board, moves):
    """The board clears behind the opponent question; answered No, player 1 opens a new game
    between two people, and these moves are played in it."""
    opponent = session.say("opponent")
    session.message_box(opponent)
    session.expect_board(board, EMPTY_BOARD, "the board cleared behind the opponent question")
    session.answer(opponent, session.language.no)
    session.expect_new_game(board)
    session.play(board, moves)


def scenario_win_then_new_game(session):
    win_then(session, new_game=True)


def scenario_win_then_quit(session):
    win_then(session, new_game=False)


def scenario_computer_opponent(session):
    board = session.start_game(computer=True)
    position = EMPTY_BOARD
    # Three replies cannot make four yellow discs, and three red ones cannot win either.
    for column, button in ((2, 1), (3, 3), (2, 1)):
        session.click_column(board, column, button=button)
        with_red = drop(position, column, "R")
        yellow = "".join(position).count("Y")
        cells = session.wait_for_board(board, lambda cells: "".join(cells).count("Y") > yellow,
                                       f"the computer's reply to column {column}")
        session.expect_caption(board, RED_TO_MOVE)
        replies = [c for c in range(COLUMNS) if drop(with_red, c, "Y") == cells]
        if len(replies) != 1:
            raise Failure(f"not one red disc in column {column} and one yellow reply:"
                          f"{show(position)}\n  became{show(cells)}")
        position = cells


def scenario_full_column(session):
    board = session.start_game(computer=False)
    position = session.play(board, "0" * ROWS)
    # The refused disc leaves everything as it was, so the next disc is still red.
    session.click_column(board, 0, row=3)
    session.click_column(board, 1)
    cells = session.wait_for_board(board, lambda cells: cells[ROWS - 1][1] != ".",
                                   "a disc in column 1")
    expected = drop(position, 1, "R")
    if cells != expected:
        raise Failure(f"a full column passed the turn: expected{show(expected)}\n  "
                      f"seen{show(cells)}")
    session.expect_caption(board, YELLOW_TO_MOVE)


# Two people fill the board without ever making four in a row.
DRAW = "2000000001111111122222223333333364444444455555555666666677777777"


def scenario_draw(session):
    final = board_after(DRAW)
    if has_line(final) or "." in "".join(final):
        raise Failure("the draw fixture is not a full board without a line")
    board = session.start_game(computer=False)
    # Every mouse button plays; the caption passing each time shows no message interrupted.
    session.play(board, DRAW[:-1], buttons=(1, 3, 2))
    session.click_column(board, int(DRAW[-1]))
    session.message_box(MESSAGE)
    session.expect_board(board, final, "the full board")
    session.answer(MESSAGE, "Return")
    session.answer(GAME_OVER, "Escape")
    session.expect_exit_status_0()


def scenario_resize(session):
    board = session.start_game(computer=False)
    position = session.play(board, "0123321")
    screen_width, screen_height = session.screen_size
    # On a 3200 x 3200 screen: 1800 x 300, 300 x 1500 and 3000 x 3000.
    for name, (width, height) in (
            ("wide", (screen_width * 9 // 16, max(screen_height * 3 // 32, 300))),
            ("tall", (screen_width * 3 // 32, screen_height * 15 // 32)),
            ("huge", (screen_width - 200, screen_height - 200))):
        log(f"resizing to {width} x {height} ({name})")
        width, height = session.resize(board, width, height)
        session.expect_board(board, position, f"the discs kept in the {name} window")
        # Discs stay circles: in a long thin cell the ends beyond the circle are background.
        _cells, image, client = session.read_board(board)
        top, client_width, client_height = client
        cell_w, cell_h = client_width / COLUMNS, client_height / ROWS
        x, y = session.cell_centre(client, 0, ROWS - 1)
        if cell_w > 2 * cell_h:
            end = (int(x - cell_w / 2 + 3), y)
        elif cell_h > 2 * cell_w:
            end = (x, int(y - cell_h / 2 + 3))
        else:
            continue
        if image.rgb(*end) != BACKGROUND:
            raise Failure(f"the disc fills its {name} cell instead of staying a circle")
    session.play(board, "7")


def scenario_digit_keys(session):
    """The digit keys 1 to 8 drop a disc into columns 1 to 8, as a click there does."""
    board = session.start_game(computer=False)
    for key in "18254":
        after = YELLOW_TO_MOVE if session.title_of(board) == RED_TO_MOVE else RED_TO_MOVE
        session.press(key)
        session.expect_caption(board, after)
        session.moves += str(int(key) - 1)
    session.expect_board(board, board_after(session.moves))


def scenario_close_board_window(session):
    """Alt+F4 on the board window, the window manager's close request: the program ends."""
    board = session.start_game(computer=False)
    session.play(board, "34")
    session.expect_focus(board, "the board window")
    session.press("alt+F4")
    session.expect_exit_status_0()


def scenario_held_key(session):
    """A key held down drops one disc, however often it repeats; a held arrow key walks the
    cursor on, which shows that the keys did repeat."""
    board = session.start_game(computer=False)
    session.hold("3", HOLD_SECONDS)
    wait_until(lambda: session.cursor_column(board) == 2, "the cursor in column 3")
    session.hold("Right", HOLD_SECONDS)

    def walked():
        column = session.cursor_column(board)
        return column if column is not None and column > 3 else None

    column = wait_until(walked, "the cursor walking on while Right is held")
    log(f"held Right walked the cursor to column {column + 1}")
    session.hold("Down", HOLD_SECONDS)
    # The cursor's step back comes after every repeat of Down: the board is read once it shows.
    session.press("Left")
    wait_until(lambda: session.cursor_column(board) == column - 1, "the cursor one column back")
    expected = drop(drop(EMPTY_BOARD, 2, "R"), column, "Y")
    board_seen = session.read_board(board)[0]
    if board_seen != expected:
        raise Failure(f"held keys dropped other discs: expected{show(expected)}\n  "
                      f"seen{show(board_seen)}")
    session.expect_caption(board, RED_TO_MOVE)


def scenario_new_game_menu(session):
    board = session.start_game(computer=False)
    session.play(board, "0123")
    session.menu_item(board, "first")
    new_game_between_two(session, board, "5")


def scenario_exit_menu(session, moves="44", arguments=()):
    board = session.start_game(computer=False, arguments=arguments)
    session.play(board, moves)
    session.menu_item(board, "last")
    session.expect_exit_status_0()


def scenario_qt_options(session):
    # Qt's standard options on the command line go to Qt, and the game starts as without them.
    scenario_exit_menu(session, "34", ("-platform", "xcb", "-style", "fusion"))


def splash_first(session):
    session.launch()
    kind, window = session.first_window()
    if kind != "splash":
        raise Failure("the opponent question came with no splash window before it")
    _name, x, y, width, height = session.windows()[window]
    log(f"splash {width} x {height} at {x}, {y}")
    centre_x, centre_y = x + width // 2, y + height // 2
    screen_width, screen_height = session.screen_size
    if abs(centre_x - screen_width // 2) > 2 or abs(centre_y - screen_height // 2) > 2:
        raise Failure(f"the splash is not centred on the screen (centre {centre_x}, {centre_y})")
    # Nobody clicks it: a new window on a desktop gets the focus from the window manager.
    session.expect_focus(window, "the splash")
    return window


def expect_splash_frame(session, splash):
    """Nothing of the window manager's around the splash (no title bar), and a thin border of
    the splash's own on all four sides around its 492 x 219 client area."""
    client = session.geometry(splash)
    frame = session.frame(splash)
    if frame != client:
        raise Failure(f"{session.window_manager} framed the splash: {frame} around {client}")
    image = session.screenshot(splash)
    # The window's own colour, in its margin left of the frame around its contents.
    background = image.rgb(int(6 * image.scale), image.height // 2)
    # From the middle of each edge inwards, (dx, dy) a step towards the inside.
    edges = {"left": (0, image.height // 2, 1, 0),
             "top": (image.width // 2, 0, 0, 1),
             "right": (image.width - 1, image.height // 2, -1, 0),
             "bottom": (image.width // 2, image.height - 1, 0, -1)}
    widths = {}
    for edge, (x, y, dx, dy) in edges.items():
        if sum(background) - sum(image.rgb(x, y)) < EDGE_CONTRAST:
            raise Failure(f"the splash's {edge} edge is not darker than the window: "
                          f"{image.rgb(x, y)} beside {background}")
        depth = 0
        while image.rgb(x + depth * dx, y + depth * dy) != background and depth < 10:
            depth += 1
        widths[edge] = depth / image.scale  # in the screen's layout pixels
    if len(set(widths.values())) != 1 or widths["left"] not in SPLASH_BORDER_WIDTHS:
        raise Failure(f"no thin border of one width on all four sides: {widths}")
    border = int(widths["left"])
    inside = (round(image.width / image.scale) - 2 * border,
              round(image.height / image.scale) - 2 * border)
    if inside != SPLASH_CLIENT_SIZE:
        raise Failure(f"the client area is {inside[0]} x {inside[1]}, not "
                      f"{SPLASH_CLIENT_SIZE[0]} x {SPLASH_CLIENT_SIZE[1]}")
    log(f"splash: a {border}-pixel border around {inside[0]} x {inside[1]}, no title bar")


def hand_over(session, splash):
    """The opponent question comes while the splash is still up; once it is answered the board
    window shows and the splash goes. Returns the seconds from the last moment the game had no
    window to the question: the timer cannot have handed over in less than its interval."""
    wait_until(lambda: session.window_titled(OPPONENT), "the opponent question")
    asked = time.monotonic() - session.windowless
    log(f"the opponent question came {asked:.2f} s after the game had no window yet")
    if splash not in session.windows():
        raise Failure("the splash closed before the opponent question was answered")
    session.answer(OPPONENT, "Escape")
    board = session.board_window()
    session.expect_new_game(board)
    wait_until(lambda: splash not in session.windows(), "the splash to close")
    return asked


def scenario_shell_view(session):
    """GNOME Shell's own view of the game: the splash is in none of Alt+Tab, the overview and
    the dash, while the board window is in all three; the shell ties every window to the
    desktop entry (one it cannot tie gets an id like "window:2")."""
    if session.shell is None or session.desktop_entry is None:
        raise Failure("the shell's view is read under GNOME Shell, with the desktop entry")
    from gnome_shell import expect_listing

    def expect_view(window, what, listed):
        expect_listing(session.shell_view(window), what, listed,
                       os.path.basename(session.desktop_entry))

    splash = splash_first(session)
    expect_view(splash, "the splash", listed=False)
    session.press("space")
    session.message_box(OPPONENT)
    expect_view(session.window_titled(OPPONENT), "the opponent question", listed=True)
    session.answer(OPPONENT, "Escape")
    board = session.board_window()
    session.expect_new_game(board)
    expect_view(board, "the board window", listed=True)
    session.menu_item(board, "last")
    session.expect_exit_status_0()


def scenario_splash_timer(session):
    splash = splash_first(session)
    shown = time.monotonic()  # after the timer started: the splash starts it as it loads
    expect_splash_frame(session, splash)
    session.expect_no_task_bar_button(splash)
    # Keys that produce no character and a click on the margin outside the frame do nothing,
    # so only the timer hands over: never sooner than its interval.
    session.press("Left")
    session.press("shift")
    x, y, _w, _h = session.geometry(splash)
    session.click(x + 4, y + 3)
    asked = hand_over(session, splash)
    if asked < SPLASH_TIMER_SECONDS:
        raise Failure(f"the splash gave way after {asked:.2f} s, before its timer could")
    # Nor much later; seen that late, a slow timer and a slow machine look alike.
    late = session.windowless + asked - shown
    if late >= 2 * SPLASH_TIMER_SECONDS:
        raise EnvironmentFault(f"the splash gave way {late:.2f} s after it showed, no sooner "
                               "than twice its timer's interval: whether the timer or the "
                               "machine was slow, this run cannot tell")


def expect_sooner_than_the_timer(seconds, what, since):
    """Raises EnvironmentFault unless the hand-over, seen `seconds` after `since` (a moment
    before the splash's timer started), came sooner than the timer's interval: later, the timer
    may have handed over instead of `what`, and the run cannot tell. Such a run is rerun and
    never passes, so a trigger that does nothing fails once the attempts are used up."""
    if seconds >= SPLASH_TIMER_SECONDS:
        raise EnvironmentFault(f"the splash handed over {seconds:.2f} s after {since}, no sooner "
                               f"than its timer could: whether {what} did, this run cannot tell")


def handed_over_by(what, act):
    """A scenario: the splash has a person's input, act(session, splash), as soon as the window
    manager has focused it, and hands over before its timer could."""

    def scenario(session):
        splash = splash_first(session)
        act(session, splash)
        asked = hand_over(session, splash)
        expect_sooner_than_the_timer(asked, what, "the game had no window")

    return scenario


def click_inside(session, splash):
    # Inside the frame, below the tagline and left of the version: no label or picture there.
    x, y, width, height = session.geometry(splash)
    session.click(x + width * 54 // 100, y + height * 85 // 100)


scenario_splash_key = handed_over_by('"a"', lambda session, _splash: session.press("a"))
scenario_splash_shift_tab = handed_over_by("Shift+Tab",
                                           lambda session, _splash: session.press("shift+Tab"))
scenario_splash_click = handed_over_by("the click", click_inside)


def scenario_splash_close(session):
    """Alt+F4, the window manager's close request, before the splash has handed over: the
    program ends, with no question asked."""
    splash_first(session)
    close_splash(session, lambda: session.window_titled(OPPONENT), session.windowless,
                 "the game had no window")


def close_splash(session, asked, since, what):
    """Alt+F4 on the splash: the game ends with status 0. The opponent question (`asked()`)
    fails the run, or reruns it when it came no sooner than the timer's interval after `since`,
    a moment before the timer started."""
    session.press("alt+F4")

    def ended_or_asked():
        if asked():
            return "asked"
        return session.game.poll() is not None and "ended"

    if wait_until(ended_or_asked, "the game to end") == "ended":
        session.expect_exit_status_0()
        return
    seconds = time.monotonic() - since
    if seconds < SPLASH_TIMER_SECONDS:
        raise Failure(f"the opponent question came {seconds:.2f} s after {what}: the splash "
                      "handed over instead of ending the program")
    # SplashTest calls close() itself: only here does a window manager's close request reach
    # the splash, and a run in which the timer overtook it cannot tell whether the game heeds it.
    raise EnvironmentFault(f"the opponent question came {seconds:.2f} s after {what}, no sooner "
                           "than the splash's timer could: whether the game heeds Alt+F4 on the "
                           "splash, this run cannot tell")


def scenario_german(session):
    """A win and a new game as in English, in German, the questions answered with the letters
    of their German buttons."""
    win_then(session, new_game=True, language=IN_GERMAN)


def scenarios_in(namespace):
    return {name[len("scenario_"):]: function for name, function in namespace.items()
            if name.startswith("scenario_")}


SCENARIOS = scenarios_in(globals())


def run(scenarios, open_session, scenario):
    """Runs one scenario in a session open_session() makes, in a fresh one again after a fault of
    the environment; returns the exit status."""
    def attempt():
        with open_session() as session:
            scenarios[scenario](session)

    return exit_status(lambda: run_with_reruns(attempt))


def main():
    if (len(sys.argv) not in (4, 5) or sys.argv[2] not in WINDOW_MANAGERS
            or sys.argv[3] not in SCENARIOS):
        print(f"usage: {sys.argv[0]} PATH_TO_TOBRELLA {{{','.join(WINDOW_MANAGERS)}}} "
              f"{{{','.join(SCENARIOS)}}} [DESKTOP_ENTRY]")
        return 2
    return run(SCENARIOS, lambda: Session(*sys.argv[1:3], *sys.argv[4:]), sys.argv[3])


if __name__ == "__main__":
    sys.exit(main())
