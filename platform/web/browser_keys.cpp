#include "platform/web/browser_keys.hpp"

#include <array>
#include <optional>

#include "platform/cp437.hpp"
#include "platform/pc_keys.hpp"

namespace gainwise::web {

namespace {

struct NamedKey {
  std::string_view key;
  ExtendedKey extended;
};

// The browser's names of the PC's extended keys. The keypad's keys come by these names too
// while Num Lock is off ("Clear" is its centre key) and as digits while it is on. F11 and F12
// are left to the browser (full screen, its tools).
constexpr std::array<NamedKey, 21> extendedKeys{{
    {"ArrowUp", ExtendedKey::up},
    {"ArrowDown", ExtendedKey::down},
    {"ArrowRight", ExtendedKey::right},
    {"ArrowLeft", ExtendedKey::left},
    {"Home", ExtendedKey::home},
    {"End", ExtendedKey::end},
    {"Insert", ExtendedKey::insert},
    {"Delete", ExtendedKey::del},
    {"PageUp", ExtendedKey::pageUp},
    {"PageDown", ExtendedKey::pageDown},
    {"Clear", ExtendedKey::keypadCentre},
    {"F1", ExtendedKey::f1},
    {"F2", ExtendedKey::f2},
    {"F3", ExtendedKey::f3},
    {"F4", ExtendedKey::f4},
    {"F5", ExtendedKey::f5},
    {"F6", ExtendedKey::f6},
    {"F7", ExtendedKey::f7},
    {"F8", ExtendedKey::f8},
    {"F9", ExtendedKey::f9},
    {"F10", ExtendedKey::f10},
}};

// One PC key carries one modifier: Ctrl wins over Alt, Alt over Shift.
Modifier modifierOf(const BrowserKey& key) {
  if (key.ctrl) return Modifier::ctrl;
  if (key.alt) return Modifier::alt;
  if (key.shift) return Modifier::shift;
  return Modifier::none;
}

// The one Unicode character that key holds, if it is one (a named key is longer).
std::optional<char32_t> singleCharacter(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text.front());
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (text.size() != length) return std::nullopt;
  if (length == 1) return char32_t{lead};
  char32_t value = lead & (0x3Fu >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    value = (value << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
  }
  return value;
}

KeyAction pcKey(KeyPress press) {
  return {KeyAction::Kind::key, press};
}

constexpr KeyAction browserOwn{};

// Ctrl with a character key: the control code of that key on the PC, or no key at all.
KeyAction ctrlCharacter(char32_t character) {
  if (character >= 'a' && character <= 'z') character -= 'a' - 'A';
  if (character == '@' || character == '2') return pcKey(plainKeyPress(0));  // an extended key
  if (character >= 'A' && character <= '_') {
    return pcKey(plainKeyPress(static_cast<std::uint8_t>(character - '@')));
  }
  if (character == '6') return pcKey(plainKeyPress(30));
  return browserOwn;  // Ctrl with - stays the browser's zoom; Ctrl with _ is code 31 above
}

// Enter, Esc, Backspace and Tab: each modifier gives its own key (or none).
std::optional<KeyAction> controlKey(const BrowserKey& key) {
  const Modifier modifier = modifierOf(key);
  if (key.key == "Enter") {
    if (modifier == Modifier::ctrl) return pcKey({'\n', scan::enter});
    if (modifier == Modifier::alt) return pcKey(altKeyPress('\r'));
    return pcKey(enterKey);
  }
  if (key.key == "Escape") {
    return pcKey(modifier == Modifier::alt ? KeyPress{0, scan::escape} : escapeKey);
  }
  if (key.key == "Backspace") {
    if (modifier == Modifier::ctrl) return pcKey({127, scan::backspace});
    if (modifier == Modifier::alt) return pcKey(altKeyPress('\b'));
    return pcKey(backspaceKey);
  }
  if (key.key == "Tab") {
    if (modifier == Modifier::ctrl) return browserOwn;  // the browser's switch between tabs
    if (modifier == Modifier::alt) return pcKey(altKeyPress('\t'));
    if (modifier == Modifier::shift) return pcKey(backTabKey);
    return pcKey(plainKeyPress('\t'));
  }
  return std::nullopt;
}

bool isCtrlC(const BrowserKey& key) {
  return key.ctrl && !key.alt && (key.key == "c" || key.key == "C");
}

bool isLetter(const BrowserKey& key, char letter) {
  return key.key.size() == 1 && (key.key.front() | 0x20) == letter;
}

// The browser's own keys, which the line editor can spare: its zoom (Ctrl with -, =, + and 0),
// its paste of plain text (Ctrl+Shift+V) and its tools (Ctrl+Shift+I, J, C); and the ways to
// leave the page or act on it as a whole: reload (F5, Ctrl+R), the address bar (F6, Ctrl+L,
// Alt+D), find (Ctrl+F), print (Ctrl+P), back and forward (Alt with Left or Right). Of the
// PC's keys this costs Ctrl-R (Ins does the same), Ctrl-F and Ctrl-L (they only beep), Ctrl-P
// (code 16, which the Alt-keypad also types), F5, F6 and the Alt arrows (they only beep).
bool isBrowserShortcut(const BrowserKey& key) {
  if (key.key == "F5" || key.key == "F6") return true;
  if (key.alt && !key.ctrl) {
    return isLetter(key, 'd') || key.key == "ArrowLeft" || key.key == "ArrowRight";
  }
  if (!key.ctrl || key.alt) return false;
  if (key.key == "-" || key.key == "=" || key.key == "+" || key.key == "0") return true;
  if (isLetter(key, 'r') || isLetter(key, 'l') || isLetter(key, 'f') || isLetter(key, 'p')) {
    return true;
  }
  return key.shift &&
         (isLetter(key, 'v') || isLetter(key, 'i') || isLetter(key, 'j') || isLetter(key, 'c'));
}

// Ctrl with Pause arrives as "Pause", or as "Cancel" where the system renames it.
bool isCtrlBreak(const BrowserKey& key) {
  return key.ctrl && !key.alt && (key.code == "Pause" || key.key == "Cancel");
}

}  // namespace

KeyAction pcKeyOf(const BrowserKey& key, bool textSelected) {
  // 1. The break, and the keys the browser and the system keep for themselves.
  if (isCtrlBreak(key)) return {KeyAction::Kind::breakKey, {}};
  if (isBrowserShortcut(key)) return browserOwn;
  if (isCtrlC(key) && !textSelected) return {KeyAction::Kind::breakKey, {}};
  // Ctrl-C with a selection copies it; the zoom and the paste stay the browser's.
  if (key.meta || isCtrlC(key)) return browserOwn;
  // 2. The keys with names.
  if (const auto control = controlKey(key)) return *control;
  for (const NamedKey& named : extendedKeys) {
    if (named.key == key.key) return pcKey(extendedKeyPress(named.extended, modifierOf(key)));
  }
  // 3. Character keys; Ctrl with Alt is how some systems send AltGr, so that types its character.
  const std::optional<char32_t> glyph = singleCharacter(key.key);
  if (!glyph) return browserOwn;  // a modifier alone, a dead key, a media key ...
  if (key.ctrl && !key.alt) return ctrlCharacter(*glyph);
  if (key.alt && !key.ctrl) {
    if (*glyph < 0x20 || *glyph >= 0x7F) return browserOwn;
    return pcKey(altKeyPress(static_cast<std::uint8_t>(*glyph)));
  }
  return pcKey(pcKeyOfCharacter(*glyph));
}

KeyPress pcKeyOfCharacter(char32_t character) {
  if (character == '\n') return enterKey;
  if (character >= 0x20 && character < 0x7F) {
    return plainKeyPress(static_cast<std::uint8_t>(character));
  }
  if (character == '\t') return plainKeyPress('\t');
  // A character of code page 437 that no key of the PC's US layout types: its code alone.
  if (const auto code = unicodeToCp437(character)) return {*code, scan::none};
  return unknownKey;
}

}  // namespace gainwise::web
