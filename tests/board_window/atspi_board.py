#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running game through the AT-SPI accessibility tree, as a screen reader would.

Starts its own X server (Xvfb), session bus (dbus-run-session) and window manager (openbox),
runs the game with Qt's accessibility bridge switched on, answers the opponent question through
the tree, plays a short game with the keyboard and checks what the tree says on the way: the
board's 64 cell names, the cell each move puts in focus with whose move it is now, the caption,
and the message boxes' texts.

Usage: atspi_board.py PROGRAM [LANGUAGE]. With a language (de) the game runs in it, as
LANGUAGE and LANG choose, and every text read must be that language's. Exits 77 (skipped)
only when the accessibility bus cannot be started. An Xvfb or openbox that does not come up is
the desktop's fault, not the game's: the check then runs again on a fresh desktop (reruns.py).
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from catalogue import translated  # noqa: E402
from desktop import (accessibility_bus_error, start_up, start_xvfb,  # noqa: E402
                     window_manager_manages)
from reruns import (EnvironmentFault, raise_environment_fault_in,  # noqa: E402
                    report_environment_fault, run_with_reruns)

SKIPPED = 77
INNER = "TOBRELLA_ATSPI_INNER"
STEP_TIMEOUT = 20  # seconds for any one thing to appear; a splash window may come first

# What the game says: its catalogue's context and English text.
GAME_TEXTS = {
    "opponent": ("Module1", "Opponent"),
    "opponent question": ("Module1", "Do you want the computer to be player2 (yellow)?"),
    "red to move": ("Module1", "Next move player 1 (Red)"),
    "yellow to move": ("Module1", "Next move player 2 (Yellow)"),
    "cell": ("BoardAccessible", "Column %1, row %2: %3"),
    "empty": ("BoardAccessible", "empty"),
    "red": ("BoardAccessible", "red"),
    "yellow": ("BoardAccessible", "yellow"),
    "player 1 won": ("Module1", "Player 1 Won!!!"),
    "game over": ("Form1", "Game over"),
    "new game question": ("Form1", "New game?"),
}

# Each language the check runs in: its environment, and Qt's own buttons, which Qt's catalogue
# translates.
LANGUAGES = {
    "en": {"environment": {}, "no": "No", "ok": "OK"},
    "de": {"environment": {"LANGUAGE": "de", "LANG": "de_DE.UTF-8"}, "no": "Nein", "ok": "OK"},
}


def texts_in(language):
    """Every text the check reads, as the game says it in this language."""
    texts = dict(LANGUAGES[language])
    for key, (context, source) in GAME_TEXTS.items():
        texts[key] = source if language == "en" else translated(language, context, source)
    return texts


def main():
    program = os.path.abspath(sys.argv[1])
    language = sys.argv[2] if len(sys.argv) > 2 else "en"
    if os.environ.get(INNER):
        sys.exit(check_game(program, texts_in(language)))
    try:
        sys.exit(run_with_reruns(lambda: run_inside_xvfb_and_bus(program, language)))
    except EnvironmentFault as fault:
        print("FAILED: a fault of the environment, on every attempt:", fault)
        sys.exit(1)


def run_inside_xvfb_and_bus(program, language):
    xvfb, display = start_xvfb()
    try:
        if not display:
            raise EnvironmentFault("Xvfb did not start")
        env = dict(os.environ, DISPLAY=display, **{INNER: "1"})
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.pop("AT_SPI_BUS_ADDRESS", None)
        inner = subprocess.run(["dbus-run-session", "--", sys.executable, __file__, program,
                                language],
                               env=env, timeout=180, stdout=subprocess.PIPE, text=True)
        sys.stdout.write(inner.stdout)
        raise_environment_fault_in(inner.returncode, inner.stdout)
        return inner.returncode
    finally:
        xvfb.terminate()
        xvfb.wait(timeout=10)


class Failed(Exception):
    pass


def board_window_id(caption):
    """The X window of the game with this caption; its name read back as the window has it,
    which a pattern search would have to match byte for byte in whatever encoding."""
    windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "^tobrella$"],
                             capture_output=True, text=True, check=True).stdout.split()
    for window in windows:
        name = subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                              text=True, check=True).stdout.rstrip("\n")
        if name == caption:
            return window
    raise Failed("no window captioned " + caption)


def check_game(program, texts):
    error = accessibility_bus_error()
    if error:
        print("the accessibility bus does not start:", error)
        return SKIPPED
    import pyatspi
    from gi.repository import GLib

    # Each cell the board puts in a screen reader's focus, as it reads it: name, description.
    focused_cells = []

    def on_focus(event):
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_TABLE_CELL:
            focused_cells.append((event.source.name, event.source.description))

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")

    def pump():
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def wait_for(what, find):
        deadline = time.monotonic() + STEP_TIMEOUT
        gone = None
        while time.monotonic() < deadline:
            pump()
            try:
                found = find()
            except GLib.Error as error:  # an object of the tree went away while windows changed
                found, gone = None, error
            if found:
                return found
            time.sleep(0.05)
        raise Failed("timed out waiting for " + what
                     + ("" if gone is None else "; the tree last said: " + gone.message))

    def game_app():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "Tobrella":
                return app
        return None

    # Roles are compared as numbers: their names change with the AT-SPI library ("push button"
    # up to at-spi2-core 2.46 in Debian 12, "button" in 2.56 in Debian 13).
    def window(role, name):
        app = game_app()
        if app is None:
            return None
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if (child is not None and child.getRole() == role
                    and (name is None or child.name == name)):
                return child
        return None

    def find(root, predicate):
        return pyatspi.findDescendant(root, predicate)

    def answer(title, prompt, button):
        box = wait_for('"%s" box' % title, lambda: window(pyatspi.ROLE_ALERT, title))
        if not find(box, lambda a: a.getRole() == pyatspi.ROLE_LABEL and a.name == prompt):
            raise Failed('"%s" box without the text "%s"' % (title, prompt))
        push = find(box, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == button)
        if push is None:
            raise Failed('"%s" box without the button "%s"' % (title, button))
        push.queryAction().doAction(0)

    def press(key):
        subprocess.run(["xdotool", "key", key], check=True)

    def cell(x, y, owner):
        return (texts["cell"].replace("%1", str(x)).replace("%2", str(y))
                .replace("%3", texts[owner]))

    window_manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
    game = None
    try:
        start_up("openbox to manage the screen", window_manager_manages, window_manager,
                 STEP_TIMEOUT)
        game = subprocess.Popen([program], env=dict(os.environ, QT_QPA_PLATFORM="xcb",
                                                    QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                                    **texts["environment"]))
        answer(texts["opponent"], texts["opponent question"], texts["no"])
        board_window = wait_for("the board window",
                                lambda: window(pyatspi.ROLE_FRAME, texts["red to move"]))
        board = find(board_window, lambda a: "Table" in pyatspi.listInterfaces(a))
        if board is None or board.childCount != 64:
            raise Failed("no grid of 64 cells in the board window")
        expected = [cell(x + 1, y + 1, "empty") for y in range(8) for x in range(8)]
        names = [board.getChildAtIndex(i).name for i in range(64)]
        if names != expected:
            raise Failed("cell names: %s" % names)
        table = board.queryTable()
        if (table.nRows, table.nColumns) != (8, 8):
            raise Failed("table of %d x %d" % (table.nRows, table.nColumns))

        # Keys go to the board once the window manager has focused it, as it does a new window:
        # 3 drops red into column 3, then yellow on top of it.
        wid = board_window_id(texts["red to move"])
        wait_for("the board window to have the focus", lambda: subprocess.run(
            ["xdotool", "getwindowfocus"], capture_output=True, text=True).stdout.strip() == wid)
        wait_for("the focus on the cursor's cell, with whose move it is",
                 lambda: (cell(1, 8, "empty"), texts["red to move"]) in focused_cells)
        press("3")
        wait_for("red in column 3", lambda: table.getAccessibleAt(7, 2).name == cell(3, 8, "red"))
        wait_for("the focus on the red disc, then yellow to move",
                 lambda: focused_cells[-1] == (cell(3, 8, "red"), texts["yellow to move"]))
        if board_window.name != texts["yellow to move"]:
            raise Failed("caption reads " + board_window.name)
        press("3")
        wait_for("the focus on the yellow disc, then red to move",
                 lambda: focused_cells[-1] == (cell(3, 7, "yellow"), texts["red to move"]))

        # Red completes four in column 1; the winner message and the question are readable.
        for key in ["1", "2", "1", "2", "1", "2", "1"]:
            press(key)
        answer("Tobrella", texts["player 1 won"], texts["ok"])
        answer(texts["game over"], texts["new game question"], texts["no"])
        game.wait(timeout=STEP_TIMEOUT)
        return 0
    except EnvironmentFault as fault:
        return report_environment_fault(fault)
    except Failed as failure:
        print("FAILED:", failure, focused_cells)
        return 1
    finally:
        for process in (game, window_manager):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()


if __name__ == "__main__":
    main()
