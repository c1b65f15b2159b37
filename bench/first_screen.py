#!/usr/bin/python3
"""The time from a program's start on a terminal to its first full screen.

  first_screen.py RUNS MARKER [--answer] -- COMMAND...

Starts COMMAND RUNS times on a fresh pseudo-terminal of 80 x 25 and prints the median, the
lowest and the highest time in milliseconds until the output holds MARKER (the text that comes
last on the first screen). The terminal never answers a question, or with --answer answers the
device-attributes request at once, as a terminal that answers only that does."""
import os
import pty
import select
import signal
import statistics
import struct
import sys
import termios
import fcntl
import time

DEVICE_ATTRIBUTES = b"\x1b[c"
ANSWER = b"\x1b[?62;22c"


def once(command, marker, answer):
    start = time.monotonic()
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.execvp(command[0], command)
    seen = b""
    answered = False
    deadline = start + 10
    while marker not in seen:
        left = deadline - time.monotonic()
        if left <= 0:
            break
        ready, _, _ = select.select([master], [], [], left)
        if not ready:
            continue
        try:
            chunk = os.read(master, 65536)
        except OSError:
            break
        seen += chunk
        if answer and not answered and DEVICE_ATTRIBUTES in seen:
            os.write(master, ANSWER)
            answered = True
    took = (time.monotonic() - start) * 1000
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(master)
    return took if marker in seen else None


def main():
    runs = int(sys.argv[1])
    marker = sys.argv[2].encode()
    rest = sys.argv[3:]
    answer = "--answer" in rest[: rest.index("--")]
    command = rest[rest.index("--") + 1 :]
    os.environ.setdefault("TERM", "xterm-256color")
    times = [once(command, marker, answer) for _ in range(runs)]
    if any(t is None for t in times):
        print("n/a n/a n/a")
        return
    print(f"{statistics.median(times):.2f} {min(times):.2f} {max(times):.2f}")


main()
