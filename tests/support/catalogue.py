# SPDX-License-Identifier: GPL-3.0-or-later
"""The game's texts as its catalogues (translations/tobrella_<language>.ts) translate them, so
that a test expects the words the catalogue gives rather than a copy of them."""

import os
import xml.etree.ElementTree as ElementTree

TRANSLATIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                            "translations")


def translated(language, context, source):
    """The catalogue's translation of the English text source in context. Fails when the
    catalogue has none that is finished: the game would then show the English text."""
    catalogue = ElementTree.parse(os.path.join(TRANSLATIONS, f"tobrella_{language}.ts"))
    for message in catalogue.getroot().iterfind(f"context[name='{context}']/message"):
        if message.findtext("source") == source:
            translation = message.find("translation")
            if translation.get("type") is None and translation.text:
                return translation.text
            break
    raise LookupError(f"the {language} catalogue does not translate {context} \"{source}\"")
