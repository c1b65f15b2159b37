/*
 * Checks line entry by queuing keys on an in-memory machine and then letting readLine consume
 * them. The returned text is compared together with the screen, the cursor and the tones, since an
 * editing key has to keep them in step. Keys must be queued before the call, ending with Enter: a
 * break or an empty queue makes readLine throw ProgramEnd. Most tests script one situation, such
 * as a full line, a scroll or a break, and the last one feeds random keys and checks only the
 * limits that must always hold.
 */
#include "input/line_entry.hpp"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "console/print.hpp"
#include "console/text_screen.hpp"
#include "core/errors.hpp"
#include "input/keyboard.hpp"
#include "keyboard_fixture.hpp"

namespace gainwise::testing {
namespace {

using namespace std::string_literals;

// The pair 1000, 500 marks a refused key, while a single 800 is the bell of Ctrl-G, so the tone
// list tells the two apart.
constexpr int errorHertz1 = 1000, errorHertz2 = 500, bellHertz = 800;
constexpr int underlineTop = 6;  // the cursor of overwrite mode

// The cursor column is the one after Enter. Enter neither moves the cursor to the line's end nor
// starts a new row: with "123" and two steps left it stays in column 4, on the 2.
struct EditCase {
  const char* name;
  std::vector<Key> keys;  // Enter follows
  std::string text;
  std::string row;  // row 1 after the line was entered behind "? "
  int cursorColumn;
  std::vector<int> tones;
};

class LineEntryTest : public ::testing::Test {
 protected:
  FreshProgram program;
  // Refers into program, so it must stay declared after it.
  MemoryMachine& machine = program.machine;
};

// The keys, then Enter, typed behind "? " on row 1.
std::string enterLine(MemoryMachine& machine, const std::vector<Key>& keys) {
  printString("? ");
  // play takes an initializer list, which cannot be made from a vector, so the keys are handed
  // over one at a time.
  for (const Key& key : keys) play(machine, {key});
  // Enter has to be queued last, because readLine would otherwise run out of keys and throw.
  machine.typeText("\r");
  return readLine();
}

TEST(LineEntry, EditingKeysChangeTheTextTheScreenAndTheCursorTogether) {
  using namespace scan;
  // Text starts in column 3, behind "? ". After "abc" and two steps left the cursor is on the b in
  // column 4: X replaces it in overwrite mode, but goes in front of it in insert mode. Left ends
  // insert mode and Backspace does not. A Ctrl-G stays in the returned text but takes no column on
  // the screen. A Tab in column 4 inserts four spaces, which brings the cursor to column 8.
  const std::vector<EditCase> cases = {
      {"overwrite", {type("abc"), press(left), press(left), type("X")}, "aXc", "? aXc", 5, {}},
      {"insert",
       {type("abc"), press(left), press(left), press(insert), type("X")},
       "aXbc",
       "? aXbc",
       5,
       {}},
      {"left leaves insert mode",
       {type("abc"), press(left), press(left), press(insert), press(left), type("X")},
       "Xbc",
       "? Xbc",
       4,
       {}},
      {"backspace keeps insert mode",
       {type("abc"), press(left), press(insert), type("\b"), type("X")},
       "aXc",
       "? aXc",
       5,
       {}},
      {"backspace", {type("abcd"), press(left), press(left), type("\b")}, "acd", "? acd", 4, {}},
      {"del", {type("abcd"), press(left), press(left), press(del)}, "abd", "? abd", 5, {}},
      {"del redraws the rest",
       {type("abcdef"), press(left), press(left), press(left), press(left), press(del)},
       "abdef",
       "? abdef",
       5,
       {}},
      {"ctrl-end", {type("abcd"), press(left), press(left), press(ctrlEnd)}, "ab", "? ab", 5, {}},
      {"end",
       {type("abcd"), press(left), press(left), press(end), type("e")},
       "abcde",
       "? abcde",
       8,
       {}},
      {"esc", {type("abc\x1b"), type("x")}, "x", "? x", 4, {}},
      {"del moves the line end back",
       {type("abcd"), press(left), press(left), press(del), press(end), type("e")},
       "abde",
       "? abde",
       7,
       {}},
      {"ctrl-end moves the line end",
       {type("abcd"), press(left), press(left), press(ctrlEnd), press(end), type("x")},
       "abx",
       "? abx",
       6,
       {}},
      {"esc moves the line end", {type("abc\x1b"), press(end), type("x")}, "x", "? x", 4, {}},
      {"enter with the cursor on the 2",
       {type("123"), press(left), press(left)},
       "123",
       "? 123",
       4,
       {}},
      {"empty line", {}, "", "?", 3, {}},
      {"moves at the ends of the line do nothing",
       {type("ab"), press(right), press(del), press(left), press(left), press(left), type("\b")},
       "ab",
       "? ab",
       3,
       {}},
      {"control letters as editing keys",
       {type("abcd\x1d\x1d\x12X\x0e"), type("e")},
       "abXcde",
       "? abXcde",
       9,
       {}},
      {"ctrl-e erases to the end", {type("abcd\x1d\x1d\x05")}, "ab", "? ab", 5, {}},
      {"control codes are entered as glyphs",
       {type("\x01\x04"), press(ctrlPageDown)},
       "\x01\x04\x01",
       "? ☺♦☺",
       6,
       {}},
      {"ctrl-g rings without moving", {type("a\ab")}, "a\ab", "? ab", 5, {bellHertz}},
      {"ctrl-g inserted rings twice",
       {type("ac"), press(left), press(insert), type("\a")},
       "a\ac",
       "? ac",
       4,
       {bellHertz, bellHertz}},
      {"tab inserted inside the line",
       {type("ab"), press(left), press(insert), type("\t")},
       "a    b",
       "? a    b",
       8,
       {}},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new machine for each case also starts a new tone list, so tones of earlier cases are not
    // counted.
    FreshProgram fresh;
    EXPECT_EQ(enterLine(fresh.machine, c.keys), c.text);
    EXPECT_EQ(screenRow(1), c.row);
    EXPECT_EQ(getCursor(), (CursorPosition{1, c.cursorColumn}));
    EXPECT_EQ(toneHertz(fresh.machine), c.tones);
    // Some cases press Enter while insert mode is on, so this checks that readLine restores the
    // cursor shape itself.
    EXPECT_EQ(textScreen().cursorTopLine, underlineTop) << "handed over in overwrite mode";
  }
}

TEST(LineEntry, KeysWithoutAnEditingMeaningOnlyBeep) {
  using namespace scan;
  const std::vector<std::pair<const char*, Key>> cases = {
      {"up", press(up)},
      {"down", press(down)},
      {"home", press(home)},
      {"ctrl-home", press(ctrlHome)},
      {"ctrl-left", press(ctrlLeft)},
      {"ctrl-right", press(ctrlRight)},
      {"page up", press(pageUp)},
      {"page down", press(pageDown)},
      {"f1", press(f1)},
      {"f10", press(f10)},
      {"alt-a", press(scanCodeOfCharacter('a'))},
      {"enter without a character", press(scan::enter)},
      {"ctrl-f", type("\x06")},
      {"ctrl-b", type("\x02")},
      {"ctrl-k", type("\x0b")},
      {"ctrl-l", type("\x0c")},
      {"ctrl-j", type("\n")},
  };
  for (const auto& [name, key] : cases) {
    SCOPED_TRACE(name);
    FreshProgram fresh;
    // The cursor is on the c, inside the text, so a key that wrongly moved, erased or inserted
    // would show in the checks below. A scan code for Enter without its character must not end the
    // line either.
    EXPECT_EQ(enterLine(fresh.machine, {type("abc"), press(left), key}), "abc");
    EXPECT_EQ(screenRow(1), "? abc");
    EXPECT_EQ(getCursor(), (CursorPosition{1, 5}));
    EXPECT_EQ(toneHertz(fresh.machine), (std::vector<int>{errorHertz1, errorHertz2}));
  }
}

TEST_F(LineEntryTest, ErrorBeepPlaysItsSecondToneWhenTheFirstHasEnded) {
  errorBeep();
  // The quotient is about 54926192.93 and rounds to 54926193. The tones are compared for equality,
  // so this has to round just as the tested code does.
  const Duration tick = Duration{std::llround(32 * 1e9 / 582.6)};
  // Stops the test here if a tone is missing, before the list is indexed.
  ASSERT_EQ(machine.tones().size(), 2u);
  const Instant start = machine.tones()[0].start;
  EXPECT_EQ(machine.tones()[0], (ToneRecord{errorHertz1, tick, start}));
  EXPECT_EQ(machine.tones()[1], (ToneRecord{errorHertz2, tick, start + tick}));
}

TEST_F(LineEntryTest, TheTwoHundredFiftySixthCharacterIsRefusedWithOneBeep) {
  // Three full rows hold 240 characters, so the 255 accepted ones end in column 15 of row 4 and
  // the cursor waits in column 16. The refused character is dropped, and the Enter after it still
  // ends the line.
  machine.typeText(std::string(256, 'a') + "\r");
  EXPECT_EQ(readLine(), std::string(255, 'a'));
  EXPECT_EQ(toneHertz(machine), (std::vector<int>{errorHertz1, errorHertz2}));
  EXPECT_EQ(screenRow(4), std::string(15, 'a'));
  EXPECT_EQ(getCursor(), (CursorPosition{4, 16}));
}

TEST_F(LineEntryTest, AFullLineRefusesAnInsertedCharacter) {
  // Left puts the cursor on the last character, so the b would have to push the line to 256
  // characters. It is refused with the same beep, and the text keeps its length.
  play(machine, {type(std::string(255, 'a')), press(scan::left), press(scan::insert), type("b\r")});
  EXPECT_EQ(readLine(), std::string(255, 'a'));
  EXPECT_EQ(toneHertz(machine), (std::vector<int>{errorHertz1, errorHertz2}));
  EXPECT_EQ(screenRow(4), std::string(15, 'a'));
}

TEST(LineEntry, TabFillsToTheNextMultipleOfEightUnlessTheLineWouldReachItsLimit) {
  struct TabCase {
    int typed;  // characters before the Tab, from column 1
    int lengthAfter;
    bool beeps;
  };
  // The cursor goes to the next column that is a multiple of eight, and from such a column a full
  // eight further. With 246 characters typed it is in column 7 of row 4, since 246 - 240 = 6. The
  // last case shows that Tab stops earlier than typing does: a result of exactly 255 characters is
  // refused whole.
  const std::vector<TabCase> cases = {
      {7, 15, false},     // column 8: eight spaces
      {6, 7, false},      // column 7: one space
      {2, 7, false},      // column 3: five spaces
      {246, 247, false},  // column 7 of row 4: one space
      {247, 247, true},   // column 8 of row 4: eight would make 255
  };
  for (const TabCase& c : cases) {
    SCOPED_TRACE(c.typed);
    FreshProgram fresh;
    fresh.machine.typeText(std::string(static_cast<std::size_t>(c.typed), 'a') + "\t\r");
    const std::string line = readLine();
    // The line holds the spaces themselves, not a tab character.
    EXPECT_EQ(line, std::string(static_cast<std::size_t>(c.typed), 'a') +
                        std::string(static_cast<std::size_t>(c.lengthAfter - c.typed), ' '));
    EXPECT_EQ(fresh.machine.tones().empty(), !c.beeps);
  }
}

TEST_F(LineEntryTest, ALineWrappedFromRowTwentyFourIsErasedWithEscWhereItNowStands) {
  setCursor(24, 1);
  printString("Label");
  setCursor(24, 70);
  // Columns 70 to 80 take the letters a to k; the l needs a new row, so the screen scrolls and the
  // start of the line moves to row 23. Esc must erase from there, not from the row where typing
  // began.
  machine.typeText("abcdefghijklmno");
  machine.typeText("\x1b\r");
  EXPECT_EQ(readLine(), "");
  EXPECT_EQ(getCursor(), (CursorPosition{23, 70})) << "the line start moved up with its text";
  EXPECT_EQ(screenRow(23), "Label");
  EXPECT_EQ(screenRow(24), "");
  EXPECT_EQ(machine.scrolledOffRows().size(), 1u);
}

TEST_F(LineEntryTest, ALineTypedFromRowTwentyFourWrapsAndScrollsRowsOneToTwentyFour) {
  setCursor(24, 1);
  printString("Label");
  setCursor(24, 70);
  machine.typeText("abcdefghijklmno\r");
  EXPECT_EQ(readLine(), "abcdefghijklmno");
  // "Label" and 64 blanks fill columns 1 to 69, and the first eleven letters fill the rest of the
  // row.
  EXPECT_EQ(screenRow(23), "Label" + std::string(64, ' ') + "abcdefghijk");
  EXPECT_EQ(screenRow(24), "lmno");
  EXPECT_EQ(getCursor(), (CursorPosition{24, 5}));
  // Row 25 takes no part in the scroll, so its cells must still hold code 0.
  for (int column = 1; column <= screenColumns; ++column) EXPECT_EQ(cellAt(25, column).code, 0);
}

// A line that ends on a row's last column has its end at the start of the next row; a
// Backspace brings the end back to that last column, where End then puts the cursor.
TEST_F(LineEntryTest, BackspaceAtTheStartOfARowBringsTheLineEndBackToTheRowAbove) {
  setCursor(14, 24);
  const std::string digits(57, '1');  // columns 24 to 80
  machine.typeText(digits + "\b");
  machine.pressExtended(scan::end);
  // If End still used the old line end, the Z would land on row 15 instead of in column 80 of row
  // 14.
  machine.typeText("Z\r");
  EXPECT_EQ(readLine(), std::string(56, '1') + "Z");
  EXPECT_EQ(cellAt(14, 80).code, 'Z');
  EXPECT_EQ(screenRow(15), "");
  EXPECT_EQ(getCursor(), (CursorPosition{15, 1}));
}

// An insert on the bottom row that pushes the line past its end scrolls the screen: the
// cursor goes back to its place on the text, a row higher than before the insert.
TEST_F(LineEntryTest, AnInsertThatScrollsTheScreenKeepsTheCursorOnItsCharacter) {
  setCursor(24, 1);
  printString("Label");
  setCursor(24, 70);
  machine.typeText("abcdefghij");  // columns 70 to 79
  // Five steps left from column 80 put the cursor on the f in column 75.
  for (int i = 0; i < 5; ++i) machine.pressExtended(scan::left);
  machine.pressExtended(scan::insert);
  // With X the line has eleven characters and reaches column 80; with Y it has twelve and the j
  // wraps. Y must follow X directly, which fails if the cursor is not moved up with the scrolled
  // text.
  machine.typeText("XY\r");
  EXPECT_EQ(readLine(), "abcdeXYfghij");
  EXPECT_EQ(screenRow(23), "Label" + std::string(64, ' ') + "abcdeXYfghi");
  EXPECT_EQ(screenRow(24), "j");
  EXPECT_EQ(machine.scrolledOffRows().size(), 1u);
}

TEST_F(LineEntryTest, TheCursorShowsAsAHalfBlockWhileInsertModeWaits) {
  play(machine, {type("ab"), press(scan::left), press(scan::insert)});
  EXPECT_THROW(readLine(), ProgramEnd);  // the script runs out: the end of input is a break
  EXPECT_TRUE(machine.shownView().cursorVisible);
  EXPECT_EQ(machine.shownView().cursorTopLine, 4);
  EXPECT_FALSE(textScreen().cursorVisible);
}

TEST_F(LineEntryTest, TheBreakKeySilencesTheBellAtOnceAndIsReportedAtTheNextKeyRead) {
  play(machine, {type("a\a"), breakKey(), type("b\r")});
  // Starting the program may already have stopped tones, so only the difference is checked.
  const int stopsBefore = machine.toneStops();
  EXPECT_THROW(readLine(), ProgramEnd);
  EXPECT_EQ(machine.toneStops(), stopsBefore + 1);
  EXPECT_EQ(toneHertz(machine), (std::vector<int>{bellHertz}));
  EXPECT_EQ(screenRow(1), "a");
  EXPECT_EQ(screenRow(2), "*Break*");
  EXPECT_FALSE(machine.breakLatched()) << "line entry took the press";
}

// A function without arguments for runProgram; the entered text does not matter here.
void enterOneLine() {
  printString("? ");
  readLine();
}

TEST(LineEntryBreak, TheBreakShowsItselfOnTheNextRowAndEndsTheProgramAsFailed) {
  struct BreakCase {
    const char* name;
    std::vector<Key> keys;
    std::string firstRow;
  };
  // The literal after Ctrl-C is split because c and d are hexadecimal digits and would otherwise
  // become part of the escape. A break pressed before any text leaves only the "?" on the first
  // row, while in the other cases "ab" is still shown.
  const std::vector<BreakCase> cases = {
      {"ctrl-c",
       {type("ab\x03"
             "cd\r")},
       "? ab"},
      {"break key while waiting", {type("ab"), breakKey(), type("cd\r")}, "? ab"},
      {"break key while printing", {breakKey(), type("ab\r")}, "?"},
      {"end of input", {type("ab")}, "? ab"},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A bare machine is enough, as runProgram is given it directly. The keys are queued beforehand
    // because the call returns only when the program has ended.
    MemoryMachine machine;
    for (const Key& key : c.keys) play(machine, {key});
    // 3 is the exit code expected from a program that ended as failed, here by a break.
    EXPECT_EQ(runProgram(machine, enterOneLine), 3);
    EXPECT_EQ(screenRow(1), c.firstRow);
    EXPECT_EQ(screenRow(2), "*Break*");
    EXPECT_EQ(getCursor(), (CursorPosition{3, 1}));
    EXPECT_FALSE(machine.breakLatched()) << "line entry took the press";
  }
}

// Any mixture of keys: never more than 255 characters, the cursor always on the screen, row 25
// never written, and every line handed over in overwrite mode.
TEST_F(LineEntryTest, AnySequenceOfKeysKeepsTheLineAndTheCursorInBounds) {
  // A fixed seed makes a failing round repeatable by its number.
  std::mt19937 random(7321);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  // The list holds 19 scan codes, and the draw below uses indexes 0 to 18; change both together.
  // Naming them makes editing keys far more frequent than a draw from all 256 codes would.
  const std::array<std::uint8_t, 19> knownScans = {scan::left,
                                                   scan::right,
                                                   scan::enter,
                                                   scan::ctrlRight,
                                                   scan::ctrlLeft,
                                                   scan::ctrlPageDown,
                                                   scan::insert,
                                                   scan::del,
                                                   scan::end,
                                                   scan::ctrlEnd,
                                                   scan::home,
                                                   scan::ctrlHome,
                                                   scan::up,
                                                   scan::down,
                                                   scan::pageUp,
                                                   scan::pageDown,
                                                   scan::f1,
                                                   scan::f10,
                                                   scanCodeOfCharacter('a')};
  int breaks = 0, fullLines = 0;
  for (int round = 0; round < 400; ++round) {
    setCursor(pick(1, 24), pick(1, screenColumns));
    // Every other round leaves out the keys that end or erase the line, so lines grow long.
    const int kinds = pick(0, 1) == 0 ? 950 : 1000;
    // Up to 600 keys are well beyond the limit of 255 characters, so some lines can fill up.
    const int keys = pick(0, 600);
    for (int k = 0; k < keys; ++k) {
      // Out of 1000 draws about 600 are printable characters, 100 are codes from 127 up, 150 are
      // listed scan codes, 100 are arbitrary scan codes, 40 are control codes and 10 are breaks.
      // With 950 kinds the last two groups are never drawn.
      const int kind = pick(0, kinds - 1);
      if (kind < 600) {
        machine.pressKey({static_cast<std::uint8_t>(pick(32, 126)), scan::none});
      } else if (kind < 700) {
        machine.pressKey({static_cast<std::uint8_t>(pick(127, 255)), scan::none});
      } else if (kind < 850) {
        machine.pressExtended(knownScans[static_cast<std::size_t>(pick(0, 18))]);
      } else if (kind < 950) {
        machine.pressExtended(static_cast<std::uint8_t>(pick(0, 255)));
      } else if (kind < 990) {
        machine.pressKey(
            {static_cast<std::uint8_t>(pick(0, 31)), scan::none});  // Ctrl-C and Enter too
      } else {
        machine.pressBreak();
      }
    }
    // Gives readLine an Enter to stop at even when the mixture contained none.
    machine.typeText("\r");
    try {
      const std::string line = readLine();
      ASSERT_LE(line.size(), 255u) << "round " << round;
      if (line.size() == 255) ++fullLines;
    } catch (const ProgramEnd& end) {
      // A break is an accepted end of a round, but it must be marked as failed. The loop then goes
      // on with the same machine.
      EXPECT_TRUE(end.failed);
      ++breaks;
    }
    // These checks come after the catch, so they hold for lines ended by Enter and by a break
    // alike.
    const CursorPosition cursor = getCursor();
    ASSERT_GE(cursor.row, 1) << "round " << round;
    ASSERT_LE(cursor.row, 24) << "round " << round;
    ASSERT_GE(cursor.column, 1) << "round " << round;
    ASSERT_LE(cursor.column, screenColumns) << "round " << round;
    ASSERT_EQ(textScreen().cursorTopLine, underlineTop) << "round " << round;
    for (int column = 1; column <= screenColumns; ++column) {
      // Every cell of row 25 is compared in full, so a stray write or a scroll that included this
      // row would fail.
      ASSERT_EQ(cellAt(25, column), (Cell{0, 7})) << "round " << round;
    }
  }
  // The mixture reached both the limit and the break.
  EXPECT_GT(fullLines, 0);
  // Without these two counts the test could pass without ever reaching a limit, for example after
  // a change to the proportions above.
  EXPECT_GT(breaks, 0);
}

}  // namespace
}  // namespace gainwise::testing
