#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the program's images into resources/: the splash picture (a JPEG of 562 x 740 pixels)
and the icon (16 x 16 and 32 x 32 in 16 colours, a 256 x 256 PNG and an SVG).

Only the standard library and ImageMagick's `convert`; the output is committed, so this runs
only when the pictures change."""

import pathlib
import subprocess

RESOURCES = pathlib.Path(__file__).resolve().parent.parent / "resources"

BOARD_BLUE = "#0000c0"
RED = "#e8231f"
YELLOW = "#ffd21a"
EMPTY = "#e9eef8"


def convert(*args):
    subprocess.run(["convert", *map(str, args)], check=True)


def circle(cx, cy, r):
    return f"circle {cx:.1f},{cy:.1f} {cx + r:.1f},{cy:.1f}"


def disc(draw, cx, cy, r, colour, opacity=1.0):
    """A disc with a darker rim and a soft highlight, so it reads as a token, not a dot."""
    if opacity < 1.0:
        draw += ["-fill", f"{colour}{int(opacity * 255):02x}", "-stroke", "none"]
    else:
        draw += ["-fill", colour, "-stroke", "#00000060", "-strokewidth", "2"]
    draw += ["-draw", circle(cx, cy, r), "-stroke", "none"]
    draw += ["-fill", f"#ffffff{int(opacity * 70):02x}"]
    draw += ["-draw", circle(cx - r * 0.28, cy - r * 0.3, r * 0.38)]


def splash_picture():
    width, height = 562, 740
    columns = rows = 8
    cell = 62
    left = (width - columns * cell) // 2
    top = height - rows * cell - 30
    radius = 24

    draw = ["-size", f"{width}x{height}", "gradient:#3b4fa8-#070b2a"]
    # A few faint stars in the dusk above the board.
    draw += ["-fill", "#ffffff50", "-stroke", "none"]
    for x, y, r in [(60, 40, 2), (150, 95, 1.5), (480, 60, 2), (410, 150, 1.5),
                    (250, 30, 1.5), (520, 180, 1), (90, 170, 1), (330, 110, 1)]:
        draw += ["-draw", circle(x, y, r)]

    # The board, with a drop shadow.
    draw += ["-fill", "#00000070",
             "-draw", f"roundrectangle {left + 6},{top + 8} {left + columns * cell + 6},"
                      f"{top + rows * cell + 8} 18,18"]
    draw += ["-fill", BOARD_BLUE, "-stroke", "#0a0a70", "-strokewidth", "3",
             "-draw", f"roundrectangle {left},{top} {left + columns * cell},"
                      f"{top + rows * cell} 18,18", "-stroke", "none"]

    # A game in progress: columns of discs counted from the bottom row.
    played = {0: "R", 1: "YR", 2: "RYR", 3: "YRYY", 4: "RY", 5: "Y", 6: "RRY", 7: ""}
    for x in range(columns):
        for y in range(rows):
            height_from_bottom = rows - 1 - y
            stack = played[x]
            cx = left + x * cell + cell / 2
            cy = top + y * cell + cell / 2
            if height_from_bottom < len(stack):
                colour = RED if stack[height_from_bottom] == "R" else YELLOW
                disc(draw, cx, cy, radius, colour)
            else:
                draw += ["-fill", "#00004080", "-draw", circle(cx + 1.5, cy + 2, radius)]
                draw += ["-fill", EMPTY, "-draw", circle(cx, cy, radius)]

    # Two discs on their way down, each with a fading trail.
    for column, y, colour in [(4, 150, RED), (6, 95, YELLOW)]:
        cx = left + column * cell + cell / 2
        for step, opacity in [(3, 0.10), (2, 0.18), (1, 0.30)]:
            disc(draw, cx, y - step * 20, radius * (1 - step * 0.06), colour, opacity)
        disc(draw, cx, y, radius, colour)

    convert(*draw, "-quality", "92", "-sampling-factor", "4:2:0", "-strip",
            RESOURCES / "splash.jpg")


def icon_draw(size):
    """A red and a yellow disc on the board's dark blue, drawn at `size` pixels."""
    s = size / 32
    corner = 4 * s
    return ["-size", f"{size}x{size}", "xc:none",
            "-fill", "#000080",
            "-draw", f"roundrectangle 0,0 {size - 1},{size - 1} {corner},{corner}",
            "-fill", RED, "-draw", circle(11 * s, 19.5 * s, 8.5 * s),
            "-fill", YELLOW, "-draw", circle(21 * s, 12.5 * s, 8.5 * s)]


def icons():
    for size in (16, 32):
        convert(*icon_draw(size), "+dither", "-colors", "16", "-strip",
                f"PNG8:{RESOURCES / f'tobrella-{size}.png'}")
    convert(*icon_draw(256), "-strip", RESOURCES / "tobrella-256.png")
    (RESOURCES / "tobrella.svg").write_text(
        '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">\n'
        '  <rect width="32" height="32" rx="4" fill="#000080"/>\n'
        f'  <circle cx="11" cy="19.5" r="8.5" fill="{RED}"/>\n'
        f'  <circle cx="21" cy="12.5" r="8.5" fill="{YELLOW}"/>\n'
        '</svg>\n')


if __name__ == "__main__":
    splash_picture()
    icons()
