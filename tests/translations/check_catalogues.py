#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a shipped catalogue is not complete for the code and the desktop files as they
are now: a text without its translation (unfinished, untranslated, fuzzy), or a translation of
a text the code no longer has (vanished, obsolete).

The Qt catalogues are brought up to date with lupdate and the gettext ones with msgmerge, each
into a scratch copy, exactly as a translator would update them; the copies are then inspected.

Usage: check_catalogues.py --translations DIR --desktop FILE --metainfo FILE --its FILE
           --sources FILE... -- LUPDATE [OPTION...]
"""

import argparse
import pathlib
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

# The desktop entry's keys a translator sees; Name is the product's name and stays.
DESKTOP_KEYS = ["GenericName", "Comment", "Keywords"]


def run(*args):
    result = subprocess.run(args, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{' '.join(map(str, args))} failed:\n{result.stderr}")
    return result.stdout


def languages(folder):
    lines = (folder / "LINGUAS").read_text().splitlines()
    return [line.strip() for line in lines if line.strip() and not line.startswith("#")]


def qt_problems(args, folder, scratch):
    copies = []
    for language in languages(folder):
        source = folder / f"tobrella_{language}.ts"
        if not source.exists():
            yield f"{source.name}: missing"
            continue
        copies.append(scratch / source.name)
        shutil.copy(source, copies[-1])
    if not copies:
        return
    run(*args.lupdate, *args.sources, "-ts", *copies)
    for copy in copies:
        for context in ElementTree.parse(copy).getroot().iter("context"):
            name = context.findtext("name")
            for message in context.iter("message"):
                translation = message.find("translation")
                state = translation.get("type") or ("unfinished" if not translation.text else "")
                if state:
                    yield f"{copy.name}: {state}: {name}: {message.findtext('source')!r}"


def gettext_problems(args, folder, scratch):
    desktop = scratch / "desktop.pot"
    metainfo = scratch / "metainfo.pot"
    template = scratch / "tobrella.pot"
    run("xgettext", "-L", "Desktop", "-k", *[f"-k{key}" for key in DESKTOP_KEYS],
        "-o", desktop, args.desktop)
    run("xgettext", f"--its={args.its}", "-o", metainfo, args.metainfo)
    run("msgcat", "-o", template, desktop, metainfo)
    for language in languages(folder):
        source = folder / f"{language}.po"
        if not source.exists():
            yield f"{source.name}: missing"
            continue
        merged = scratch / source.name
        run("msgmerge", "--quiet", "--no-fuzzy-matching", "-o", merged, source, template)
        for state, option in (("untranslated", "--untranslated"), ("fuzzy", "--only-fuzzy"),
                              ("obsolete", "--only-obsolete")):
            for text in message_ids(run("msgattrib", option, "--no-wrap", merged)):
                yield f"{source.name}: {state}: {text!r}"


def message_ids(po):
    """The msgids of a .po file's text, the header's empty one left out. A text with a line break
    starts as msgid "" and goes on in the lines after it, even unwrapped."""
    msgid = None
    for line in po.splitlines() + [""]:
        line = line.removeprefix("#~ ")
        if line.startswith('msgid "'):
            msgid = line[len('msgid "'):-1]
        elif msgid is not None and line.startswith('"'):
            msgid += line[1:-1]
        else:
            if msgid:
                yield msgid
            msgid = None


def main():
    if "--" not in sys.argv:
        sys.exit(__doc__)
    split = sys.argv.index("--")
    parser = argparse.ArgumentParser()
    parser.add_argument("--sources", nargs="+", required=True)
    parser.add_argument("--translations", type=pathlib.Path, required=True)
    parser.add_argument("--desktop", required=True)
    parser.add_argument("--metainfo", required=True)
    parser.add_argument("--its", required=True)
    args = parser.parse_args(sys.argv[1:split])
    args.lupdate = sys.argv[split + 1:]

    with tempfile.TemporaryDirectory(prefix="tobrella-catalogues-") as scratch:
        scratch = pathlib.Path(scratch)
        problems = [*qt_problems(args, args.translations, scratch),
                    *gettext_problems(args, args.translations, scratch)]
    for problem in problems:
        print(problem)
    if problems:
        print("FAILED: the catalogues need a translator's work "
              "(cmake --build <build> --target update_translations, then translate)")
        return 1
    print(f"PASSED: {', '.join(languages(args.translations))} complete")
    return 0


if __name__ == "__main__":
    sys.exit(main())
