#include "platform/windows/console_keys.hpp"

#include <algorithm>
#include <array>

#include "platform/cp437.hpp"
#include "platform/pc_keys.hpp"

namespace gainwise::windows {

namespace {

struct VirtualKey {
  WORD code;
  ExtendedKey extended;
};

// The console's virtual keys of the PC's extended keys; the keypad's keys come as these while
// Num Lock is off (VK_CLEAR is its centre) and as digits while it is on.
constexpr std::array<VirtualKey, 23> extendedKeys{{
    {VK_UP, ExtendedKey::up},
    {VK_DOWN, ExtendedKey::down},
    {VK_RIGHT, ExtendedKey::right},
    {VK_LEFT, ExtendedKey::left},
    {VK_HOME, ExtendedKey::home},
    {VK_END, ExtendedKey::end},
    {VK_INSERT, ExtendedKey::insert},
    {VK_DELETE, ExtendedKey::del},
    {VK_PRIOR, ExtendedKey::pageUp},
    {VK_NEXT, ExtendedKey::pageDown},
    {VK_CLEAR, ExtendedKey::keypadCentre},
    {VK_F1, ExtendedKey::f1},
    {VK_F2, ExtendedKey::f2},
    {VK_F3, ExtendedKey::f3},
    {VK_F4, ExtendedKey::f4},
    {VK_F5, ExtendedKey::f5},
    {VK_F6, ExtendedKey::f6},
    {VK_F7, ExtendedKey::f7},
    {VK_F8, ExtendedKey::f8},
    {VK_F9, ExtendedKey::f9},
    {VK_F10, ExtendedKey::f10},
    {VK_F11, ExtendedKey::f11},
    {VK_F12, ExtendedKey::f12},
}};

constexpr DWORD ctrlState = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;
constexpr DWORD altState = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;

// One PC key carries one modifier: Ctrl wins over Alt, Alt over Shift.
Modifier modifierOf(DWORD state) {
  if ((state & ctrlState) != 0) return Modifier::ctrl;
  if ((state & altState) != 0) return Modifier::alt;
  if ((state & SHIFT_PRESSED) != 0) return Modifier::shift;
  return Modifier::none;
}

ConsoleKey pcKey(KeyPress press) {
  return {ConsoleKey::Kind::key, press};
}

// The scan code as the event brings it where it has one, else the one of a US keyboard.
std::uint8_t scanCodeOf(const KEY_EVENT_RECORD& event, std::uint8_t character) {
  if (event.wVirtualScanCode != 0 && event.wVirtualScanCode < 0x80) {
    return static_cast<std::uint8_t>(event.wVirtualScanCode);
  }
  return scanCodeOfCharacter(character);
}

// Enter, Esc, Backspace and Tab: each modifier gives its own key. The console leaves Esc's
// character out at times, so these go by their virtual key.
std::optional<ConsoleKey> controlKey(const KEY_EVENT_RECORD& event) {
  const Modifier modifier = modifierOf(event.dwControlKeyState);
  switch (event.wVirtualKeyCode) {
    case VK_RETURN:
      if (modifier == Modifier::ctrl) return pcKey({'\n', scan::enter});
      if (modifier == Modifier::alt) return pcKey(altKeyPress('\r'));
      return pcKey(enterKey);
    case VK_ESCAPE:
      return pcKey(modifier == Modifier::alt ? KeyPress{0, scan::escape} : escapeKey);
    case VK_BACK:
      if (modifier == Modifier::ctrl) return pcKey({127, scan::backspace});
      if (modifier == Modifier::alt) return pcKey(altKeyPress('\b'));
      return pcKey(backspaceKey);
    case VK_TAB:
      if (modifier == Modifier::alt) return pcKey(altKeyPress('\t'));
      if (modifier == Modifier::shift) return pcKey(backTabKey);
      return pcKey(plainKeyPress('\t'));
    default:
      return std::nullopt;
  }
}

// A typed character: the code page 437 code of what the layout made of the key.
ConsoleKey character(const KEY_EVENT_RECORD& event, char32_t glyph) {
  const DWORD state = event.dwControlKeyState;
  // Ctrl with Alt is AltGr: the character it types, as typed without them.
  const bool altGr = (state & ctrlState) != 0 && (state & altState) != 0;
  if ((state & altState) != 0 && !altGr) {
    if (glyph < 0x20 || glyph >= 0x7F) return {};
    return pcKey(altKeyPress(static_cast<std::uint8_t>(glyph)));
  }
  if (glyph < 0x80) {
    const auto code = static_cast<std::uint8_t>(glyph);
    return pcKey({code, scanCodeOf(event, code)});  // Ctrl with a letter: its control code
  }
  if (const auto code = unicodeToCp437(glyph)) return pcKey({*code, scan::none});
  // A character beyond the BMP comes as two halves: it is refused once, at its second.
  if (glyph >= 0xD800 && glyph <= 0xDBFF) return {};
  return pcKey(unknownKey);  // not in the code page: refused with the error beep
}

// Alt with the keypad's digits composes a character, which the console brings at the Alt
// key's release; the digits themselves are no keys (with Num Lock off they come as the
// keypad's arrows, without the flag of the extended keys).
bool composingWithAlt(const KEY_EVENT_RECORD& event) {
  const DWORD state = event.dwControlKeyState;
  if ((state & altState) == 0 || (state & (ctrlState | ENHANCED_KEY)) != 0) return false;
  const WORD key = event.wVirtualKeyCode;
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return true;
  constexpr std::array<WORD, 10> keypadWithoutNumLock{
      VK_INSERT, VK_END, VK_DOWN, VK_NEXT, VK_LEFT, VK_CLEAR, VK_RIGHT, VK_HOME, VK_UP, VK_PRIOR};
  return std::find(keypadWithoutNumLock.begin(), keypadWithoutNumLock.end(), key) !=
         keypadWithoutNumLock.end();
}

}  // namespace

ConsoleKey pcKeyOf(const KEY_EVENT_RECORD& event) {
  if (event.bKeyDown == FALSE) {
    // The character composed with Alt and the keypad, with no scan code, as the PC gave it.
    const char32_t composed = event.uChar.UnicodeChar;
    if (event.wVirtualKeyCode != VK_MENU || composed == 0) return {};
    if (composed < 0x80) return pcKey({static_cast<std::uint8_t>(composed), scan::none});
    KEY_EVENT_RECORD plain = event;
    plain.dwControlKeyState = 0;
    return character(plain, composed);
  }
  if (composingWithAlt(event)) return {};
  if (event.wVirtualKeyCode == VK_CANCEL) return {ConsoleKey::Kind::breakKey, {}};
  if (const auto control = controlKey(event)) return *control;
  for (const VirtualKey& named : extendedKeys) {
    if (named.code == event.wVirtualKeyCode) {
      return pcKey(extendedKeyPress(named.extended, modifierOf(event.dwControlKeyState)));
    }
  }
  const char32_t glyph = event.uChar.UnicodeChar;
  if (glyph == 0) return {};  // a modifier alone, a dead key, a key of the system's
  return character(event, glyph);
}

}  // namespace gainwise::windows
