/*
 * Turns characters and named keys into the pairs of character code and scan code that a PC
 * keyboard reports. Extended keys index tables of four scan codes and pick one by modifier;
 * characters go through a table built at compile time from the rows of a US keyboard. Plain and
 * Alt presses share that table, after dealing with the codes it would answer wrongly or not at
 * all. Nothing here changes at run time, so calls may come in any order.
 */
#include "platform/pc_keys.hpp"

#include <array>
#include <string_view>

namespace gainwise {

namespace {

struct ScanCodes {
  std::uint8_t plain, shift, ctrl, alt;
};

// The extended keys from up to keypadCentre, in the order of ExtendedKey.
constexpr std::array<ScanCodes, 11> editingKeyScans = {{
    {scan::up, scan::up, scan::ctrlUp, scan::altUp},
    {scan::down, scan::down, scan::ctrlDown, scan::altDown},
    {scan::right, scan::right, scan::ctrlRight, scan::altRight},
    {scan::left, scan::left, scan::ctrlLeft, scan::altLeft},
    {scan::home, scan::home, scan::ctrlHome, scan::altHome},
    {scan::end, scan::end, scan::ctrlEnd, scan::altEnd},
    {scan::insert, scan::insert, scan::ctrlInsert, scan::altInsert},
    {scan::del, scan::del, scan::ctrlDel, scan::altDel},
    {scan::pageUp, scan::pageUp, scan::ctrlPageUp, scan::altPageUp},
    {scan::pageDown, scan::pageDown, scan::ctrlPageDown, scan::altPageDown},
    {scan::keypadCentre, scan::keypadCentre, scan::ctrlKeypadCentre, scan::unknown},
}};
// Only F1 is stored; the others up to F10 are counted on from it, so Shift-F3 is 0x54 + 2 = 0x56.
constexpr ScanCodes firstFunctionKey{scan::f1, scan::shiftF1, scan::ctrlF1, scan::altF1};
constexpr std::array<ScanCodes, 2> lateFunctionKeys = {{
    {scan::f11, scan::shiftF11, scan::ctrlF11, scan::altF11},
    {scan::f12, scan::shiftF12, scan::ctrlF12, scan::altF12},
}};

// The typing keys of a US keyboard row by row, with the scan code of each row's first key; a
// shifted character is looked up as its unshifted key.
struct KeyRow {
  // A key's place in the string is its distance from firstScan: 'e' stands at 2 in its row, so its
  // code is 0x10 + 2 = 0x12.
  std::string_view keys;
  std::uint8_t firstScan;
};
constexpr std::array<KeyRow, 5> keyRows = {{
    {"1234567890-=", 0x02},
    {"qwertyuiop[]", 0x10},
    {"asdfghjkl;'`", 0x1E},
    {"\\zxcvbnm,./", 0x2B},
    {" ", 0x39},
}};
constexpr std::string_view numberRow = keyRows[0].keys;
// Paired by position with unshifted, so both must keep the same length and order. Letters are
// missing because searchedScanCode folds their case itself.
constexpr std::string_view shifted = "!@#$%^&*()_+{}:\"~|<>?";
constexpr std::string_view unshifted = "1234567890-=[];'`\\,./";

std::uint8_t inForm(const ScanCodes& codes, Modifier modifier) noexcept {
  switch (modifier) {
    case Modifier::none:
      return codes.plain;
    case Modifier::shift:
      return codes.shift;
    case Modifier::ctrl:
      return codes.ctrl;
    case Modifier::alt:
      return codes.alt;
  }
  return scan::unknown;
}

constexpr std::uint8_t offset(std::uint8_t first, std::size_t steps) noexcept {
  return static_cast<std::uint8_t>(first + steps);
}

// '?' becomes '/', which stands at 10 in the row from 0x2B, giving 0x35. A character in no row,
// such as a control code, gives scan::none.
constexpr std::uint8_t searchedScanCode(std::uint8_t character) noexcept {
  char key = static_cast<char>(character);
  if (key >= 'A' && key <= 'Z') key = static_cast<char>(key - 'A' + 'a');
  if (const auto at = shifted.find(key); at != std::string_view::npos) key = unshifted[at];
  for (const KeyRow& row : keyRows) {
    if (const auto at = row.keys.find(key); at != std::string_view::npos) {
      return offset(row.firstScan, at);
    }
  }
  return scan::none;
}

// The rows searched once for every character, before the program runs: every typed key looks
// its scan code up here.
constexpr std::array<std::uint8_t, 256> scanCodesOfCharacters = [] {
  std::array<std::uint8_t, 256> codes{};
  for (std::size_t character = 0; character < codes.size(); ++character) {
    codes[character] = searchedScanCode(static_cast<std::uint8_t>(character));
  }
  return codes;
}();

}  // namespace

KeyPress extendedKeyPress(ExtendedKey key, Modifier modifier) noexcept {
  const auto index = static_cast<std::size_t>(key);
  if (index < editingKeyScans.size()) return {0, inForm(editingKeyScans[index], modifier)};
  // Cannot wrap below zero: f1 directly follows the eleven editing keys in ExtendedKey, so index
  // is at least 11 here.
  const std::size_t functionKey = index - static_cast<std::size_t>(ExtendedKey::f1);
  if (functionKey < 10) return {0, offset(inForm(firstFunctionKey, modifier), functionKey)};
  return {0, inForm(lateFunctionKeys[functionKey - 10], modifier)};
}

std::uint8_t scanCodeOfCharacter(std::uint8_t character) noexcept {
  return scanCodesOfCharacters[character];
}

KeyPress plainKeyPress(std::uint8_t character) noexcept {
  // Backspace, Tab, Enter and Escape share their codes with Ctrl-H, Ctrl-I, Ctrl-M and Ctrl-[, so
  // they must be caught before the control code rule below, which would report the letter's key.
  switch (character) {
    case '\0':
      return {0, scanCodeOfCharacter('@')};  // Ctrl-@ is an extended key on the PC
    case '\b':
    case 0x7F:
      return backspaceKey;
    case '\t':
      return {'\t', scan::tab};
    case '\r':
      return enterKey;
    case '\x1b':
      return escapeKey;
    default:
      break;
  }
  // A control code is Ctrl with the key of the character 64 places above it: Ctrl-A, Ctrl-\.
  const std::uint8_t key = character < ' ' ? static_cast<std::uint8_t>(character + '@') : character;
  // For Ctrl-A, character 1 looks up 'A' and gives {1, 0x1E}: the character code stays the control
  // code.
  return {character, scanCodeOfCharacter(key)};
}

KeyPress altKeyPress(std::uint8_t character) noexcept {
  // These control codes stand in no keyboard row, so the lookup below would make them unknown
  // keys.
  switch (character) {
    case '\b':
    case 0x7F:
      return {0, scan::backspace};
    case '\t':
      return {0, scan::altTab};
    case '\r':
      return {0, scan::enter};
    default:
      break;
  }
  // Must come before the general lookup, which would give the digit's plain code: Alt-1 is 0x78,
  // not 0x02, and Alt-= is 0x78 + 11 = 0x83.
  if (const auto at = numberRow.find(static_cast<char>(character)); at != std::string_view::npos) {
    return {0, offset(scan::altOne, at)};
  }
  const std::uint8_t key = scanCodeOfCharacter(character);
  return {0, key == scan::none ? scan::unknown : key};
}

}  // namespace gainwise
