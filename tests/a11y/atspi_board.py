#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running game through the AT-SPI accessibility tree, as a screen reader would.

Starts its own X server (Xvfb), session bus and window manager (openbox) (harness.py),
runs the game with Qt's accessibility bridge switched on, answers the opponent question through
the tree, plays a short game with the keyboard and checks what the tree says on the way: the
splash's place, the board's 64 cell names, the cell each move puts in focus with whose move it
is now, the caption, and the message boxes' texts; the game then ends with status 0. It then
starts the game again on the same desktop, several times, and checks the splash's place in each
start before it leaves by the menu's Exit.

Usage: atspi_board.py PROGRAM [LANGUAGE]. With a language (de) the game runs in it, as
LANGUAGE and LANG choose, and every text read must be that language's. Exits 77 (skipped)
only when the accessibility bus cannot be started. An Xvfb or openbox that does not come up is
the desktop's fault, not the game's: the check then runs again on a fresh desktop (reruns.py).
"""

import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from catalogue import IN_GERMAN_ENVIRONMENT, TITLE, Texts  # noqa: E402
from harness import (TIMEOUT_SECONDS, EnvironmentFault, Failure, Processes,  # noqa: E402
                     exit_status, expect_accessibility_bus, expect_ended_well,
                     run_in_own_desktop, run_tool, wait_until, window_manager_manages)

INNER = "TOBRELLA_ATSPI_INNER"
# Starts after the first one, on the same desktop. Where Qt can get the splash's place wrong
# (splash/DialogFrame.cpp), a race with openbox decides, start by start, whether it does: the
# more starts, the likelier a relapse shows.
LATER_STARTS = 8

# Each language the check runs in: its environment, and Qt's own buttons, which Qt's catalogue
# translates.
LANGUAGES = {
    "en": {"environment": {}, "no": "No", "ok": "OK"},
    "de": {"environment": IN_GERMAN_ENVIRONMENT, "no": "Nein", "ok": "OK"},
}


def main():
    program = os.path.abspath(sys.argv[1])
    language = sys.argv[2] if len(sys.argv) > 2 else "en"
    if os.environ.get(INNER):
        return exit_status(lambda: check_game(program, language), inside=True)
    return run_in_own_desktop(__file__, [program, language], INNER, timeout=180)


def window_id(caption):
    """The X window of the game with this caption once it is shown (the AT-SPI tree may hold it
    before the X server maps it); its name read back as the window has it, which a pattern
    search would have to match byte for byte in whatever encoding."""
    def shown():
        windows = run_tool(["xdotool", "search", "--onlyvisible", "--classname", "^tobrella$"],
                           check=False).decode().split()
        for window in windows:
            if run_tool(["xdotool", "getwindowname", window]).decode().rstrip("\n") == caption:
                return window
        return None

    return wait_until(shown, f"a window captioned {caption} on the X server",
                      transient=(Failure,))


def x_geometry(window):
    """(x, y, width, height) of the window on the screen, as the X server has it."""
    info = run_tool(["xwininfo", "-id", window]).decode()

    def field(name):
        return int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))

    return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
            field("Height"))


def inside(inner, outer):
    x, y, width, height = inner
    left, top, outer_width, outer_height = outer
    return (left <= x and top <= y and x + width <= left + outer_width
            and y + height <= top + outer_height)


def check_game(program, language):
    expect_accessibility_bus()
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
        def pumped():
            pump()
            return find()

        # An object of the tree may go away while windows change.
        return wait_until(pumped, what, transient=(GLib.Error,), poll=0.05)

    def game_app():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == TITLE:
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
        box = wait_for(f'"{title}" box', lambda: window(pyatspi.ROLE_ALERT, title))
        if not find(box, lambda a: a.getRole() == pyatspi.ROLE_LABEL and a.name == prompt):
            raise Failure(f'"{title}" box without the text "{prompt}"')
        push = find(box, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == button)
        if push is None:
            raise Failure(f'"{title}" box without the button "{button}"')
        push.queryAction().doAction(0)

    def press(key):
        run_tool(["xdotool", "key", key])

    def extents(accessible):
        box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (box.x, box.y, box.width, box.height)

    def expect_splash_in_place(start):
        """The splash's extents in the tree are where the X server shows it, and those of
        everything in it lie within: a screen reader's mouse review, and tools that click by
        these positions, go by them."""
        splash = wait_for("the splash", lambda: window(pyatspi.ROLE_DIALOG, TITLE))
        splash_window = window_id(TITLE)

        def placed():
            return extents(splash) == x_geometry(splash_window)

        try:
            wait_for("the splash's extents", placed)
        except Failure:
            raise Failure(f"{start}: the splash's extents are {extents(splash)}, where the X "
                          f"server shows it at {x_geometry(splash_window)}")
        place = x_geometry(splash_window)
        parts = [part for part in pyatspi.findAllDescendants(splash, lambda _: True)
                 if "Component" in pyatspi.listInterfaces(part)]
        if not parts:
            raise Failure(f"{start}: nothing in the splash")
        for part in parts:
            if not inside(extents(part), place):
                raise Failure(f"{start}: the splash's {part.getRoleName()} \"{part.name}\" at "
                              f"{extents(part)}, outside the splash at {place}")
        return splash_window

    texts, qt = Texts(language), LANGUAGES[language]
    cell = texts.cell
    with Processes() as processes, tempfile.TemporaryFile("w+") as errors:
        window_manager = processes.start(["openbox", "--sm-disable"])
        wait_until(window_manager_manages, "openbox to manage the screen",
                   process=window_manager, fault=EnvironmentFault)

        def start_game():
            errors.seek(0)
            errors.truncate()
            return processes.start([program], stdout=None, stderr=errors,
                                   env=dict(os.environ, QT_QPA_PLATFORM="xcb",
                                            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                            **qt["environment"]))

        def game_errors():
            errors.seek(0)
            return errors.read()

        def expect_focus(window, what):
            wait_for(f"{what} to have the focus",
                     lambda: run_tool(["xdotool", "getwindowfocus"], check=False).decode().strip()
                     == window)

        game = start_game()
        try:
            expect_splash_in_place("the first start")
            answer(texts("opponent"), texts("opponent question"), qt["no"])
            board_window = wait_for("the board window",
                                    lambda: window(pyatspi.ROLE_FRAME, texts("red to move")))
            board = find(board_window, lambda a: "Table" in pyatspi.listInterfaces(a))
            if board is None or board.childCount != 64:
                raise Failure("no grid of 64 cells in the board window")
            expected = [cell(x + 1, y + 1, "empty") for y in range(8) for x in range(8)]
            names = [board.getChildAtIndex(i).name for i in range(64)]
            if names != expected:
                raise Failure(f"cell names: {names}")
            table = board.queryTable()
            if (table.nRows, table.nColumns) != (8, 8):
                raise Failure(f"table of {table.nRows} x {table.nColumns}")

            # Keys go to the board once the window manager has focused it, as it does a new
            # window: 3 drops red into column 3, then yellow on top of it.
            expect_focus(window_id(texts("red to move")), "the board window")
            wait_for("the focus on the cursor's cell, with whose move it is",
                     lambda: (cell(1, 8, "empty"), texts("red to move")) in focused_cells)
            press("3")
            wait_for("red in column 3",
                     lambda: table.getAccessibleAt(7, 2).name == cell(3, 8, "red"))
            wait_for("the focus on the red disc, then yellow to move",
                     lambda: focused_cells[-1] == (cell(3, 8, "red"), texts("yellow to move")))
            if board_window.name != texts("yellow to move"):
                raise Failure(f"caption reads {board_window.name}")
            press("3")
            wait_for("the focus on the yellow disc, then red to move",
                     lambda: focused_cells[-1] == (cell(3, 7, "yellow"), texts("red to move")))

            # Red completes four in column 1; the winner message and the question are readable.
            for key in ["1", "2", "1", "2", "1", "2", "1"]:
                press(key)
            answer(TITLE, texts("player 1 won"), qt["ok"])
            answer(texts("game over"), texts("new game question"), qt["no"])
            game.wait(timeout=TIMEOUT_SECONDS)
        except Failure as failure:
            raise Failure(f"{failure} {focused_cells}; the game's standard error:\n"
                          f"{game_errors()}")
        expect_ended_well(game, game_errors())

        for number in range(1, LATER_STARTS + 1):
            game = start_game()
            try:
                splash_window = expect_splash_in_place(f"start {number + 1}")
                # A letter hands over at once; on the question, were it there already, it
                # answers nothing.
                expect_focus(splash_window, "the splash")
                press("x")
                answer(texts("opponent"), texts("opponent question"), qt["no"])
                expect_focus(window_id(texts("red to move")), "the board window")
                press("ctrl+q")
                game.wait(timeout=TIMEOUT_SECONDS)
            except Failure as failure:
                raise Failure(f"{failure}; the game's standard error:\n{game_errors()}")
            expect_ended_well(game, game_errors())


if __name__ == "__main__":
    sys.exit(main())
