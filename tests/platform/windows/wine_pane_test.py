#!/usr/bin/python3
"""gainwise.exe under wine in a private tmux pane of 80 x 25, keys sent as tmux sends them,
compared cell for cell, with colours and the cursor's place, with what the in-memory machine
shows for the same keys (the reference screens of the browser tests), and its exit status with
the in-memory machine's ending status.

    wine_pane_test.py <wine-run> <wine prefix> <gainwise.exe> <reference.json> <case>

Wine draws the console's cells on the terminal with their colours; it sends nothing for the
cursor's shape and plays Beep as one bell, so those are checked only at the seam.

Each key is sent once the program waits for one, and taken once it waits again (or has ended),
as the program notes in the file GAINWISE_WAITS names; the pane, which wine draws after the
program has written, is then read until it shows what is expected, up to a deadline.
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

wine_run, prefix, program, reference_file, case_name = sys.argv[1:6]
if shutil.which("tmux") is None:
    print("skipped: no tmux (install the Debian package tmux)")
    sys.exit(77)

# "small window": a pane of 70 x 20, which shows the line asking for room, and the break,
# which is not held back as the keys are.
small_window = case_name == "small window"
# "..., keys from a file": the same keys as the bytes of stdin, the screen still on the console.
KEYS_FROM_A_FILE = ", keys from a file"
keys_from_a_file = case_name.endswith(KEYS_FROM_A_FILE)
# "..., screens to a file": the keys typed at the console, the screens as lines to stdout.
SCREENS_TO_A_FILE = ", screens to a file"
screens_to_a_file = case_name.endswith(SCREENS_TO_A_FILE)
# "..., in a larger window": a pane of 100 x 30 full of earlier text, blank beyond the screen.
LARGER_WINDOW = ", in a larger window"
larger_window = case_name.endswith(LARGER_WINDOW)
reference_name = case_name[:-len(KEYS_FROM_A_FILE)] if keys_from_a_file else \
    case_name[:-len(SCREENS_TO_A_FILE)] if screens_to_a_file else \
    case_name[:-len(LARGER_WINDOW)] if larger_window else case_name
with open(reference_file, encoding="utf-8") as f:
    reference = {"steps": [{"press": "Control+c"}], "ended": True, "status": 3} if small_window \
        else next(c for c in json.load(f) if c["name"] == reference_name)

# The browser's names of the keys the cases press, as tmux sends them. Wine takes Home and
# End from the terminal only as ESC [ H and ESC [ F.
TMUX_KEYS = {
    "Enter": ["Enter"],
    "ArrowLeft": ["Left"],
    "ArrowRight": ["Right"],
    "Insert": ["IC"],
    "Delete": ["DC"],
    "End": ["-l", "\x1b[F"],
    "Backspace": ["BSpace"],
    "Escape": ["Escape"],
    "Control+End": ["C-End"],
    "ArrowUp": ["Up"],
    "ArrowDown": ["Down"],
    "Home": ["-l", "\x1b[H"],
    "Control+Home": ["C-Home"],
    "Control+ArrowLeft": ["C-Left"],
    "Control+ArrowRight": ["C-Right"],
    "PageUp": ["PPage"],
    "Control+PageDown": ["C-NPage"],
    "F1": ["F1"],
    "F10": ["F10"],
    "Alt+a": ["M-a"],
    "Tab": ["Tab"],
    "Control+a": ["C-a"],
    "Control+d": ["C-d"],
    "Control+g": ["C-g"],
    "Control+c": ["C-c"],
    "Control+e": ["C-e"],
}

# The terminal's colours (in the order of their SGR codes) as the PC's colour numbers.
PC_COLOUR_OF_SGR = [0, 4, 2, 6, 1, 5, 3, 7]
# For the foreground and the background: the first SGR code of the eight colours, of the eight
# bright ones, and the code of the terminal's default.
SGR_LAYERS = [(30, 90, 39), (40, 100, 49)]

# A bound that runs out stops the test by SIGTERM: it leaves as a failure does, through the
# clean-up at the end.
signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAIL (%s): stopped by SIGTERM" % case_name))
work = tempfile.mkdtemp(prefix="gainwise-wine-pane-")
waits_file = os.path.join(work, "waits")
env = dict(os.environ, TMUX_TMPDIR=work, LC_ALL="C.UTF-8", TERM="xterm-256color",
           GAINWISE_WAITS=waits_file)
server = "gainwise-wine-%d" % os.getpid()
status_file = os.path.join(work, "status")


def tmux(*arguments, check=True):
    return subprocess.run(["tmux", "-L", server, "-f", "/dev/null", *arguments], env=env,
                          check=check, capture_output=True, text=True).stdout


def fail(message):
    print("FAIL (%s): %s" % (case_name, message), file=sys.stderr)
    print("--- screen:\n" + tmux("capture-pane", "-p", check=False), file=sys.stderr)
    sys.exit(1)


def capture():
    return tmux("capture-pane", "-p", "-e")


def until(what, holds, seconds=90):
    """Polls until holds() gives something true, and returns it (90 s: a cold wine on a machine
    with every core busy)."""
    deadline = time.monotonic() + seconds
    while True:
        result = holds()
        if result:
            return result
        if time.monotonic() > deadline:
            fail("never: " + what)
        time.sleep(0.02)


def pane_is_raw():
    """Whether wine has taken the pane's terminal: keys typed before would be cooked by its line
    discipline, a CR made an LF."""
    tty = tmux("display", "-p", "#{pane_tty}").strip()
    modes = subprocess.run(["stty", "-a", "-F", tty], capture_output=True, text=True).stdout
    return "-icanon" in modes.split()


def waits():
    """The program's waits for a key, and its end, so far."""
    try:
        with open(waits_file) as f:
            return sum(1 for line in f if line == "waiting\n" or line.startswith("ended "))
    except FileNotFoundError:
        return 0


def cells_of(captured):
    """The pane's 25 rows of 80 (character, foreground, background), None for the terminal's
    default colour."""
    rows = []
    colours = [None, None]  # foreground, background
    for line in captured.split("\n")[:25]:
        row = []
        for piece in re.split(r"(\x1b\[[0-9;]*m)", line):
            if piece.startswith("\x1b["):
                for code in [int(c or 0) for c in piece[2:-1].split(";")]:
                    if code == 0:
                        colours = [None, None]
                    for layer, (normal, bright, default) in enumerate(SGR_LAYERS):
                        if normal <= code <= normal + 7:
                            colours[layer] = PC_COLOUR_OF_SGR[code - normal]
                        elif bright <= code <= bright + 7:
                            colours[layer] = PC_COLOUR_OF_SGR[code - bright] + 8
                        elif code == default:
                            colours[layer] = None
                continue
            row.extend((c, *colours) for c in piece)
        row += [(" ", colours[0], None)] * (80 - len(row))
        rows.append(row[:80])
    rows += [[(" ", None, None)] * 80] * (25 - len(rows))
    return rows


def difference(captured):
    """How the pane differs from the reference screen, or None."""
    expected_rows = reference["screen"]["rows"]
    expected_attributes = reference["screen"]["attributes"]
    for r, row in enumerate(cells_of(captured)):
        text = "".join(c for c, _, _ in row)
        if text.rstrip() != expected_rows[r].rstrip():
            return "row %d is\n%r, not\n%r" % (r + 1, text.rstrip(), expected_rows[r].rstrip())
        for column, (character, foreground, background) in enumerate(row):
            attribute = expected_attributes[r][column]
            # A blank shows no foreground; the default background is the black of the PC's.
            shown_background = 0 if background is None else background
            if shown_background != attribute >> 4 or (
                    character != " " and foreground != attribute & 0x0F):
                return "cell %d,%d ('%s') has colours %s on %s, not attribute %02X" % (
                    r + 1, column + 1, character, foreground, background, attribute)
    cursor = reference["screen"]["cursor"]
    y, x = (int(n) for n in tmux("display", "-p", "#{cursor_y} #{cursor_x}").split())
    if (y + 1, x + 1) != (cursor["row"], cursor["column"]):
        return "the cursor is at %d,%d, not %d,%d" % (y + 1, x + 1, cursor["row"], cursor["column"])
    return None


def expect_reference_screen():
    deadline = time.monotonic() + 90
    while True:
        wrong = difference(capture())
        if wrong is None:
            return
        if time.monotonic() > deadline:
            fail(wrong)
        time.sleep(0.02)


def send(step):
    before = waits()
    if "text" in step:
        tmux("send-keys", "-l", step["text"])
    else:
        tmux("send-keys", *TMUX_KEYS[step["press"]])
    until("the program took %s" % step, lambda: waits() > before)


try:
    script = os.path.join(work, "run")
    keys_file = "/dev/tty"
    if keys_from_a_file:
        keys_file = os.path.join(work, "keys")
        with open(keys_file, "w") as f:
            f.write("".join(step.get("text", "\n") for step in reference["steps"]))
    screens_file = os.path.join(work, "screens") if screens_to_a_file else "/dev/tty"
    with open(script, "w") as f:
        if larger_window:
            f.write("for i in $(seq 30); do printf '%099d\\n' $i; done\n")
        f.write('"%s" "%s" "%s" < "%s" > "%s"\necho $? > "%s.new"; mv "%s.new" "%s"\n'
                'exec sleep infinity\n' % (wine_run, prefix, program, keys_file, screens_file,
                                   status_file, status_file, status_file))
    # bash, which outlives a Ctrl-C that its program took as a key (dash would die of it).
    width, height = ("70", "20") if small_window else ("100", "30") if larger_window else \
        ("80", "25")
    tmux("new-session", "-d", "-x", width, "-y", height, "bash " + script)
    if small_window:
        until("the line asking for room", lambda: capture().split("\n")[0] ==
              "Please make this window at least 80 x 25 (it is 70 x 20).")
    else:
        # Its first wait, or its end where the keys come from a file.
        until("the program waited for its first key", lambda: waits() > 0)
        if not keys_from_a_file:
            until("the console took the terminal", pane_is_raw)
    for step in [] if keys_from_a_file else reference["steps"]:
        send(step)
    if reference["ended"]:
        until("the program ended", lambda: os.path.exists(status_file))
        with open(status_file) as f:
            status = int(f.read())
        if status != reference["status"]:
            fail("exit status %d, not %d" % (status, reference["status"]))
    if small_window:
        # The break's line below the request, as the terminal shows it.
        rows = tmux("capture-pane", "-p").split("\n")
        if rows[1].rstrip() != "*Break*":
            fail("row 2 is %r, not the break's line" % rows[1])
        print("ok: %s" % case_name)
        sys.exit(0)
    if screens_to_a_file:
        # The last screen ends the lines, as the Linux build writes them.
        with open(screens_file, encoding="utf-8") as f:
            lines = f.read().split("\n")
        expected = [row.rstrip() for row in reference["screen"]["rows"]]
        while expected and not expected[-1]:
            expected.pop()
        if lines[-1] != "" or lines[-1 - len(expected):-1] != expected:
            fail("the lines end with\n%s\nnot\n%s" % ("\n".join(lines[-1 - len(expected):]),
                                                     "\n".join(expected)))
        if tmux("capture-pane", "-p").strip():
            fail("the console shows what went to the file")
        print("ok: %s" % case_name)
        sys.exit(0)
    expect_reference_screen()
    if larger_window:
        rows = tmux("capture-pane", "-p").split("\n")
        for r, row in enumerate(rows[:30]):
            beyond = row[80:] if r < 25 else row
            if beyond.strip():
                fail("row %d keeps earlier text beyond the screen: %r" % (r + 1, beyond))
    print("ok: %s" % case_name)
finally:
    subprocess.run(["tmux", "-L", server, "kill-server"], env=env, capture_output=True)
    shutil.rmtree(work, ignore_errors=True)
