#pragma once
// The PC keyboard's scan codes: of the typing keys, and of the extended keys with their Shift,
// Ctrl and Alt forms.

#include <cstdint>

#include "platform/platform.hpp"

namespace gainwise::posix {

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

enum class Modifier { none, shift, ctrl, alt };

// The modifier of an xterm-style parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta). Ctrl wins
// over Alt and Alt over Shift, as one PC key can carry only one of them.
Modifier modifierOfParameter(int parameter) noexcept;

// The extended key as the PC reports it: character code 0 and its scan code.
KeyPress extendedKeyPress(ExtendedKey key, Modifier modifier) noexcept;

// The scan code of the key that types this ASCII character on a US keyboard (0 if none).
std::uint8_t scanCodeOfCharacter(std::uint8_t character) noexcept;

// An ASCII byte or control code as the PC reports its key (DEL is Backspace).
KeyPress plainKeyPress(std::uint8_t byte) noexcept;

// Alt with a typing key: character code 0 and the key's scan code.
KeyPress altKeyPress(std::uint8_t byte) noexcept;

inline constexpr KeyPress enterKey{13, 0x1C};
inline constexpr KeyPress escapeKey{27, 0x01};
inline constexpr KeyPress backspaceKey{8, 0x0E};
inline constexpr KeyPress backTabKey{0, 0x0F};

}  // namespace gainwise::posix
