#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays the game by ear: Orca, the screen reader, speaks it, and every utterance is checked.

Starts its own X server (Xvfb), session bus (dbus-run-session, which brings the accessibility
bus), window manager (openbox) and speech-dispatcher with a generic module that appends each
utterance to a file instead of sounding it; then Orca, once the accessibility bus answers; then
the game. Keys go in through XTEST only (xdotool), to whichever window openbox has focused, as a
blind player's would. At each step the test waits for Orca to speak the game's own texts: cell
names and colours, whose move it is, a full column, the winner message and the winning line.
Orca's own wording ("push button", "table") is never asserted: it changes between versions.

Orca refuses to start while another Orca of the same user runs anywhere on the machine (and
`orca --replace` would end those), so as root Orca runs in a PID namespace of its own, where it
sees only itself.

Usage: orca_speech.py PROGRAM [LANGUAGE] [--transcript FILE] [--record]. LANGUAGE (de, ...)
runs the game and Orca in that language, with the game's texts read from its catalogue.
--transcript writes every spoken line to FILE, step by step; --record fails on nothing and only
writes down what was said (to compare builds). A part of the desktop that does not come up
(Xvfb, openbox, speech-dispatcher, Orca's first words) is a fault of the environment: the run
starts again on a fresh desktop, and says so with the cause. Exits 77 (skipped) when the
accessibility bus does not start here.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from catalogue import translated  # noqa: E402
from desktop import (accessibility_bus_error, start_up, start_xvfb,  # noqa: E402
                     window_manager_manages)
from reruns import (LEAK_CHECKER_CRASHED, EnvironmentFault,  # noqa: E402
                    raise_environment_fault_in, report_environment_fault, run_with_reruns)

SKIPPED = 77
INNER = "TOBRELLA_ORCA_INNER"
STEP_TIMEOUT = 15  # seconds for Orca to say what a step must make it say
START_TIMEOUT = 60  # seconds for a part of the desktop to come up on a busy machine
QUIET = 0.6  # seconds without a new utterance that end a step's speech
RECORD_WAIT = 4  # seconds a step waits for what it expects, with --record
RUN_TIMEOUT = 150


class Skipped(Exception):
    pass


class Failed(Exception):
    pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("language", nargs="?", default="en")
    parser.add_argument("--transcript")
    # Fails on nothing: waits a while for each step's words and writes down what Orca said.
    parser.add_argument("--record", action="store_true")
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    if os.environ.get(INNER):
        sys.exit(play(args))
    try:
        sys.exit(run_with_reruns(lambda: run_on_own_desktop(args)))
    except EnvironmentFault as fault:
        print("FAILED: a fault of the environment, on every attempt:", fault)
        sys.exit(1)


# The desktop --------------------------------------------------------------------------------

def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


def prepare_home(home, language):
    """A private HOME: ALSA's null device (speech-dispatcher stops without an audio output) and a
    speech-dispatcher configuration whose only module logs what it is given to say, in UTF-8."""
    write(os.path.join(home, ".asoundrc"), "pcm.!default { type null }\n")
    log = os.path.join(home, "speech.log")
    config = os.path.join(home, "speechd")
    write(os.path.join(config, "speechd.conf"),
          'LogLevel 3\nLogDir "%s"\nAudioOutputMethod "alsa"\n'
          'AddModule "log" "sd_generic" "log.conf"\nDefaultModule log\n'
          % os.path.join(home, "speechd-log"))
    # One line per utterance; the module splits nothing and strips nothing.
    write(os.path.join(config, "modules", "log.conf"),
          'GenericExecuteSynth "printf \'%%s\\\\n\' \\\'$DATA\\\' >> %s"\n'
          'GenericMaxChunkLength 100000\nGenericDelimiters ""\nGenericStripPunctChars ""\n'
          'GenericDefaultCharset "utf-8"\nDefaultVoice "en"\n' % log
          + "".join('AddVoice "%s" "MALE1" "%s"\nGenericLanguage "%s" "%s" "utf-8"\n'
                    % ((code,) * 4) for code in sorted({"en", language.split("_")[0]})))
    return log


def run_on_own_desktop(args):
    home = tempfile.mkdtemp(prefix="tobrella-orca-")
    xvfb = None
    try:
        prepare_home(home, args.language)
        xvfb, display = start_xvfb()
        if not display:
            raise EnvironmentFault("Xvfb did not start")
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
               "XDG_RUNTIME_DIR": runtime, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
               "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
               "XDG_CACHE_HOME": os.path.join(home, ".cache"), "DISPLAY": display,
               "LANG": "C.UTF-8", INNER: "1"}
        for name in ("LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS", "TOBRELLA_ORCA_DEBUG"):
            if name in os.environ:
                env[name] = os.environ[name]
        command = ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                   args.program, args.language]
        if args.transcript:
            command += ["--transcript", os.path.abspath(args.transcript)]
        if args.record:
            command.append("--record")
        try:
            run = subprocess.run(command, env=env, timeout=RUN_TIMEOUT, stdout=subprocess.PIPE,
                                 text=True)
        except subprocess.TimeoutExpired:
            print("FAILED: the run did not end within %d s" % RUN_TIMEOUT)
            return 1
        sys.stdout.write(run.stdout)
        raise_environment_fault_in(run.returncode, run.stdout)
        return run.returncode
    finally:
        if xvfb is not None:
            xvfb.terminate()
            xvfb.wait(timeout=10)
        shutil.rmtree(home, ignore_errors=True)


def wait_until(what, condition):
    deadline = time.monotonic() + STEP_TIMEOUT
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    raise Failed("timed out waiting for " + what)


class Processes:
    """What the run started, ended in reverse order by PID. Each one's error output goes to a
    file of its own in `folder`, unless the caller directs it."""

    def __init__(self, folder):
        self.folder = folder
        self.started = []

    def start(self, command, **kwargs):
        path = os.path.join(self.folder, "%d.stderr" % len(self.started))
        with open(path, "w") as own:
            process = subprocess.Popen(command, stdout=subprocess.DEVNULL,
                                       stderr=kwargs.pop("stderr", own), **kwargs)

        def last_words():
            with open(path, errors="replace") as written:
                lines = written.read().splitlines()
            return lines[-1] if lines else "it wrote nothing"

        process.last_words = last_words
        self.started.append(process)
        return process

    def end_all(self):
        for process in reversed(self.started):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


class SpeechLog:
    """The utterances the logging module wrote, one a line, read from where the last step
    stopped."""

    def __init__(self, path, record):
        self.path = path
        self.record = record
        self.read = 0
        self.transcript = []

    def lines(self):
        try:
            with open(self.path, "rb") as file:
                return [decoded(line) for line in file.read().splitlines()]
        except FileNotFoundError:
            return []

    def step(self, action, expected, timeout=STEP_TIMEOUT):
        """The lines spoken after `action`: once each expected text has been spoken, in order,
        and Orca has then been quiet for a moment."""
        deadline = time.monotonic() + (RECORD_WAIT if self.record else timeout)
        while True:
            spoken = self.lines()[self.read:]
            if contains_in_order(spoken, expected):
                break
            if time.monotonic() > deadline:
                if self.record:
                    break
                self.transcript.append((action, spoken))
                raise Failed("after %s, expected %s in order; Orca said %s"
                             % (action, expected, spoken))
            time.sleep(0.05)
        count = len(self.lines())
        quiet_since = time.monotonic()
        while time.monotonic() - quiet_since < QUIET:
            time.sleep(0.05)
            now = len(self.lines())
            if now != count:
                count, quiet_since = now, time.monotonic()
        spoken = self.lines()[self.read:]
        self.read += len(spoken)
        self.transcript.append((action, spoken))
        return spoken


def decoded(line):
    """An utterance as the module wrote it: UTF-8, as configured, or Latin-1, which Debian 13's
    speech-dispatcher (0.12) hands it for German all the same."""
    try:
        return line.decode("utf-8")
    except UnicodeDecodeError:
        return line.decode("latin-1")


def contains_in_order(lines, expected):
    """Whether the lines say each expected text (a string, or a pattern) after the one before."""
    text = "\n".join(lines)
    position = 0
    for part in expected:
        if isinstance(part, str):
            found = text.find(part, position)
            end = found + len(part)
        else:
            match = part.search(text, position)
            found, end = (match.start(), match.end()) if match else (-1, -1)
        if found < 0:
            return False
        position = end
    return True


# The game's texts -----------------------------------------------------------------------------

class Texts:
    """The game's texts in the player's language, as its catalogue has them."""

    def __init__(self, language):
        self.language = language

    def __call__(self, context, english, *arguments):
        text = english if self.language == "en" else translated(self.language, context, english)
        for number, argument in enumerate(arguments, start=1):
            text = text.replace("%%%d" % number, str(argument))
        return text

    def cell(self, column, row, owner):
        return self("BoardAccessible", "Column %1, row %2: %3", column, row,
                    self("BoardAccessible", owner))

    def to_move(self, player):
        return self("Module1",
                    ["Next move player 1 (Red)", "Next move player 2 (Yellow)"][player - 1])

    def any_cell(self, *owners):
        """A cell holding any of the owners ("empty", "red", "yellow"), wherever it is."""
        template = re.escape(self("BoardAccessible", "Column %1, row %2: %3"))
        held = "(?:%s)" % "|".join(re.escape(self("BoardAccessible", owner)) for owner in owners)
        for number, value in (("1", "[1-8]"), ("2", "[1-8]"), ("3", held)):
            template = template.replace(re.escape("%" + number), value)
        return re.compile(template)

    def line(self, *cells):
        return self("BoardAccessible", "Four in a row: %1, %2, %3, %4",
                    *[self("BoardAccessible", "column %1 row %2", *cell) for cell in cells])

    def full(self, column):
        return self("BoardAccessible", "Column %1 is full", column)


# The game, played by ear ----------------------------------------------------------------------

def language_environment(language):
    """The player's language, for the game and for Orca alike."""
    return {} if language == "en" else {"LANGUAGE": language}


def own_pid_namespace():
    """unshare's command that runs a program in a PID namespace of its own, with a /proc that
    shows it. unshare makes the root's mount propagation private first, which fails where the
    root is no mount point (a chroot, as the other Debian releases' tests run in): there the
    propagation is left as it is, private already in scripts/chroot.sh's mount namespace."""
    command = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]
    if subprocess.run(command + ["true"], stderr=subprocess.DEVNULL).returncode != 0:
        command.insert(1, "--propagation=unchanged")
    return command


def press(*keys):
    for key in keys:
        subprocess.run(["xdotool", "key", "--delay", "80", key], check=True)


def play(args):
    home = os.environ["HOME"]
    log = SpeechLog(os.path.join(home, "speech.log"), args.record)
    processes = Processes(home)
    game_errors = os.path.join(home, "game.stderr")
    try:
        error = accessibility_bus_error()
        if error:
            raise Skipped("the accessibility bus does not start: " + error)
        openbox = processes.start(["openbox", "--sm-disable"])
        start_up("openbox to manage the screen", window_manager_manages, openbox, START_TIMEOUT,
                 openbox.last_words)
        socket = os.path.join(home, "speechd.sock")
        speech = processes.start(["speech-dispatcher", "--run-single", "--timeout", "0",
                                  "--config-dir", os.path.join(home, "speechd"),
                                  "--communication-method", "unix_socket",
                                  "--socket-path", socket])
        start_up("speech-dispatcher's socket", lambda: os.path.exists(socket), speech,
                 START_TIMEOUT, speech.last_words)
        command = ["orca"]
        if os.environ.get("TOBRELLA_ORCA_DEBUG"):  # where Orca writes why it said what it said
            command += ["--debug", "--debug-file", os.environ["TOBRELLA_ORCA_DEBUG"]]
        if os.geteuid() == 0:
            command = own_pid_namespace() + command
        orca = processes.start(command, env=dict(os.environ,
                                                 SPEECHD_ADDRESS="unix_socket:" + socket,
                                                 **language_environment(args.language)))
        # Its first words ("Screen reader on.") say that it listens to the desktop.
        start_up("Orca to speak (it may not have reached the desktop)", log.lines, orca,
                 START_TIMEOUT, orca.last_words)
        log.step("Orca starts", [])

        texts = Texts(args.language)
        game_env = dict(os.environ, QT_QPA_PLATFORM="xcb", **language_environment(args.language))
        with open(game_errors, "w") as errors:
            game = processes.start([args.program], env=game_env, stderr=errors)
        scenario(log, texts, game)
        if game.returncode != 0:
            with open(game_errors) as errors:
                if LEAK_CHECKER_CRASHED in errors.read():
                    raise EnvironmentFault("the leak checker crashed as the game ended")
            raise Failed("the game ended with status %d" % game.returncode)
        return 0
    except Skipped as skipped:
        print("SKIPPED:", skipped)
        return SKIPPED
    except EnvironmentFault as fault:
        return report_environment_fault(fault)
    except Failed as failure:
        print("FAILED:", failure)
        if os.path.exists(game_errors):
            with open(game_errors) as errors:
                sys.stdout.write(errors.read())
        return 1
    finally:
        processes.end_all()
        print_transcript(log.transcript, args.transcript)


def print_transcript(transcript, path):
    lines = []
    for action, spoken in transcript:
        lines.append("| %s | %s |" % (action, " / ".join('"%s"' % line for line in spoken)))
    text = "\n".join(lines) + "\n"
    sys.stdout.write(text)
    if path:
        write(path, text)


def scenario(log, texts, game):
    cell, to_move, red_yellow = texts.cell, texts.to_move, ["red", "yellow"]
    any_cell = texts.any_cell("empty", "red", "yellow")

    def say(action, keys, expected, cells=1):
        """Presses the keys and waits for the expected texts; a move names no more cells than
        the `cells` it is about, so never reads a row or the board."""
        press(*keys)
        spoken = log.step(action, expected)
        # Cells told apart by name: Orca 48 says a cell twice for "where am I".
        named = len(set(any_cell.findall("\n".join(spoken))))
        if named > cells and not log.record:
            raise Failed("after %s, %d cells named: %s" % (action, named, spoken))

    # Two seconds later the splash gives way of itself; a key could come just too late.
    say("the splash appears, and gives way after 2 s", [],
        ["Tobrella", "Quenwick Designs",
         texts("frmSplash", "For those fleeting moments of frustration or tedium!"),
         texts("frmSplash", "Version %1", "1.0.2"), texts("Module1", "Opponent"),
         texts("Module1", "Do you want the computer to be player2 (yellow)?")], cells=0)
    # The board window's caption names the player too, but whether Orca reads the window as it
    # comes is Orca's: Orca 48 now and then reads only the focused cell.
    say("Tab, Space (No)", ["Tab", "space"], [cell(1, 8, "empty"), to_move(1)])
    say("Right", ["Right"], [cell(2, 8, "empty")])
    say("Right", ["Right"], [cell(3, 8, "empty")])
    say("Left", ["Left"], [cell(2, 8, "empty")])
    say("Space", ["space"], [cell(2, 8, "red"), to_move(2)])
    # Column 2 fills up, yellow and red in turn.
    for row in range(7, 0, -1):
        player = 2 if row % 2 else 1
        say("2", ["2"], [cell(2, row, red_yellow[player - 1]), to_move(3 - player)])
    # Red tries the full column twice: the second time the same cell keeps the focus.
    for _ in range(2):
        say("2 on the full column", ["2"], [texts.full(2)], cells=0)
    say("Orca's where am I (KP_Enter)", ["KP_Enter"], [cell(2, 1, "yellow"), texts.full(2)])
    say("Orca's read title (Insert+KP_Enter)", ["Insert+KP_Enter"], [to_move(1)], cells=0)
    for column, row, player in [(3, 8, 1), (3, 7, 2), (4, 8, 1), (4, 7, 2)]:
        say(str(column), [str(column)], [cell(column, row, red_yellow[player - 1]),
                                         to_move(3 - player)])
    say("Orca's flat review, current line (KP_Up)", ["KP_Up"],
        [cell(column, 7, owner) for column, owner in
         [(1, "empty"), (2, "yellow"), (3, "yellow"), (4, "yellow"), (8, "empty")]], cells=8)
    line = texts.line(*[(column, 8) for column in (2, 3, 4, 5)])
    # The winning disc may be said before the box comes (Orca 48 is quick to it), no other cell.
    say("5, four in a row", ["5"], [texts("Module1", "Player 1 Won!!!"), line], cells=1)
    # The board window is active for a moment between two boxes, and its cell may be said (here
    # and at the next step).
    say("Enter (OK)", ["Return"], [texts("Form1", "New game?")], cells=1)
    say("Enter (Yes)", ["Return"],
        [texts("Module1", "Do you want the computer to be player2 (yellow)?")], cells=1)
    say("Enter (Yes: the computer plays yellow)", ["Return"],
        [texts.any_cell("empty"), to_move(1)])
    say("4, the computer answers", ["4"],
        [cell(4, 8, "red"), texts.any_cell("yellow"), to_move(1)], cells=2)
    press("ctrl+q")
    wait_until("the game to end", lambda: game.poll() is not None)


if __name__ == "__main__":
    main()
