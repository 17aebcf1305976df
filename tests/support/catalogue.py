# SPDX-License-Identifier: GPL-3.0-or-later
"""The game's texts that the harnesses expect, each written here once in English, and as the
catalogues (translations/tobrella_<language>.ts) translate them: a test expects the words the
catalogue gives rather than a copy of them, and an English text the game no longer has fails
as soon as it is looked up."""

import functools
import glob
import os
import re
import xml.etree.ElementTree as ElementTree

TRANSLATIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                            "translations")

# The application's name: the caption of its splash and of the winner and draw messages, and
# its name on the accessibility bus. Not translated.
TITLE = "Tobrella"
MAKER = "Quenwick Designs"

# How a German player's desktop chooses the language: the environment the harnesses add for a
# game in German.
IN_GERMAN_ENVIRONMENT = {"LANGUAGE": "de", "LANG": "de_DE.UTF-8"}

# Each text by the name the harnesses use: its catalogue context and English source.
TEXTS = {
    "red to move": ("Module1", "Next move player 1 (Red)"),
    "yellow to move": ("Module1", "Next move player 2 (Yellow)"),
    "opponent": ("Module1", "Opponent"),
    "opponent question": ("Module1", "Do you want the computer to be player2 (yellow)?"),
    "player 1 won": ("Module1", "Player 1 Won!!!"),
    "game over": ("Form1", "Game over"),
    "new game question": ("Form1", "New game?"),
    "tagline": ("frmSplash", "For those fleeting moments of frustration or tedium!"),
    "version": ("frmSplash", "Version %1"),
    "cell": ("BoardAccessible", "Column %1, row %2: %3"),
    "empty": ("BoardAccessible", "empty"),
    "red": ("BoardAccessible", "red"),
    "yellow": ("BoardAccessible", "yellow"),
    "full": ("BoardAccessible", "Column %1 is full"),
    "line": ("BoardAccessible", "Four in a row: %1, %2, %3, %4"),
    "line cell": ("BoardAccessible", "column %1 row %2"),
}


@functools.lru_cache(maxsize=None)
def _catalogue(language):
    return ElementTree.parse(os.path.join(TRANSLATIONS, f"tobrella_{language}.ts")).getroot()


def translated(language, context, source):
    """The catalogue's translation of the English text source in context. Fails when the
    catalogue has none that is finished: the game would then show the English text."""
    for message in _catalogue(language).iterfind(f"context[name='{context}']/message"):
        if message.findtext("source") == source:
            translation = message.find("translation")
            if translation.get("type") is None and translation.text:
                return translation.text
            break
    raise LookupError(f"the {language} catalogue does not translate {context} \"{source}\"")


def _is_source(context, source):
    """Whether the game has this English text: every catalogue lists all of them."""
    any_language = re.match(r"tobrella_(.+)\.ts$", os.path.basename(
        sorted(glob.glob(os.path.join(TRANSLATIONS, "tobrella_*.ts")))[0])).group(1)
    return any(message.findtext("source") == source for message in
               _catalogue(any_language).iterfind(f"context[name='{context}']/message"))


class Texts:
    """The game's texts in one language: texts("cell", 3, 8, texts("red")) is what the game
    says of a red disc in column 3, row 8, with %1, %2, ... filled in."""

    def __init__(self, language="en"):
        self.language = language

    def __call__(self, name, *arguments):
        context, english = TEXTS[name]
        if self.language == "en":
            if not _is_source(context, english):
                raise LookupError(f"the game has no text {context} \"{english}\"")
            text = english
        else:
            text = translated(self.language, context, english)
        for number, argument in enumerate(arguments, start=1):
            text = text.replace(f"%{number}", str(argument))
        return text

    def cell(self, column, row, owner):
        return self("cell", column, row, self(owner))

    def to_move(self, player):
        return self(["red to move", "yellow to move"][player - 1])


ENGLISH = Texts("en")
