#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game's command line, run as from a plain terminal or over ssh: no display at all.

Usage: command_line_test.py PATH_TO_TOBRELLA RELEASE PATH_TO_MAN_PAGE [TEST_CLASS ...]

--help, --version and stray arguments must be answered before Qt opens a display, with no Qt
warnings, in the player's language (German here, the game's texts as its catalogue has them)
and in English under the C locale. Options the game does not know may be Qt's, so those runs
name Qt's offscreen platform; a run that went on to start the game would not end, and fails by
timeout. A display that cannot be opened is a mistake too, told in one line instead of Qt's
warnings and abort, while a platform that starts after one that failed still has Qt's warnings
passed on. The manual page must list the options exactly as --help does in English, and man must
find no fault in it.
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from catalogue import translated  # noqa: E402

GAME, RELEASE, MAN_PAGE = sys.argv[1:4]
TIMEOUT_SECONDS = 60
LANGUAGE_VARIABLES = ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")


def run(arguments, language=None, **extra_environment):
    """The game run with no display, under the C locale unless given a language's environment.
    The locale is C's UTF-8 form, Debian's default: under plain C, Qt 6.8 adds a notice of its
    own on standard error, which Qt 6.4 does not."""
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                   *LANGUAGE_VARIABLES)}
    environment.update(language or {"LC_ALL": "C.UTF-8"}, **extra_environment)
    return subprocess.run([GAME, *arguments], env=environment, capture_output=True, text=True,
                          timeout=TIMEOUT_SECONDS, check=False)


NO_DISPLAY_NAMED = "No display to open: neither DISPLAY nor WAYLAND_DISPLAY is set."
DISPLAY_NOT_OPENED = "The display named by DISPLAY or WAYLAND_DISPLAY cannot be opened."


def no_display_cases(runtime):
    """(arguments, environment, the mistake) for a start with no display to open. Names in the
    fresh runtime directory have no server behind them, whatever else runs on the machine."""
    missing = os.path.join(runtime, "no-server")
    return [
        ([], {}, NO_DISPLAY_NAMED),
        ([], {"QT_QPA_PLATFORM": "wayland"}, NO_DISPLAY_NAMED),
        # A Qt option: the command line was read, with an application object of its own.
        (["-style", "fusion"], {}, NO_DISPLAY_NAMED),
        ([], {"DISPLAY": missing}, DISPLAY_NOT_OPENED),
        # Qt tries Wayland, then X11 with no DISPLAY.
        ([], {"WAYLAND_DISPLAY": "no-server"}, DISPLAY_NOT_OPENED),
        ([], {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "no-server"}, DISPLAY_NOT_OPENED),
    ]


def german(english):
    """The command line's text as the German catalogue translates it."""
    return translated("de", "CommandLine", english)


def help_options(text, heading="Options:"):
    """(names, description) for each option --help lists, wrapped lines joined."""
    options = []
    for line in text.split(heading + "\n", 1)[1].splitlines():
        entry = re.match(r"  (-\S.*?)  +(\S.*)$", line)
        if entry:
            options.append([entry[1], entry[2]])
        elif line.startswith("   ") and options:
            options[-1][1] += " " + line.strip()
        else:
            break
    return [tuple(option) for option in options]


def man_options(text):
    """(names, description) for each option the rendered page's OPTIONS section lists."""
    section = text.split("\nOPTIONS\n", 1)[1]
    section = re.split(r"\n(?=\S)", section, maxsplit=1)[0]
    options = []
    for paragraph in section.strip("\n").split("\n\n"):
        names, _, description = paragraph.strip().partition("\n")
        if names.startswith("-"):
            options.append((names, " ".join(description.split())))
    return options


class WithQtsRuntime(unittest.TestCase):
    def setUp(self):
        # Qt's offscreen platform warns on standard error when it has no runtime directory.
        self.runtime = tempfile.TemporaryDirectory(prefix="tobrella-command-line-")
        os.chmod(self.runtime.name, 0o700)
        self.qt = {"XDG_RUNTIME_DIR": self.runtime.name}

    def tearDown(self):
        self.runtime.cleanup()


class CommandLine(WithQtsRuntime):
    def test_help_and_version_need_no_display(self):
        for arguments in (["--help"], ["-h"], ["--version"], ["-v"], ["--version", "stray"],
                          ["-platform", "offscreen", "--help"]):
            with self.subTest(arguments=arguments):
                result = run(arguments)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                if "-v" in arguments or "--version" in arguments:
                    self.assertEqual(result.stdout, f"tobrella {RELEASE}\n")
                else:
                    self.assertRegex(result.stdout, r"^Usage: \S*tobrella \[options\]\n")
                    self.assertEqual([names for names, _ in help_options(result.stdout)],
                                     ["-h, --help", "-v, --version"])

    def test_mistakes_end_the_program_with_one_line(self):
        cases = [
            # arguments, environment, the line on standard error
            (["stray"], {}, "Unexpected argument 'stray'."),
            (["--bogus"], {"QT_QPA_PLATFORM": "offscreen"}, "Unknown option 'bogus'."),
            # Qt takes its own options and their values; only the rest is reported.
            (["-platform", "offscreen", "-style", "fusion", "--bogus", "stray"], {},
             "Unknown option 'bogus'."),
            (["-platform", "offscreen", "-reverse", "stray", "-"], {},
             "Unexpected argument 'stray'."),
        ]
        for arguments, environment, mistake in cases:
            with self.subTest(arguments=arguments):
                result = run(arguments, **self.qt, **environment)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, "")
                self.assertEqual(result.stderr, f"tobrella: {mistake} See 'tobrella --help'.\n")

    def test_no_display_ends_the_program_with_one_line(self):
        for arguments, environment, mistake in no_display_cases(self.runtime.name):
            with self.subTest(arguments=arguments, environment=environment):
                result = run(arguments, **self.qt, **environment)
                self.assertEqual((result.returncode, result.stdout), (1, ""))
                self.assertEqual(result.stderr, f"tobrella: {mistake}\n")

    def test_qts_warnings_stay_when_a_later_platform_starts(self):
        # As when GNOME's XWayland refuses the game and Qt goes on to Wayland.
        missing = os.path.join(self.runtime.name, "no-server")
        result = run(["--bogus"], **self.qt, DISPLAY=missing, QT_QPA_PLATFORM="xcb;offscreen")
        self.assertEqual((result.returncode, result.stdout), (1, ""))
        *warnings, mistake = result.stderr.splitlines(keepends=True)
        self.assertEqual(mistake, "tobrella: Unknown option 'bogus'. See 'tobrella --help'.\n")
        # Qt's own words, which change between versions; they name the display it tried.
        self.assertIn(missing, "".join(warnings))


class CommandLineInGerman(WithQtsRuntime):
    """As a German player's environment sets it; Qt's own headings and its unknown-option
    sentence come from Debian's qt6-translations-l10n."""

    GERMAN = {"LANG": "de_DE.UTF-8"}

    def test_help_is_german(self):
        result = run(["--help"], self.GERMAN)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertRegex(result.stdout, r"^Aufruf: \S*tobrella \[Optionen\]\n")
        self.assertIn(german("Tobrella, four in a row for two players.\n"
                             "Qt's standard options, such as -platform and -style, work as well."),
                      result.stdout)
        self.assertEqual(help_options(result.stdout, "Optionen:"), [
            ("-h, --help", german("Shows this help and exits.")),
            ("-v, --version", german("Shows the version and exits.")),
        ])

    def test_mistakes_are_german(self):
        line = german("%1: %2 See '%1 --help'.\n")
        cases = [
            (["stray"], german("Unexpected argument '%1'.").replace("%1", "stray")),
            # Qt's mistake, told once Qt has taken its own options.
            (["-platform", "offscreen", "--bogus"], "Unbekannte Option 'bogus'."),
        ]
        for arguments, mistake in cases:
            with self.subTest(arguments=arguments):
                result = run(arguments, self.GERMAN, **self.qt)
                self.assertEqual((result.returncode, result.stdout), (1, ""))
                self.assertEqual(result.stderr,
                                 line.replace("%1", "tobrella").replace("%2", mistake))

    def test_no_display_is_german(self):
        for arguments, environment, mistake in no_display_cases(self.runtime.name):
            with self.subTest(arguments=arguments, environment=environment):
                result = run(arguments, self.GERMAN, **self.qt, **environment)
                self.assertEqual((result.returncode, result.stdout), (1, ""))
                self.assertEqual(result.stderr, f"tobrella: {german(mistake)}\n")


class ManualPage(unittest.TestCase):
    def render(self, *options):
        # As lintian reads manual pages.
        environment = dict(os.environ, LC_ALL="C.UTF-8", MANROFFSEQ="", MANWIDTH="80")
        return subprocess.run(["man", *options, "-l", MAN_PAGE], env=environment,
                              capture_output=True, text=True, check=True)

    def test_man_finds_no_fault(self):
        rendered = self.render("--warnings", "-E", "UTF-8", "-Tutf8", "-Z")
        self.assertEqual(rendered.stderr, "")

    def test_options_are_those_help_prints(self):
        page = self.render().stdout
        shown = run(["--help"]).stdout
        self.assertTrue(help_options(shown))
        self.assertEqual(man_options(page), help_options(shown))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
