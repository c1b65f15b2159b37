#!/usr/bin/env python3
"""The time a program run as a coprocess takes to answer one line: a line is written to its
stdin (a pipe), and the clock runs until its answer line arrives on its stdout (a pipe). Prints
the median over the round trips, in milliseconds, or "none" where no answer came within the
guard (a program that keeps its output in a buffer).

  coprocess_answer.py ROUNDS LINE COMMAND...
"""
import os
import select
import statistics
import subprocess
import sys
import time

GUARD_SECONDS = 3.0  # as `read -t 3` waits: only a bound on a program that never answers


def main():
    rounds, line = int(sys.argv[1]), sys.argv[2].encode() + b"\n"
    child = subprocess.Popen(sys.argv[3:], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             bufsize=0)
    out = child.stdout.fileno()
    times = []
    try:
        for _ in range(rounds):
            start = time.perf_counter()
            child.stdin.write(line)
            answer = b""
            while not answer.endswith(b"\n"):
                ready, _, _ = select.select([out], [], [], GUARD_SECONDS)
                if not ready:
                    print("none")
                    return
                answer += os.read(out, 4096)
            times.append(time.perf_counter() - start)
    finally:
        child.stdin.close()
        child.kill()
        child.wait()
    print(f"{statistics.median(times) * 1000:.3f}")


main()
