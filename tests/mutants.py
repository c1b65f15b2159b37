#!/usr/bin/env python3
"""How many small faults the tests catch: one change at a time (a comparison flipped, a logical
operator swapped, a call dropped, a constant changed), each built and tested in a copy of the
tree of its own, counted by folder.

    tests/mutants.py [--per-folder N] [--workers N] [--seed N] [--folders a,b] [--keep DIR]
    tests/mutants.py --retest build/mutants/report.txt     the survivors again, after new tests

Each worker has its own copy of the committed tree under build/mutants (or --keep) with its own
build of the default preset (no benchmarks) and, for platform/windows, of tsan-windows. A change
that does not build is no mutant and is not counted. A mutant is caught when a test fails or
runs out of its time; the fast tests run first, the terminal tests only where they did not
catch it. What is left is listed at the end, with the table; the whole report goes to
build/mutants/report.txt.
"""
import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

FOLDERS = ["core", "console", "input", "app", "program", "platform", "platform/terminal",
           "platform/posix", "platform/windows", "platform/web"]
# Only what the tests on this system can reach: the page's machine needs the browser, the
# Windows calls themselves wine.
SKIPPED_FILES = {"platform/web/web_machine.cpp", "platform/windows/win32_console.cpp",
                 "platform/windows/windows_platform.cpp", "platform/windows/main_windows.cpp"}

RELATIONS = [(" <= ", " < "), (" < ", " <= "), (" >= ", " > "), (" > ", " >= "),
             (" == ", " != "), (" != ", " == "), (" && ", " || "), (" || ", " && ")]
CALL = re.compile(r"^(\s+)(?!return\b|case\b|delete\b|throw\b)[A-Za-z_][\w:]*(?:(?:\.|->)\w+)*\(.*\);\s*$")
NUMBER = re.compile(r"(?<![\w.'])(\d+)(?![\w.'])")


def code_lines(path):
    """The lines that are code: no comments, includes, or static_asserts."""
    with open(path, encoding="utf-8") as source:
        lines = source.read().split("\n")
    for number, line in enumerate(lines):
        stripped = line.strip()
        if not stripped or stripped.startswith(("//", "#", "static_assert", "*")):
            continue
        yield number, line.split("//")[0] if "//" in line and '"' not in line else line


def mutants_of(relative):
    path = os.path.join(ROOT, relative)
    found = []
    for number, line in code_lines(path):
        for old, new in RELATIONS:
            start = 0
            while (at := line.find(old, start)) >= 0:
                found.append((relative, number, at, old, new, "flip"))
                start = at + 1
        if CALL.match(line) and not line.rstrip().endswith(") {"):
            found.append((relative, number, 0, line, "", "drop"))
        if '"' not in line and "[" not in line:
            for match in NUMBER.finditer(line):
                value = int(match.group(1))
                found.append((relative, number, match.start(), match.group(1),
                              str(value + 1 if value != 1 else 0), "constant"))
    return found


def folder_of(relative):
    folder = os.path.dirname(relative)
    return folder if folder in FOLDERS else None


def choose(per_folder, seed, folders):
    chosen = []
    rng = random.Random(seed)
    for folder in folders:
        candidates = []
        for name in sorted(os.listdir(os.path.join(ROOT, folder))):
            relative = f"{folder}/{name}"
            if not name.endswith((".cpp", ".hpp")) or relative in SKIPPED_FILES:
                continue
            candidates += mutants_of(relative)
        rng.shuffle(candidates)
        chosen += [(folder, m) for m in candidates[: per_folder * 3]]  # spares for unbuildable
    return chosen


def survivors_of(report):
    """The mutants a report lists as survived, each as the line it became."""
    chosen = []
    for line in open(report, encoding="utf-8"):
        match = re.match(r"^survived (\S+):(\d+) (\w+): (.*)$", line.rstrip("\n"))
        if match:
            relative, number, kind, changed = match.groups()
            chosen.append((folder_of(relative), (relative, int(number) - 1, 0, "", changed, "line")))
    return chosen


def apply(tree, mutant):
    relative, number, at, old, new, kind = mutant
    path = os.path.join(tree, relative)
    with open(path, encoding="utf-8") as source:
        original = source.read()
    lines = original.split("\n")
    line = lines[number]
    if kind == "line":
        lines[number] = re.match(r"^\s*", line).group(0) + new
    elif kind == "drop":
        lines[number] = re.match(r"^\s*", line).group(0) + ";"
    else:
        lines[number] = line[:at] + new + line[at + len(old):]
    with open(path, "w", encoding="utf-8") as source:
        source.write("\n".join(lines))
    return path, original, lines[number].strip()


def run(command, cwd, timeout):
    try:
        return subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=timeout).returncode
    except subprocess.TimeoutExpired:
        return -1


class Worker:
    def __init__(self, base, index):
        self.tree = os.path.join(base, f"tree{index}")
        self.build = os.path.join(self.tree, "build", "default")
        self.seam = os.path.join(self.tree, "build", "seam")

    def prepare(self, windows):
        # The committed tree; in a copy made before, only the files that changed since, so that
        # the build there stays as far as it can.
        fresh = self.tree + ".fresh"
        shutil.rmtree(fresh, ignore_errors=True)
        os.makedirs(fresh)
        archive = subprocess.Popen(["git", "-C", ROOT, "archive", "HEAD"], stdout=subprocess.PIPE)
        subprocess.run(["tar", "-x", "-C", fresh], stdin=archive.stdout, check=True)
        archive.wait()
        for folder, _, names in os.walk(fresh):
            for name in names:
                source = os.path.join(folder, name)
                target = os.path.join(self.tree, os.path.relpath(source, fresh))
                if os.path.exists(target):
                    with open(source, "rb") as new, open(target, "rb") as old:
                        if new.read() == old.read():
                            continue
                os.makedirs(os.path.dirname(target), exist_ok=True)
                shutil.copyfile(source, target)
                shutil.copymode(source, target)
        shutil.rmtree(fresh)
        subprocess.run(["cmake", "-S", ".", "-B", self.build, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Debug", "-DGAINWISE_TESTS=ON", "-DGAINWISE_BENCH=OFF"],
                       cwd=self.tree, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["ninja", "-C", self.build, "-j2"], check=True, stdout=subprocess.DEVNULL)
        if windows:
            subprocess.run(["cmake", "-S", ".", "-B", self.seam, "-G", "Ninja",
                            "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DCMAKE_CXX_COMPILER=clang++",
                            "-DGAINWISE_TESTS=ON", "-DGAINWISE_WINDOWS_SEAM=ON"],
                           cwd=self.tree, check=True, stdout=subprocess.DEVNULL)
            subprocess.run(["ninja", "-C", self.seam, "-j2"], check=True, stdout=subprocess.DEVNULL)

    def test(self, folder, mutant):
        """'caught', 'survived' or None (does not build)."""
        path, original, changed = apply(self.tree, mutant)
        try:
            windows = folder == "platform/windows"
            build = self.seam if windows else self.build
            if run(["ninja", "-C", build, "-j2"], self.tree, 900) != 0:
                return None, changed
            ctest = ["ctest", "--test-dir", build, "-j2", "--timeout", "60", "--stop-on-failure",
                     "-LE", "exhaustive", "-E", "hostile.descriptor-limit|^web_"]
            if windows:
                return ("caught" if run(ctest, self.tree, 900) != 0 else "survived"), changed
            if run(ctest + ["-LE", "terminal|exhaustive"], self.tree, 900) != 0:
                return "caught", changed
            slow = ctest + ["-L", "terminal", "-E", "^stress|hostile.descriptor-limit"]
            return ("caught" if run(slow, self.tree, 1800) != 0 else "survived"), changed
        finally:
            with open(path, "w", encoding="utf-8") as source:
                source.write(original)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--per-folder", type=int, default=32)
    parser.add_argument("--workers", type=int, default=3)
    parser.add_argument("--seed", type=int, default=27)
    parser.add_argument("--folders", default=",".join(FOLDERS))
    parser.add_argument("--keep", default=os.path.join(ROOT, "build", "mutants"))
    parser.add_argument("--retest", help="a report: its survivors tried again, on the tree now")
    arguments = parser.parse_args()
    folders = arguments.folders.split(",")
    if arguments.retest:
        chosen = survivors_of(arguments.retest)
        arguments.per_folder = len(chosen)
        folders = [folder for folder in FOLDERS if any(f == folder for f, _ in chosen)]
    else:
        chosen = choose(arguments.per_folder, arguments.seed, folders)
    workers = [Worker(arguments.keep, i) for i in range(arguments.workers)]
    windows = "platform/windows" in folders
    with concurrent.futures.ThreadPoolExecutor(len(workers)) as pool:
        list(pool.map(lambda worker: worker.prepare(windows), workers))

    lock = threading.Lock()
    results = {folder: [] for folder in folders}  # (outcome, where, changed)
    pending = list(chosen)
    name = "retest.txt" if arguments.retest else "report.txt"
    report = open(os.path.join(arguments.keep, name), "w", encoding="utf-8")

    def take():
        with lock:
            while pending:
                folder, mutant = pending.pop(0)
                if len(results[folder]) < arguments.per_folder:
                    return folder, mutant
            return None

    def work(worker):
        while (item := take()) is not None:
            folder, mutant = item
            outcome, changed = worker.test(folder, mutant)
            if outcome is None:
                continue
            where = f"{mutant[0]}:{mutant[1] + 1}"
            with lock:
                if len(results[folder]) >= arguments.per_folder:
                    continue
                results[folder].append((outcome, where, changed))
                line = f"{outcome:8} {where} {mutant[5]}: {changed}"
                print(line, flush=True)
                report.write(line + "\n")
                report.flush()

    with concurrent.futures.ThreadPoolExecutor(len(workers)) as pool:
        list(pool.map(work, workers))

    total = caught = 0
    table = ["| Folder | Mutants | Caught | Score |", "|---|---|---|---|"]
    for folder in folders:
        done = results[folder]
        hits = sum(1 for outcome, _, _ in done if outcome == "caught")
        total += len(done)
        caught += hits
        score = 100.0 * hits / len(done) if done else 0.0
        table.append(f"| {folder} | {len(done)} | {hits} | {score:.1f} % |")
    table.append(f"| all | {total} | {caught} | {100.0 * caught / max(total, 1):.1f} % |")
    survivors = [f"survived {where}: {changed}" for folder in folders
                 for outcome, where, changed in results[folder] if outcome == "survived"]
    for line in table + survivors:
        print(line)
        report.write(line + "\n")
    report.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
