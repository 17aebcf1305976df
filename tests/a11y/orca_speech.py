#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays the game by ear: Orca, the screen reader, speaks it, and every utterance is checked.

Starts its own X server (Xvfb), session bus (harness.py; it brings the accessibility bus),
window manager (openbox) and speech-dispatcher with a generic module that appends each
utterance to a file instead of sounding it; then Orca, once the accessibility bus answers; then
the game. Keys go in through XTEST only (xdotool), to whichever window openbox has focused, as a
blind player's would. At each step the test waits for Orca to speak the game's own texts: cell
names and colours, whose move it is, a full column, the winner message and the winning line.
Orca's own wording ("push button", "table") is never asserted: it changes between versions.

Orca refuses to start while another Orca of the same user runs anywhere on the machine (and
`orca --replace` would end those), so as root Orca runs in a PID namespace of its own, where it
sees only itself.

Usage: orca_speech.py PROGRAM [LANGUAGE] --release VERSION [--transcript FILE] [--record].
LANGUAGE (de, ...) runs the game and Orca in that language, with the game's texts read from its
catalogue; VERSION is the release the splash names (CMake passes the project's).
--transcript writes every spoken line to FILE, step by step; --record fails on nothing and only
writes down what was said (to compare builds). A part of the desktop that does not come up
(Xvfb, openbox, speech-dispatcher, Orca's first words) is a fault of the environment: the run
starts again on a fresh desktop, and says so with the cause. Exits 77 (skipped) when the
accessibility bus does not start here.
"""

import argparse
import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from catalogue import MAKER, TITLE, Texts  # noqa: E402
from harness import (TOOL_TIMEOUT_SECONDS, EnvironmentFault, Failure,  # noqa: E402
                     Processes, exit_status, expect_accessibility_bus, expect_ended_well,
                     run_in_own_desktop, run_tool, wait_until, window_manager_manages)

INNER = "TOBRELLA_ORCA_INNER"
STEP_TIMEOUT = 15  # seconds for Orca to say what a step must make it say
START_TIMEOUT = 60  # seconds for a part of the desktop to come up on a busy machine
QUIET = 0.6  # seconds without a new utterance that end a step's speech
RECORD_WAIT = 4  # seconds a step waits for what it expects, with --record
RUN_TIMEOUT = 150
POLL = 0.05


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("language", nargs="?", default="en")
    parser.add_argument("--release", required=True)
    parser.add_argument("--transcript")
    # Fails on nothing: waits a while for each step's words and writes down what Orca said.
    parser.add_argument("--record", action="store_true")
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    if os.environ.get(INNER):
        return exit_status(lambda: play(args), inside=True)
    # The same arguments inside, which runs in the same working directory.
    return run_in_own_desktop(__file__, sys.argv[1:], INNER, RUN_TIMEOUT,
                              lambda: private_home(args.language))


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
          f'LogLevel 3\nLogDir "{os.path.join(home, "speechd-log")}"\nAudioOutputMethod "alsa"\n'
          'AddModule "log" "sd_generic" "log.conf"\nDefaultModule log\n')
    # One line per utterance; the module splits nothing and strips nothing.
    write(os.path.join(config, "modules", "log.conf"),
          f'GenericExecuteSynth "printf \'%s\\\\n\' \\\'$DATA\\\' >> {log}"\n'
          'GenericMaxChunkLength 100000\nGenericDelimiters ""\nGenericStripPunctChars ""\n'
          'GenericDefaultCharset "utf-8"\nDefaultVoice "en"\n'
          + "".join(f'AddVoice "{code}" "MALE1" "{code}"\nGenericLanguage "{code}" "{code}" '
                    '"utf-8"\n' for code in sorted({"en", language.split("_")[0]})))
    return log


@contextlib.contextmanager
def private_home(language):
    """The environment of a run with a private HOME of its own, removed afterwards."""
    home = tempfile.mkdtemp(prefix="tobrella-orca-")
    try:
        prepare_home(home, language)
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
               "XDG_RUNTIME_DIR": runtime, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
               "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
               "XDG_CACHE_HOME": os.path.join(home, ".cache"), "LANG": "C.UTF-8"}
        for name in ("LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS", "TOBRELLA_ORCA_DEBUG"):
            if name in os.environ:
                env[name] = os.environ[name]
        yield env
    finally:
        shutil.rmtree(home, ignore_errors=True)


def start_telling(processes, command, **kwargs):
    """Starts a part of the desktop whose error output goes to a file of its own in HOME, so
    that a part that does not come up can say its last words."""
    path = os.path.join(os.environ["HOME"], f"{len(processes.started)}.stderr")
    with open(path, "w") as own:
        process = processes.start(command, stderr=own, **kwargs)

    def last_words():
        with open(path, errors="replace") as written:
            lines = written.read().splitlines()
        return lines[-1] if lines else "it wrote nothing"

    process.last_words = last_words
    return process


def start_up(what, condition, process):
    """A part of the desktop that does not come up is the environment's fault, not the game's."""
    wait_until(condition, what, START_TIMEOUT, process, process.last_words,
               fault=EnvironmentFault, poll=POLL)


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

    def step(self, action, expected):
        """The lines spoken after `action`: once each expected text has been spoken, in order,
        and Orca has then been quiet for a moment."""
        try:
            wait_until(lambda: contains_in_order(self.lines()[self.read:], expected), action,
                       RECORD_WAIT if self.record else STEP_TIMEOUT, poll=POLL)
        except Failure:
            if not self.record:
                spoken = self.lines()[self.read:]
                self.transcript.append((action, spoken))
                raise Failure(f"after {action}, expected {expected} in order; Orca said {spoken}")
        count = len(self.lines())
        quiet_since = time.monotonic()
        while time.monotonic() - quiet_since < QUIET:
            time.sleep(POLL)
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

class OrcaTexts(Texts):
    """The game's texts in the player's language, and patterns of them."""

    def any_cell(self, *owners):
        """A cell holding any of the owners ("empty", "red", "yellow"), wherever it is."""
        template = re.escape(self("cell"))
        held = "(?:" + "|".join(re.escape(self(owner)) for owner in owners) + ")"
        for number, value in (("1", "[1-8]"), ("2", "[1-8]"), ("3", held)):
            template = template.replace(re.escape("%" + number), value)
        return re.compile(template)

    def line(self, *cells):
        return self("line", *[self("line cell", *cell) for cell in cells])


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
    if subprocess.run(command + ["true"], stderr=subprocess.DEVNULL,
                      timeout=TOOL_TIMEOUT_SECONDS).returncode != 0:
        command.insert(1, "--propagation=unchanged")
    return command


def press(*keys):
    for key in keys:
        run_tool(["xdotool", "key", "--delay", "80", key])


def play(args):
    home = os.environ["HOME"]
    log = SpeechLog(os.path.join(home, "speech.log"), args.record)
    processes = Processes()
    game_errors = os.path.join(home, "game.stderr")
    try:
        expect_accessibility_bus()
        openbox = start_telling(processes, ["openbox", "--sm-disable"])
        start_up("openbox to manage the screen", window_manager_manages, openbox)
        socket = os.path.join(home, "speechd.sock")
        speech = start_telling(processes, [
            "speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir",
            os.path.join(home, "speechd"), "--communication-method", "unix_socket",
            "--socket-path", socket])
        start_up("speech-dispatcher's socket", lambda: os.path.exists(socket), speech)
        command = ["orca"]
        if os.environ.get("TOBRELLA_ORCA_DEBUG"):  # where Orca writes why it said what it said
            command += ["--debug", "--debug-file", os.environ["TOBRELLA_ORCA_DEBUG"]]
        if os.geteuid() == 0:
            command = own_pid_namespace() + command
        orca = start_telling(processes, command, env=dict(
            os.environ, SPEECHD_ADDRESS="unix_socket:" + socket,
            **language_environment(args.language)))
        # Its first words ("Screen reader on.") say that it listens to the desktop.
        start_up("Orca to speak (it may not have reached the desktop)", log.lines, orca)
        log.step("Orca starts", [])

        texts = OrcaTexts(args.language)
        game_env = dict(os.environ, QT_QPA_PLATFORM="xcb", **language_environment(args.language))
        with open(game_errors, "w") as errors:
            game = processes.start([args.program], env=game_env, stderr=errors)
        scenario(log, texts, game, args.release)
    except Failure:
        if os.path.exists(game_errors):
            with open(game_errors) as errors:
                sys.stdout.write(errors.read())
        raise
    finally:
        processes.stop_all()
        print_transcript(log.transcript, args.transcript)
    with open(game_errors) as errors:
        expect_ended_well(game, errors.read())


def print_transcript(transcript, path):
    lines = []
    for action, spoken in transcript:
        lines.append(f"| {action} | " + " / ".join(f'"{line}"' for line in spoken) + " |")
    text = "\n".join(lines) + "\n"
    sys.stdout.write(text)
    if path:
        write(path, text)


def scenario(log, texts, game, release):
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
            raise Failure(f"after {action}, {named} cells named: {spoken}")

    # Two seconds later the splash gives way of itself; a key could come just too late.
    say("the splash appears, and gives way after 2 s", [],
        [TITLE, MAKER, texts("tagline"), texts("version", release), texts("opponent"),
         texts("opponent question")], cells=0)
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
        say("2 on the full column", ["2"], [texts("full", 2)], cells=0)
    say("Orca's where am I (KP_Enter)", ["KP_Enter"], [cell(2, 1, "yellow"), texts("full", 2)])
    say("Orca's read title (Insert+KP_Enter)", ["Insert+KP_Enter"], [to_move(1)], cells=0)
    for column, row, player in [(3, 8, 1), (3, 7, 2), (4, 8, 1), (4, 7, 2)]:
        say(str(column), [str(column)], [cell(column, row, red_yellow[player - 1]),
                                         to_move(3 - player)])
    say("Orca's flat review, current line (KP_Up)", ["KP_Up"],
        [cell(column, 7, owner) for column, owner in
         [(1, "empty"), (2, "yellow"), (3, "yellow"), (4, "yellow"), (8, "empty")]], cells=8)
    line = texts.line(*[(column, 8) for column in (2, 3, 4, 5)])
    # The winning disc may be said before the box comes (Orca 48 is quick to it), no other cell.
    say("5, four in a row", ["5"], [texts("player 1 won"), line], cells=1)
    # The board window is active for a moment between two boxes, and its cell may be said (here
    # and at the next step).
    say("Enter (OK)", ["Return"], [texts("new game question")], cells=1)
    say("Enter (Yes)", ["Return"], [texts("opponent question")], cells=1)
    say("Enter (Yes: the computer plays yellow)", ["Return"],
        [texts.any_cell("empty"), to_move(1)])
    say("4, the computer answers", ["4"],
        [cell(4, 8, "red"), texts.any_cell("yellow"), to_move(1)], cells=2)
    press("ctrl+q")
    wait_until(lambda: game.poll() is not None, "the game to end", STEP_TIMEOUT, poll=POLL)


if __name__ == "__main__":
    sys.exit(main())
