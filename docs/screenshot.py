#!/usr/bin/python3
"""The picture of the screen in the README: a voltage conversion of 2 and 1, typed into the
built program in a real terminal (a private tmux server at 80 x 25), captured with its colours
and cursor, and drawn cell by cell in DejaVu Sans Mono.

    /usr/bin/python3 docs/screenshot.py [GAINWISE [PNG]]
    (defaults: build/release/gainwise, docs/screen.png; needs tmux, python3-pil and
    fonts-dejavu-core)
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageDraw, ImageFont

COLUMNS, ROWS = 80, 25
KEYS = [["Enter"], ["Enter"], ["1", "Enter"], ["2", "Enter"], ["1", "Enter"]]
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
FALLBACK = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"  # for a glyph the mono font lacks
SIZE = 16

# The PC's sixteen text colours, as the terminal's eight plain and eight bright ones.
PALETTE = [
    (0, 0, 0), (170, 0, 0), (0, 170, 0), (170, 85, 0),
    (0, 0, 170), (170, 0, 170), (0, 170, 170), (170, 170, 170),
    (85, 85, 85), (255, 85, 85), (85, 255, 85), (255, 255, 85),
    (85, 85, 255), (255, 85, 255), (85, 255, 255), (255, 255, 255),
]
DEFAULT_FOREGROUND, DEFAULT_BACKGROUND = PALETTE[7], PALETTE[0]


def capture(program):
    """The pane after the conversion: its rows with escapes, and the cursor (row, column, shown)."""
    work = tempfile.mkdtemp()
    env = dict(os.environ, TMUX_TMPDIR=work)
    server = f"gainwise-screenshot-{os.getpid()}"

    def tmux(*arguments):
        return subprocess.run(["tmux", "-L", server, "-f", "/dev/null", *arguments], env=env,
                              check=True, capture_output=True, text=True).stdout

    def wait_for(text):
        for _ in range(200):
            if text in tmux("capture-pane", "-p"):
                return
            time.sleep(0.05)
        sys.exit(f"the screen never showed {text!r}")

    try:
        tmux("new-session", "-d", "-x", str(COLUMNS), "-y", str(ROWS),
             f"LC_ALL=C.UTF-8 '{program}'; sleep 600")
        wait_for("Gainwise Power")
        time.sleep(0.3)  # the terminal is raw once the first screen stands
        for keys in KEYS:
            tmux("send-keys", *keys)
            time.sleep(0.2)
        wait_for("is Equal to")
        rows = tmux("capture-pane", "-p", "-e").split("\n")[:ROWS]
        y, x, shown = tmux("display", "-p", "#{cursor_y} #{cursor_x} #{cursor_flag}").split()
        return rows, (int(y), int(x), shown == "1")
    finally:
        subprocess.run(["tmux", "-L", server, "kill-server"], env=env, capture_output=True)
        shutil.rmtree(work, ignore_errors=True)


def cells(rows):
    """Each row as 80 cells of (character, foreground, background), from the text and its SGR
    (which tmux writes only where the colours change, so they carry from row to row)."""
    grid = []
    foreground, background, bright = 7, 0, False
    for row in rows:
        line = []
        for escape, text in re.findall(r"\x1b\[([0-9;]*)m|([^\x1b]+)", row):
            if not escape and not text:  # a bare "\x1b[m"
                escape = "0"
            for code in (int(c or 0) for c in escape.split(";")) if escape else ():
                if code == 0:
                    foreground, background, bright = 7, 0, False
                elif code == 1:
                    bright = True
                elif 30 <= code <= 37:
                    foreground = code - 30
                elif 90 <= code <= 97:
                    foreground = code - 90 + 8
                elif 40 <= code <= 47:
                    background = code - 40
                elif 100 <= code <= 107:
                    background = code - 100 + 8
                elif code == 39:
                    foreground = 7
                elif code == 49:
                    background = 0
            shade = foreground + 8 if bright and foreground < 8 else foreground
            line += [(character, PALETTE[shade], PALETTE[background]) for character in text]
        # The rest of the row is blank in the colours last set, as the terminal keeps them.
        shade = foreground + 8 if bright and foreground < 8 else foreground
        line += [(" ", PALETTE[shade], PALETTE[background])] * (COLUMNS - len(line))
        grid.append(line[:COLUMNS])
    return grid


def render(grid, cursor, path):
    font = ImageFont.truetype(FONT, SIZE)
    fallback = ImageFont.truetype(FALLBACK, SIZE)
    ascent, descent = font.getmetrics()
    width, height = round(font.getlength("M")), ascent + descent
    image = Image.new("RGB", (COLUMNS * width, ROWS * height), DEFAULT_BACKGROUND)
    draw = ImageDraw.Draw(image)
    for y, line in enumerate(grid):
        for x, (character, foreground, background) in enumerate(line):
            left, top = x * width, y * height
            draw.rectangle([left, top, left + width - 1, top + height - 1], fill=background)
            if character != " ":
                face = font if font.getmask(character).getbbox() else fallback
                draw.text((left, top + ascent), character, font=face, fill=foreground, anchor="ls")
    row, column, shown = cursor
    if shown:  # the overwrite cursor: an underline in the cell's foreground
        left, top = column * width, row * height
        draw.rectangle([left, top + height - 3, left + width - 1, top + height - 2],
                       fill=grid[row][column][1])
    image.save(path, optimize=True)


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release/gainwise")
    path = sys.argv[2] if len(sys.argv) > 2 else "docs/screen.png"
    rows, cursor = capture(program)
    render(cells(rows), cursor, path)
    print(f"{path}: {COLUMNS} x {ROWS} cells, cursor at row {cursor[0] + 1}, column {cursor[1] + 1}")


if __name__ == "__main__":
    main()
