// Browser key events as the PC keyboard reports them: one table, a row per key the line
// editor knows and per key the browser keeps for itself.
#include <gtest/gtest.h>

#include "platform/pc_keys.hpp"
#include "platform/web/browser_keys.hpp"

namespace gainwise::web {
namespace {

// Bits to be combined with |; the fixed unsigned type lets the result go into Case::modifiers
// without a cast.
enum Modifiers : unsigned { none = 0, ctrl = 1, shift = 2, alt = 4, meta = 8 };

struct Case {
  // Either the character itself in UTF-8, such as "é", or a name, such as "Enter" or "Dead".
  const char* key;
  const char* code;
  unsigned modifiers;
  KeyAction expected;
};

// A character code of 0 marks a key without a character, which the scan code alone tells apart:
// the left arrow is 0 with scan::left. A refused character is 0 with scan::unknown.
KeyAction pc(std::uint8_t charCode, std::uint8_t scanCode) {
  return {KeyAction::Kind::key, {charCode, scanCode}};
}
constexpr KeyAction browser{KeyAction::Kind::browser, {}};
constexpr KeyAction breakKey{KeyAction::Kind::breakKey, {}};

// Spreads the modifier bits over the four flags of BrowserKey, in the order Ctrl, Shift, Alt,
// Meta. The expected field is not read.
KeyAction actionOf(const Case& c, bool textSelected) {
  const BrowserKey key{c.key,
                       c.code,
                       (c.modifiers & ctrl) != 0,
                       (c.modifiers & shift) != 0,
                       (c.modifiers & alt) != 0,
                       (c.modifiers & meta) != 0};
  return pcKeyOf(key, textSelected);
}

TEST(BrowserKeys, EveryKeyOfTheLineEditorAsThePcReportsIt) {
  const Case cases[] = {
      {"a", "KeyA", none, pc('a', 0x1E)},
      {"A", "KeyA", shift, pc('A', 0x1E)},
      {"7", "Digit7", none, pc('7', 0x08)},
      {"7", "Numpad7", none, pc('7', 0x08)},  // Num Lock on
      {" ", "Space", none, pc(' ', 0x39)},
      {"é", "KeyE", none,
       pc(0x82, scan::none)},              // a layout's own letter, by its code page 437 code
      {"@", "KeyQ", none, pc('@', 0x03)},  // AltGr on Linux: no modifier at all
      {"@", "Digit2", ctrl | alt, pc('@', 0x03)},       // AltGr elsewhere: Ctrl with Alt
      {"€", "KeyE", ctrl | alt, pc(0, scan::unknown)},  // not in the code page: refused
      {"€", "KeyE", none, pc(0, scan::unknown)},
      // A Greek layout's letters, and the other glyphs of the code page, by their codes.
      {"α", "KeyA", none, pc(0xE0, scan::none)},
      {"ß", "KeyS", none, pc(0xE1, scan::none)},
      {"π", "KeyP", none, pc(0xE3, scan::none)},
      {"Σ", "KeyS", shift, pc(0xE4, scan::none)},
      {"Ω", "KeyV", shift, pc(0xEA, scan::none)},
      {"∞", "Digit8", alt | ctrl, pc(0xEC, scan::none)},
      {"⌂", "KeyH", none, pc(0x7F, scan::none)},
      // Three bytes from U+0800 on: no code, refused with the beep, not left to the browser.
      {"\u0800", "KeyA", none, pc(0, scan::unknown)},
      {"\u0FFF", "KeyA", none, pc(0, scan::unknown)},
      {"\u04C4", "KeyK", none, pc(0, scan::unknown)},      // whose low bits alone would be Ä
      {"\U0001F600", "KeyA", none, pc(0, scan::unknown)},  // four bytes: refused too
      {"Enter", "Enter", none, pc(13, scan::enter)},
      {"Enter", "NumpadEnter", none, pc(13, scan::enter)},
      {"Enter", "Enter", ctrl, pc(10, scan::enter)},
      {"Escape", "Escape", none, pc(27, scan::escape)},
      {"Backspace", "Backspace", none, pc(8, scan::backspace)},
      {"Backspace", "Backspace", ctrl, pc(127, scan::backspace)},
      {"Tab", "Tab", none, pc(9, scan::tab)},
      {"Tab", "Tab", shift, pc(0, scan::tab)},
      {"ArrowLeft", "ArrowLeft", none, pc(0, scan::left)},
      {"ArrowLeft", "Numpad4", none, pc(0, scan::left)},  // Num Lock off
      {"ArrowRight", "ArrowRight", none, pc(0, scan::right)},
      {"ArrowLeft", "ArrowLeft", ctrl, pc(0, scan::ctrlLeft)},
      {"ArrowRight", "ArrowRight", ctrl, pc(0, scan::ctrlRight)},
      {"ArrowUp", "ArrowUp", none, pc(0, scan::up)},
      {"ArrowDown", "ArrowDown", shift, pc(0, scan::down)},
      {"Insert", "Insert", none, pc(0, scan::insert)},
      {"Delete", "Delete", none, pc(0, scan::del)},
      {"Home", "Home", none, pc(0, scan::home)},
      {"Home", "Home", ctrl, pc(0, scan::ctrlHome)},
      {"End", "End", none, pc(0, scan::end)},
      {"End", "End", ctrl, pc(0, scan::ctrlEnd)},
      {"PageUp", "PageUp", none, pc(0, scan::pageUp)},
      {"PageDown", "PageDown", ctrl, pc(0, scan::ctrlPageDown)},
      {"Clear", "Numpad5", none, pc(0, scan::keypadCentre)},
      {"F1", "F1", none, pc(0, scan::f1)},
      {"F10", "F10", none, pc(0, scan::f10)},
      {"F1", "F1", shift, pc(0, 0x54)},
      {"F11", "F11", none, browser},   // full screen
      {"F12", "F12", shift, browser},  // the browser's tools
      {"a", "KeyA", alt, pc(0, 0x1E)},
      {"Tab", "Tab", ctrl, browser},
      {"1", "Digit1", alt, pc(0, 0x78)},
      {"a", "KeyA", ctrl, pc(1, 0x1E)},
      {"z", "KeyZ", ctrl, pc(26, 0x2C)},  // the suspend of other systems: a code here
      {"Z", "KeyZ", ctrl | shift, pc(26, 0x2C)},
      {" ", "Space", alt, pc(0, 0x39)},
      {"é", "KeyE", alt, browser},  // Alt with a layout's letter: no PC key has it
      {"E", "KeyE", ctrl | shift, pc(5, 0x12)},
      {"[", "BracketLeft", ctrl, pc(27, scan::escape)},
      {"]", "BracketRight", ctrl, pc(29, 0x1B)},
      {"\\", "Backslash", ctrl, pc(28, 0x2B)},
      {"2", "Digit2", ctrl, pc(0, 0x03)},
      {"1", "Digit1", ctrl, browser},  // the PC has no Ctrl-1
      {"-", "Minus", ctrl, browser},   // the browser's zoom
      {"=", "Equal", ctrl, browser},
      {"+", "NumpadAdd", ctrl, browser},
      {"0", "Digit0", ctrl, browser},
      {"_", "Minus", ctrl | shift, pc(31, 0x0C)},
      {"V", "KeyV", ctrl | shift, browser},  // paste as plain text
      {"v", "KeyV", ctrl, pc(22, 0x2F)},
      {"Pause", "Pause", ctrl, breakKey},
      {"Cancel", "Pause", ctrl, breakKey},
      {"c", "KeyC", ctrl, breakKey},
      {"Pause", "Pause", none, browser},
      // The browser's ways out of the page and its tools; the PC's Ctrl-R is Ins, Ctrl-F and
      // Ctrl-L only beep.
      {"F5", "F5", none, browser},
      {"F5", "F5", ctrl, browser},
      {"F6", "F6", shift, browser},
      {"F4", "F4", none, pc(0, 0x3E)},
      {"r", "KeyR", ctrl, browser},
      {"R", "KeyR", ctrl | shift, browser},
      {"l", "KeyL", ctrl, browser},
      {"f", "KeyF", ctrl, browser},
      {"p", "KeyP", ctrl, browser},
      {"o", "KeyO", ctrl, pc(15, 0x18)},
      {"d", "KeyD", alt, browser},
      {"s", "KeyS", alt, pc(0, 0x1F)},
      {"ArrowLeft", "ArrowLeft", alt, browser},
      {"ArrowRight", "ArrowRight", alt, browser},
      {"I", "KeyI", ctrl | shift, browser},
      {"J", "KeyJ", ctrl | shift, browser},
      {"C", "KeyC", ctrl | shift, browser},
      {"i", "KeyI", ctrl, pc(9, scan::tab)},
      {"Control", "ControlLeft", ctrl, browser},
      {"Shift", "ShiftLeft", shift, browser},
      {"Dead", "Quote", none, browser},
      {"v", "KeyV", meta, browser},
      {"AudioVolumeUp", "AudioVolumeUp", none, browser},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.code + " modifiers " + std::to_string(c.modifiers));
    EXPECT_EQ(actionOf(c, false), c.expected);
  }
}

// With a selection, Ctrl-C goes to the browser with or without Shift, so Ctrl-Pause has to remain
// as a break. A plain "c" is typed as usual, whatever is selected.
TEST(BrowserKeys, CtrlCCopiesASelectionAndCtrlBreakStillBreaks) {
  EXPECT_EQ(actionOf({"c", "KeyC", ctrl, {}}, true), browser);
  EXPECT_EQ(actionOf({"C", "KeyC", ctrl | shift, {}}, true), browser);
  EXPECT_EQ(actionOf({"Pause", "Pause", ctrl, {}}, true), breakKey);
  EXPECT_EQ(actionOf({"c", "KeyC", none, {}}, true), pc('c', 0x2E));
}

TEST(BrowserKeys, TextFromATouchKeyboardOrAPasteAsThePcsKeys) {
  // Only the character is known here, with no key or modifiers, so the result is a plain KeyPress:
  // text can bring neither a break nor a key for the browser. A line end becomes 13 and not 10,
  // since 10 is what Ctrl-Enter gives. The codes 1 and 127 are refused as text, although Ctrl-A
  // and Ctrl-Backspace produce them from the keyboard.
  const struct {
    char32_t character;
    KeyPress expected;
  } cases[] = {
      {U'7', {'7', 0x08}},
      {U' ', {' ', 0x39}},
      {U'\n', {13, scan::enter}},  // a line end is Enter
      {U'\t', {9, scan::tab}},
      {U'é', {0x82, scan::none}},
      {U'▒', {0xB1, scan::none}},
      {U'€', {0, scan::unknown}},  // not in the code page: refused with the beep
      {U'\x01', {0, scan::unknown}},
      {U'\x7F', {0, scan::unknown}},
  };
  for (const auto& c : cases) {
    // Traced as a number because some of these characters do not print; é shows as 233.
    SCOPED_TRACE(static_cast<unsigned>(c.character));
    EXPECT_EQ(pcKeyOfCharacter(c.character), c.expected);
  }
}

}  // namespace
}  // namespace gainwise::web
