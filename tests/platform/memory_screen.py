#!/usr/bin/env python3
"""The in-memory machine's screen of a case of reference_screens.json, as the lines the vterm
driver reports: each row's text, its colours in the order they first appear, the cursor and
the colours under it. What a terminal must show for the same keys.

    memory_screen.py REFERENCE.json CASE [PREFIX]
"""
import json
import sys

# PC colour numbers in ANSI order (the PC has blue at 1 and red at 4), as the program sends
# them: bright foregrounds as 90 to 97, which a terminal numbers 8 to 15.
ANSI = [0, 4, 2, 6, 1, 5, 3, 7]


def colours(attribute):
    foreground, background = attribute & 0x0F, (attribute >> 4) & 0x07
    return f"{ANSI[foreground & 7] + (8 if foreground >= 8 else 0)}/{ANSI[background]}"


def main():
    reference, name = sys.argv[1], sys.argv[2]
    prefix = sys.argv[3] if len(sys.argv) > 3 else ""
    case = next(c for c in json.load(open(reference, encoding="utf-8")) if c["name"] == name)
    screen = case["screen"]
    lines = [f"row {n + 1}|{row.rstrip(' ')}" for n, row in enumerate(screen["rows"])]
    for n, row in enumerate(screen["attributes"]):
        seen = []
        for attribute in row:
            if colours(attribute) not in seen:
                seen.append(colours(attribute))
        lines.append(f"colours {n + 1}|{' '.join(seen)}")
    cursor = screen["cursor"]
    shape = "block" if cursor["topLine"] < 6 else "underline"
    lines.append(f"cursor {cursor['row']} {cursor['column']} visible={int(cursor['visible'])} "
                 f"shape={shape} blink=1")
    under = screen["attributes"][cursor["row"] - 1][cursor["column"] - 1]
    lines.append(f"cursor-cell {colours(under)}")
    for line in lines:
        print(prefix + line)


if __name__ == "__main__":
    main()
