// Console key events as the PC keyboard reports them: one table of events as the console
// sends them, a row per key the line editor knows and per key that is no key to the program.
#include <gtest/gtest.h>

#include <vector>

#include "platform/pc_keys.hpp"
#include "platform/windows/console_keys.hpp"
#include "tests/platform/windows/fake_console.hpp"

namespace gainwise::windows {
namespace {

using testing::keyDown;

// The modifier bits are ORed together in a row's state. AltGr reaches the program as left Ctrl
// with right Alt, so that pair has to stay distinct from the left Alt used for Alt shortcuts and
// compositions. The extended bit tells the separate cursor keys from the keypad's, which share
// their scan codes.
constexpr DWORD ctrl = LEFT_CTRL_PRESSED, rightAlt = RIGHT_ALT_PRESSED, alt = LEFT_ALT_PRESSED;
constexpr DWORD shift = SHIFT_PRESSED, extended = ENHANCED_KEY;

// A row is an aggregate filled by position: the first four fields go to keyDown in this same
// order, so reordering them would silently change the events.
struct Case {
  WORD virtualKey;
  WORD scanCode;
  // Zero where the event carries no character, as for arrows, function keys and a modifier alone.
  WCHAR character;
  DWORD state;
  ConsoleKey expected;
};

// Builds an expected key press from its two bytes. A key without a character has charCode 0 and is
// known by its scan code: Alt with 1 is pc(0, 0x78), not the key's own 0x02. A character tied to
// no key position has scan::none instead.
ConsoleKey pc(std::uint8_t charCode, std::uint8_t scanCode) {
  return {ConsoleKey::Kind::key, {charCode, scanCode}};
}
// The value-initialised ConsoleKey has to equal what pcKeyOf returns for an event that yields
// nothing.
constexpr ConsoleKey noKey{};
// Unlike noKey this is of Kind::key, so it counts as a press and is not dropped when a sequence's
// keys are collected.
constexpr ConsoleKey refused{ConsoleKey::Kind::key, unknownKey};

TEST(ConsoleKeys, EveryKeyAsThePcReportsIt) {
  const Case cases[] = {
      {'A', 0x1E, L'a', 0, pc('a', 0x1E)},
      {'A', 0x1E, L'A', shift, pc('A', 0x1E)},
      {'7', 0x08, L'7', 0, pc('7', 0x08)},
      {VK_NUMPAD7, 0x47, L'7', 0, pc('7', 0x47)},  // Num Lock on: the keypad's own scan code
      {VK_SPACE, 0x39, L' ', 0, pc(' ', 0x39)},
      {'E', 0x12, L'\u00e9', 0, pc(0x82, scan::none)},    // a layout's letter, by its code
      {'Q', 0x10, L'@', ctrl | rightAlt, pc('@', 0x10)},  // AltGr
      {'E', 0x12, L'\u20ac', ctrl | rightAlt, refused},   // not in the code page: the beep
      {'A', 0x1E, 1, ctrl, pc(1, 0x1E)},                  // Ctrl with a letter
      {'A', 0x1E, L'a', alt, pc(0, 0x1E)},
      {VK_SPACE, 0x39, L' ', alt, pc(0, 0x39)},
      {'1', 0x02, L'1', alt, pc(0, 0x78)},
      {VK_RETURN, 0x1C, L'\r', 0, pc(13, scan::enter)},
      {VK_RETURN, 0x1C, L'\r', extended, pc(13, scan::enter)},  // the keypad's Enter
      {VK_RETURN, 0x1C, L'\n', ctrl, pc(10, scan::enter)},
      {VK_ESCAPE, 0x01, 0, 0, pc(27, scan::escape)},  // without its character, as wine sends it
      {VK_ESCAPE, 0x01, 27, 0, pc(27, scan::escape)},
      {VK_BACK, 0x0E, L'\b', 0, pc(8, scan::backspace)},
      {VK_BACK, 0x0E, 127, ctrl, pc(127, scan::backspace)},
      {VK_TAB, 0x0F, L'\t', 0, pc(9, scan::tab)},
      {VK_TAB, 0x0F, 0, shift, pc(0, scan::tab)},
      {VK_LEFT, 0x4B, 0, extended, pc(0, scan::left)},
      {VK_LEFT, 0x4B, 0, 0, pc(0, scan::left)},  // the keypad's, Num Lock off
      {VK_RIGHT, 0x4D, 0, extended, pc(0, scan::right)},
      {VK_LEFT, 0x4B, 0, ctrl | extended, pc(0, scan::ctrlLeft)},
      {VK_HOME, 0x47, 0, extended, pc(0, scan::home)},
      {VK_END, 0x4F, 0, extended, pc(0, scan::end)},
      {VK_END, 0x4F, 0, ctrl | extended, pc(0, scan::ctrlEnd)},
      {VK_INSERT, 0x52, 0, extended, pc(0, scan::insert)},
      {VK_DELETE, 0x53, 0, extended, pc(0, scan::del)},
      {VK_NEXT, 0x51, 0, ctrl | extended, pc(0, scan::ctrlPageDown)},
      {VK_CLEAR, 0x4C, 0, 0, pc(0, scan::keypadCentre)},
      {VK_F1, 0x3B, 0, 0, pc(0, scan::f1)},
      {VK_F1, 0x3B, 0, shift, pc(0, scan::shiftF1)},
      {VK_F10, 0x44, 0, 0, pc(0, scan::f10)},
      {VK_F11, 0x57, 0, 0, pc(0, scan::f11)},  // past F10 the codes are no longer in a run
      {VK_F11, 0x57, 0, shift, pc(0, scan::shiftF11)},
      {VK_F12, 0x58, 0, 0, pc(0, scan::f12)},
      {VK_SHIFT, 0x2A, 0, shift, noKey},  // a modifier alone
      {VK_CONTROL, 0x1D, 0, ctrl, noKey},
      {VK_CANCEL, 0x46, 0, ctrl | extended, ConsoleKey{ConsoleKey::Kind::breakKey, {}}},
  };
  // The rows are independent: one key-down event goes in and one result comes out, so a new row
  // can stand anywhere in the table.
  for (const Case& c : cases) {
    const INPUT_RECORD record = keyDown(c.virtualKey, c.scanCode, c.character, c.state);
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch. The character is
    // printed as a number because many rows hold zero or a control code.
    EXPECT_EQ(pcKeyOf(record.Event.KeyEvent), c.expected)
        << "virtual key " << c.virtualKey << ", character " << int{c.character} << ", state "
        << c.state;
  }
}

// The same event as keyDown builds, with the flag cleared afterwards. The state defaults to 0,
// since Alt is no longer held when its own release is reported.
INPUT_RECORD keyUp(WORD virtualKey, WORD scanCode, WCHAR character, DWORD state = 0) {
  INPUT_RECORD record = keyDown(virtualKey, scanCode, character, state);
  record.Event.KeyEvent.bKeyDown = FALSE;
  return record;
}

TEST(ConsoleKeys, AKeyGoingUpIsNoKey) {
  EXPECT_EQ(pcKeyOf(keyUp('A', 0x1E, L'a').Event.KeyEvent), noKey);
  // The zero character is what makes this release yield nothing: the same release carrying L'A'
  // ends a composition and gives a key.
  EXPECT_EQ(pcKeyOf(keyUp(VK_MENU, 0x38, 0).Event.KeyEvent), noKey);  // Alt alone
}

// A composed character arrives with the release of Alt, so the presses before it must yield
// nothing, or the digits would be typed as well. With Num Lock off, 6 and 5 come as VK_RIGHT and
// VK_CLEAR without the extended bit; the release then brings character 65, A. VK_RIGHT with the
// extended bit is a real Alt+Right.
TEST(ConsoleKeys, OneCharacterAtEachCompositionAndEachRefusal) {
  struct Sequence {
    const char* name;
    // In the order the console sends them; pcKeyOf is given one at a time.
    std::vector<INPUT_RECORD> events;
    std::vector<ConsoleKey> expected;
  };
  const Sequence sequences[] = {
      {"Alt with the keypad's 1, 3, 0 (Num Lock on): a, its code page's 130",
       {keyDown(VK_MENU, 0x38, 0, alt), keyDown(VK_NUMPAD1, 0x4F, 0, alt),
        keyDown(VK_NUMPAD3, 0x51, 0, alt), keyDown(VK_NUMPAD0, 0x52, 0, alt),
        keyUp(VK_MENU, 0x38, L'\u00e9')},
       {pc(0x82, scan::none)}},
      {"Alt with the keypad's 6, 5 (Num Lock off): A",
       {keyDown(VK_MENU, 0x38, 0, alt), keyDown(VK_RIGHT, 0x4D, 0, alt),
        keyDown(VK_CLEAR, 0x4C, 0, alt), keyUp(VK_MENU, 0x38, L'A')},
       {pc('A', scan::none)}},
      {"Alt with the keypad's 9, 7, digits that bring their characters: a",
       {keyDown(VK_MENU, 0x38, 0, alt), keyDown(VK_NUMPAD9, 0x49, L'9', alt),
        keyDown(VK_NUMPAD7, 0x47, L'7', alt), keyUp(VK_MENU, 0x38, L'a')},
       {pc('a', scan::none)}},
      {"Alt composing a control of the upper half: not in the code page, the beep",
       {keyDown(VK_MENU, 0x38, 0, alt), keyUp(VK_MENU, 0x38, 0x80)},
       {refused}},
      {"Alt with the arrow keys of their own is no composition",
       {keyDown(VK_RIGHT, 0x4D, 0, alt | extended)},
       {pc(0, scan::altRight)}},
      {"a character beyond the BMP, in two halves: one refusal",
       {keyDown(0, 0, 0xD83D), keyDown(0, 0, 0xDE00)},
       {refused}},
  };
  for (const Sequence& sequence : sequences) {
    std::vector<ConsoleKey> keys;
    for (const INPUT_RECORD& event : sequence.events) {
      const ConsoleKey key = pcKeyOf(event.Event.KeyEvent);
      // Dropping the empty results means the comparison checks the number and order of keys, not
      // which event produced them. For the two surrogate halves, either may give the refusal as
      // long as the other gives nothing.
      if (key != noKey) keys.push_back(key);
    }
    EXPECT_EQ(keys, sequence.expected) << sequence.name;
  }
}

}  // namespace
}  // namespace gainwise::windows
