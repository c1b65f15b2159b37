#pragma once
// The PC keyboard in the seam's own terms: the scan code of every key a machine reports, and
// the key the PC reports for each character, each extended key and each Alt combination. A
// machine that is no PC (a terminal, a browser) turns what it receives into these keys.

#include <cstddef>
#include <cstdint>

#include "platform/platform.hpp"

namespace gainwise {

namespace scan {
// A character that comes without a key of its own: the keypad's digits in application mode,
// a character of code page 437 typed as a glyph.
inline constexpr std::uint8_t none = 0x00;

// The typing keys without a character of their own; the others follow their row of the
// keyboard (scanCodeOfCharacter).
inline constexpr std::uint8_t escape = 0x01, backspace = 0x0E, tab = 0x0F, enter = 0x1C;

// The extended keys. Shift leaves them as they are; Ctrl and Alt give them codes of their own.
inline constexpr std::uint8_t home = 0x47, up = 0x48, pageUp = 0x49, left = 0x4B;
inline constexpr std::uint8_t keypadCentre = 0x4C, right = 0x4D, end = 0x4F, down = 0x50;
inline constexpr std::uint8_t pageDown = 0x51, insert = 0x52, del = 0x53;
inline constexpr std::uint8_t ctrlLeft = 0x73, ctrlRight = 0x74, ctrlEnd = 0x75;
inline constexpr std::uint8_t ctrlPageDown = 0x76, ctrlHome = 0x77, ctrlPageUp = 0x84;
inline constexpr std::uint8_t ctrlUp = 0x8D, ctrlKeypadCentre = 0x8F, ctrlDown = 0x91;
inline constexpr std::uint8_t ctrlInsert = 0x92, ctrlDel = 0x93;
inline constexpr std::uint8_t altHome = 0x97, altUp = 0x98, altPageUp = 0x99, altLeft = 0x9B;
inline constexpr std::uint8_t altRight = 0x9D, altEnd = 0x9F, altDown = 0xA0;
inline constexpr std::uint8_t altPageDown = 0xA1, altInsert = 0xA2, altDel = 0xA3;

// F1 to F10 follow each other in each of their four forms; F11 and F12 came later and stand
// apart.
inline constexpr std::uint8_t f1 = 0x3B, shiftF1 = 0x54, ctrlF1 = 0x5E, altF1 = 0x68;
inline constexpr std::uint8_t f10 = f1 + 9;
inline constexpr std::uint8_t f11 = 0x85, f12 = 0x86, shiftF11 = 0x87, shiftF12 = 0x88;
inline constexpr std::uint8_t ctrlF11 = 0x89, ctrlF12 = 0x8A, altF11 = 0x8B, altF12 = 0x8C;

// Alt with a key of the number row, 1 to 9, 0, - and =, follow each other in the row's order;
// Alt with Tab has a code of its own.
inline constexpr std::uint8_t altOne = 0x78, altTab = 0xA5;

// A key the PC keyboard does not have. No editing key uses it, so line entry answers it with
// the error beep.
inline constexpr std::uint8_t unknown = 0xFF;
}  // namespace scan

// The keys as the PC reports them that a terminal sends as one byte or one sequence.
inline constexpr KeyPress enterKey{'\r', scan::enter};
inline constexpr KeyPress escapeKey{'\x1b', scan::escape};
inline constexpr KeyPress backspaceKey{'\b', scan::backspace};
inline constexpr KeyPress backTabKey{0, scan::tab};  // Shift-Tab
inline constexpr KeyPress unknownKey{0, scan::unknown};

enum class ExtendedKey {
  up,
  down,
  right,
  left,
  home,
  end,
  insert,
  del,
  pageUp,
  pageDown,
  keypadCentre,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
};

// One PC key carries one modifier at most.
enum class Modifier { none, shift, ctrl, alt };

// The extended key as the PC reports it: character code 0 and its scan code.
KeyPress extendedKeyPress(ExtendedKey key, Modifier modifier) noexcept;

// The scan code of the key that types this ASCII character on a US keyboard, shifted or not
// (scan::none if no key does).
std::uint8_t scanCodeOfCharacter(std::uint8_t character) noexcept;

// An ASCII character or control code as the PC reports its key (DEL is Backspace).
KeyPress plainKeyPress(std::uint8_t character) noexcept;

// Alt with a typing key: character code 0 and the key's scan code.
KeyPress altKeyPress(std::uint8_t character) noexcept;

}  // namespace gainwise
