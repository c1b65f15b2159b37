/*
 * Turns bytes and decoded extended keys into the PC's pairs of character code and scan code. An
 * extended key is a table lookup, its number choosing the row and the modifier the column. A typed
 * byte first passes a switch of special cases, with or without Alt, and what remains gets its scan
 * code from a search of the keyboard rows. The tables are constant and nothing is stored between
 * calls, so the functions can be called in any order.
 */
#include "platform/posix/pc_keys.hpp"

#include <array>
#include <string_view>

#include "platform/posix/key_decoder.hpp"

namespace gainwise::posix {

namespace {

struct ScanCodes {
  std::uint8_t plain, shift, ctrl, alt;
};

// In the order of ExtendedKey.
constexpr std::array<ScanCodes, 23> extendedScanCodes = {{
    {0x48, 0x48, 0x8D, 0x98},                                      // up
    {0x50, 0x50, 0x91, 0xA0},                                      // down
    {0x4D, 0x4D, 0x74, 0x9D},                                      // right
    {0x4B, 0x4B, 0x73, 0x9B},                                      // left
    {0x47, 0x47, 0x77, 0x97},                                      // home
    {0x4F, 0x4F, 0x75, 0x9F},                                      // end
    {0x52, 0x52, 0x92, 0xA2},                                      // insert
    {0x53, 0x53, 0x93, 0xA3},                                      // del
    {0x49, 0x49, 0x84, 0x99},                                      // page up
    {0x51, 0x51, 0x76, 0xA1},                                      // page down
    {0x4C, 0x4C, 0x8F, unknownKeyScan}, {0x3B, 0x54, 0x5E, 0x68},  // F1
    {0x3C, 0x55, 0x5F, 0x69},           {0x3D, 0x56, 0x60, 0x6A}, {0x3E, 0x57, 0x61, 0x6B},
    {0x3F, 0x58, 0x62, 0x6C},           {0x40, 0x59, 0x63, 0x6D}, {0x41, 0x5A, 0x64, 0x6E},
    {0x42, 0x5B, 0x65, 0x6F},           {0x43, 0x5C, 0x66, 0x70}, {0x44, 0x5D, 0x67, 0x71},  // F10
    {0x85, 0x87, 0x89, 0x8B},                                                                // F11
    {0x86, 0x88, 0x8A, 0x8C},                                                                // F12
}};

// The keys of a US keyboard row by row, with the scan code of each row's first key; a shifted
// character is looked up as its unshifted key.
struct KeyRow {
  // A key's scan code is firstScan plus its position here, so inserting or moving a character
  // shifts the codes of those after it.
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
// The two strings pair up by index, and the lookup does not check the second one's length: change
// both together.
constexpr std::string_view shifted = "!@#$%^&*()_+{}:\"~|<>?";
constexpr std::string_view unshifted = "1234567890-=[];'`\\,./";

}  // namespace

Modifier modifierOfParameter(int parameter) noexcept {
  // Parameter 6 gives bits 5, Shift and Ctrl, and comes out as ctrl; 0 and 1 both mean no
  // modifier.
  const int bits = parameter - 1;
  if (bits <= 0) return Modifier::none;
  if ((bits & 4) != 0) return Modifier::ctrl;
  if ((bits & (2 | 8)) != 0) return Modifier::alt;
  return Modifier::shift;
}

KeyPress extendedKeyPress(ExtendedKey key, Modifier modifier) noexcept {
  // The index is not checked, so a new ExtendedKey needs its table row at the same place.
  const ScanCodes& codes = extendedScanCodes[static_cast<std::size_t>(key)];
  switch (modifier) {
    case Modifier::none:
      return {0, codes.plain};
    case Modifier::shift:
      return {0, codes.shift};
    case Modifier::ctrl:
      return {0, codes.ctrl};
    case Modifier::alt:
      return {0, codes.alt};
  }
  return {0, unknownKeyScan};
}

std::uint8_t scanCodeOfCharacter(std::uint8_t character) noexcept {
  char key = static_cast<char>(character);
  if (key >= 'A' && key <= 'Z') key = static_cast<char>(key - 'A' + 'a');
  // For example '?' becomes '/', at position 10 of the row starting at 0x2B: scan code 0x35.
  if (const auto at = shifted.find(key); at != std::string_view::npos) key = unshifted[at];
  for (const KeyRow& row : keyRows) {
    if (const auto at = row.keys.find(key); at != std::string_view::npos) {
      return static_cast<std::uint8_t>(row.firstScan + at);
    }
  }
  return 0;
}

KeyPress plainKeyPress(std::uint8_t byte) noexcept {
  switch (byte) {
    case 0:
      return {0, 0x03};  // Ctrl-@ is an extended key on the PC
    case 8:
    case 127:
      return backspaceKey;
    case 9:
      return {9, 0x0F};
    case 13:
      return enterKey;
    case 27:
      return escapeKey;
    // Codes 28 to 31 lie above the Ctrl-letter range below, and a search for them as characters
    // would find no key.
    case 28:
      return {28, 0x2B};
    case 29:
      return {29, 0x1B};
    case 30:
      return {30, 0x07};
    case 31:
      return {31, 0x0C};
    default:
      break;
  }
  // Ctrl-C, byte 3, is looked up as 'c' and gives {3, 0x2E}.
  if (byte < 27) return {byte, scanCodeOfCharacter(static_cast<std::uint8_t>('a' + byte - 1))};
  return {byte, scanCodeOfCharacter(byte)};
}

KeyPress altKeyPress(std::uint8_t byte) noexcept {
  switch (byte) {
    case 8:
    case 127:
      return {0, 0x0E};
    case 9:
      return {0, 0xA5};
    case 13:
      return {0, 0x1C};
    case '-':
      return {0, 0x82};
    case '=':
      return {0, 0x83};
    default:
      break;
  }
  // '1' to '9' give 0x78 to 0x80; '0' comes before '1' in ASCII but follows '9' here, hence its
  // own line.
  if (byte >= '1' && byte <= '9') return {0, static_cast<std::uint8_t>(0x78 + byte - '1')};
  if (byte == '0') return {0, 0x81};
  const std::uint8_t scan = scanCodeOfCharacter(byte);
  // With character code 0 the scan code alone tells the key, so 0 is replaced.
  return {0, scan == 0 ? unknownKeyScan : scan};
}

}  // namespace gainwise::posix
