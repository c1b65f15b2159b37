#!/usr/bin/env python3
"""Typed input for the program in pipe mode, as a person at the keyboard would type it.

    typed_input.py load BYTES   keys for at least BYTES bytes: long replies, editing keys,
                                conversions; the session ends normally ("4", Enter)
    typed_input.py beeps        one menu reply "2" with every key that is refused by a beep
                                typed into it, then a power-free end

The load keeps clear of keys that sound a tone: each tone takes real time (the error beep
about 0.11 s, the bell 0.22 s), so a megabyte of them would measure the clock, not the
program. Those keys are exercised once each by the "beeps" input instead.
"""
import sys

ESC = "\x1b"
CSI = ESC + "["
SS3 = ESC + "O"

# Code page 437 characters above 127 as a UTF-8 terminal sends them; each one enters itself.
HIGH_GLYPHS = (
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟"
    "╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■"
)
# Control codes and low glyphs that line entry stores as characters without a tone.
STORED_CONTROLS = "\x01\x04\x0f\x10\x11\x13\x14\x15\x16\x17\x18\x19\x1a"
STORED_LOW_GLYPHS = "☺♦☼►◄‼¶§▬↨↑↓→"
PRINTABLE = "".join(chr(c) for c in range(32, 127))

END_KEYS = [SS3 + "F", CSI + "4~", CSI + "8~", CSI + "1;2F", CSI + "4$", CSI + "8$", CSI + "F"]
CTRL_END_KEYS = [CSI + "1;5F", CSI + "4;5~", CSI + "8^", CSI + "4^", CSI + "4@", SS3 + "5F",
                 CSI + "5F", "\x05"]
ENTER_KEYS = ["\r\n", "\n", "\r", SS3 + "M"]


def long_reply(enter):
    # 1 + 95 + 13 + 13 + 120 = 242 characters: under the 255 limit, so nothing beeps.
    return "Q" + PRINTABLE + STORED_CONTROLS + STORED_LOW_GLYPHS + HIGH_GLYPHS[:120] + enter


def editing_reply(enter):
    keys = [
        "abc", CSI + "D", SS3 + "D", "X",        # overwrite: aXc
        CSI + "2~", "Y",                          # insert: aXYc
        CSI + "3~", "\x7f", "\x08",               # Del, then two Backspaces: a
        CSI + "1;2D", CSI + "d", CSI + "C", CSI + "c", CSI + "1D", CSI + "1;1C",
        CSI + "2;2~", CSI + "2$", CSI + "3;2~", CSI + "3$", "\x12", "\x1c", "\x1d",
    ]
    keys += [key + "de" for key in END_KEYS]
    keys += [CSI + "2D" + key for key in CTRL_END_KEYS]
    keys += ["\x0e", "\t", CSI + "6;5~", CSI + "6^", CSI + "6@", ESC + "\x01", ESC + "\x04"]
    keys += [SS3 + chr(final) for final in range(ord("j"), ord("y") + 1)]
    keys += ["\x0e", "z9", enter]
    return "".join(keys)


def conversion(enter):
    # Power of 1E3 against 2, and a long reply at the pause, which only waits for Enter.
    pause = ("Enter pressed at last " + HIGH_GLYPHS[:60] + " ") * 3
    return "3" + enter + "1e3" + enter + "2" + enter + pause[:250] + enter


def block(number):
    enter = ENTER_KEYS[number % len(ENTER_KEYS)]
    return long_reply(enter) + editing_reply(enter) + conversion(enter)


def load(size):
    out = ["\n\n"]
    written = 0
    number = 0
    while written < size:
        text = block(number)
        out.append(text)
        written += len(text.encode())
        number += 1
    out.append("4\n\n")
    return "".join(out)


# Every key that line entry refuses with the error beep, in the forms terminals send.
BEEP_KEYS = (
    [CSI + f for f in "ABHEZ"] + [SS3 + f for f in "ABHEPQRS"]
    + [CSI + "1;5" + f for f in "ABCDHPQRS"] + [CSI + "5" + f for f in "CDH"]
    + [SS3 + "5" + f for f in "ABCDH"] + [CSI + f for f in "ab"] + [SS3 + f for f in "abcd"]
    + [CSI + str(n) + "~" for n in (1, 5, 6, 7, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24)]
    + [CSI + n + f for n in ("1", "7", "5", "3", "2") for f in "^@"]
    + [CSI + "[" + f for f in "ABCDE"] + [CSI + "1;3A", CSI + "1;9D", CSI + "5;3~"]
    + [ESC + c for c in "a1-=\x7f\x08\t\r"] + [ESC + "é"]
    # Unknown, private and malformed sequences are consumed whole.
    + [CSI + "99~", CSI + "?1;2c", CSI + "1;5X", CSI + "[z", CSI + "[", SS3 + "X",
       CSI + "?" + "1;" * 12 + "5c"]
    # Control codes without an editing meaning, and text without a code page 437 glyph.
    + ["\x00", "\x02", "\x06", "\x0b", "\x0c", "\x1e", "\x1f", "\udcc3", "€", "\udcff", "◙♂♀▲▼☻♠"]
)


def beeps():
    return "\n\n2" + "".join(BEEP_KEYS) + "\n1\n1\n\n4\n\n"


def main():
    if sys.argv[1:2] == ["load"]:
        text = load(int(sys.argv[2]))
    elif sys.argv[1:2] == ["beeps"]:
        text = beeps()
    else:
        sys.exit("usage: typed_input.py load BYTES | beeps")
    sys.stdout.buffer.write(text.encode("utf-8", "surrogateescape"))


main()
