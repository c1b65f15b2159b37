/*
 * Checks the console's text screen of 25 rows and 80 columns: cursor moves, scrolling, tabs,
 * colours, clearing, and the picture left at the end. The tests act through free functions such as
 * setCursor, putChar and setColors, which all work on one shared screen state, and read it back
 * through cellAt, row pictures and the machine's own records. The fixture gives each test a new
 * machine, but the cases of a loop share it, so loops set the screen up again or refill the rows
 * they check. Rows and columns count from 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/text_screen.hpp"
#include "core/errors.hpp"
#include "screen_fixture.hpp"

namespace gainwise::testing {
namespace {

using TextScreenTest = ScreenTest;

TEST_F(TextScreenTest, StartsClearedGreyOnBlackWithTheCursorHiddenAtHome) {
  for (int row = 1; row <= screenRows; ++row) {
    // Row 25 starts with code 0 where the printing rows hold blanks, code 32, so the two cannot be
    // compared with one cell value.
    const Cell blank{row == 25 ? std::uint8_t{0} : std::uint8_t{32}, 7};
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(cellAt(row, column), blank) << row << "," << column;
    }
  }
  const ScreenView view = screenView();
  EXPECT_EQ(getCursor(), (CursorPosition{1, 1}));
  EXPECT_FALSE(view.cursorVisible);
  EXPECT_EQ(view.cursorTopLine, 6);
  EXPECT_EQ(textScreen().border, 0);
  EXPECT_EQ(screenWidth(), 80);
}

// One character sent from a known position. When `writes` is false, the cell under the cursor must
// keep what it held.
struct CursorMove {
  const char* name;
  CursorPosition from;
  std::uint8_t code;
  CursorPosition to;
  bool scrolls;
  bool writes;
};

// Every movement of screenPutChar at the edges of the printing region.
TEST_F(TextScreenTest, MovesTheCursorAndScrollsOnlyFromRow24) {
  const CursorMove moves[] = {
      {"letter mid-row", {5, 10}, 'A', {5, 11}, false, true},
      {"letter at the last column", {5, 80}, 'A', {6, 1}, false, true},
      {"letter at the last column of row 24", {24, 80}, 'A', {24, 1}, true, true},
      {"carriage return", {10, 10}, screenCode::carriageReturn, {11, 1}, false, false},
      {"carriage return on row 24", {24, 10}, screenCode::carriageReturn, {24, 1}, true, false},
      {"line feed", {3, 5}, screenCode::lineFeed, {4, 1}, false, false},
      {"line feed on row 24", {24, 1}, screenCode::lineFeed, {24, 1}, true, false},
      {"right", {7, 40}, screenCode::cursorRight, {7, 41}, false, false},
      {"right at the last column", {7, 80}, screenCode::cursorRight, {8, 1}, false, false},
      {"right at the last column of row 24",
       {24, 80},
       screenCode::cursorRight,
       {24, 1},
       true,
       false},
      {"left", {5, 7}, screenCode::cursorLeft, {5, 6}, false, false},
      {"left at column 1", {5, 1}, screenCode::cursorLeft, {4, 80}, false, false},
      {"left at home", {1, 1}, screenCode::cursorLeft, {1, 1}, false, false},
      {"bell", {3, 3}, screenCode::bell, {3, 3}, false, false},
      {"sun glyph", {2, 2}, 15, {2, 3}, false, true},
      {"backspace glyph", {2, 2}, 8, {2, 3}, false, true},
      {"code 0", {2, 2}, 0, {2, 3}, false, true},
      {"code 255", {2, 2}, 255, {2, 3}, false, true},
  };
  for (const CursorMove& move : moves) {
    SCOPED_TRACE(move.name);
    initScreen();
    // Compared as a difference, because earlier cases may have scrolled rows off on the same
    // machine.
    const std::size_t scrolledBefore = machine.scrolledOffRows().size();
    // The dots tell a cell left alone from one overwritten with a blank.
    fillRow(move.from.row, '.');
    setCursor(move.from.row, move.from.column);

    screenPutChar(move.code);

    EXPECT_EQ(getCursor(), move.to);
    EXPECT_EQ(machine.scrolledOffRows().size() - scrolledBefore, move.scrolls ? 1u : 0u);
    // A scroll carries the starting row up by one: the 'A' printed at row 24, column 80 is found
    // at row 23, column 80, while the cursor is back on row 24.
    const int rowNow = move.scrolls ? move.from.row - 1 : move.from.row;
    const Cell expected{move.writes ? move.code : std::uint8_t{'.'}, 7};
    EXPECT_EQ(cellAt(rowNow, move.from.column), expected);
    EXPECT_EQ(cellAt(25, 1), (Cell{0, 7})) << "row 25 is never written by printing";
  }
}

// A position off the screen is held at its nearest edge, so that no write leaves the screen.
TEST_F(TextScreenTest, HoldsACursorPlacedOffTheScreenAtItsEdge) {
  // Row and column are held independently: {12, -1} keeps row 12 and changes only the column to 1.
  const struct {
    int row, column;
    CursorPosition held;
  } rows[] = {
      {0, 0, {1, 1}}, {-5, 40, {1, 40}}, {26, 81, {25, 80}}, {12, -1, {12, 1}}, {25, 80, {25, 80}},
  };
  for (const auto& row : rows) {
    setCursor(row.row, row.column);
    EXPECT_EQ(getCursor(), row.held) << row.row << ", " << row.column;
  }
}

TEST_F(TextScreenTest, ScrollMovesRows1To24UpAndLeavesRow25) {
  for (int row = 1; row <= 24; ++row) {
    setCursor(row, 1);
    putText("row " + std::to_string(row));
  }
  setCursor(25, 1);
  putText("status");
  // Changed after the rows are written, so that attribute 2 marks only the X and the row blanked
  // by the scroll.
  setColors(2, 0);
  const std::uint64_t scrollsBefore = scrollCount();
  // The last cell of the printing region: one character here is enough to force a scroll.
  setCursor(24, 80);

  putChar('X');

  std::string expected;
  for (int row = 2; row <= 23; ++row) expected += "row " + std::to_string(row) + "\n";
  // The six characters of "row 24", 73 blanks and the X fill the 80 columns of what is now row 23.
  // The empty line after it is the new row 24.
  expected += "row 24" + std::string(73, ' ') + "X\n\nstatus";
  EXPECT_EQ(screenRowRange(1, 25), expected);
  EXPECT_EQ(getCursor(), (CursorPosition{24, 1}));
  ASSERT_EQ(machine.scrolledOffRows().size(), 1u);
  EXPECT_EQ(rowPicture(machine.scrolledOffRows()[0], 1), "row 1");
  EXPECT_EQ(cellAt(24, 1), (Cell{32, 2})) << "the new row is blanked in the clear attribute";
  EXPECT_EQ(cellAt(23, 80), (Cell{'X', 2}));
  EXPECT_EQ(scrollCount(), scrollsBefore + 1) << "whoever remembers a row can follow it up";
}

TEST_F(TextScreenTest, CountsTheScrollsSinceTheScreenWasSetUp) {
  setCursor(24, 1);
  for (int i = 0; i < 3; ++i) putChar(screenCode::carriageReturn);
  putChar(screenCode::clear);
  EXPECT_EQ(scrollCount(), 3u) << "clearing is no scroll";
  initScreen();
  EXPECT_EQ(scrollCount(), 0u);
}

struct TabCase {
  int column;
  int spaces;
  CursorPosition after;
};

TEST_F(TextScreenTest, TabWritesSpacesToTheNextColumnOf8kPlus1) {
  // From column 12 the next stop is 17, so 5 spaces are written. From column 80 it would be 81, so
  // one space fills the row and the cursor wraps to row 11.
  const TabCase cases[] = {
      {1, 8, {10, 9}}, {8, 1, {10, 9}}, {9, 8, {10, 17}}, {12, 5, {10, 17}}, {80, 1, {11, 1}},
  };
  for (const TabCase& tab : cases) {
    SCOPED_TRACE(tab.column);
    fillRow(10, '.');
    fillRow(11, '.');
    setCursor(10, tab.column);

    putChar(screenCode::tab);

    // The three parts add up to 80: for column 12 they are 11 dots, 5 spaces and 64 dots. The tab
    // at column 80 leaves a trailing blank, hence the trimming below.
    const std::string expected =
        std::string(static_cast<std::size_t>(tab.column - 1), '.') +
        std::string(static_cast<std::size_t>(tab.spaces), ' ') +
        std::string(static_cast<std::size_t>(81 - tab.column - tab.spaces), '.');
    EXPECT_EQ(screenRowRange(10, 10), trimmed(expected));
    // Wrapping moves only the cursor; no spaces spill into the next row.
    EXPECT_EQ(screenRowRange(11, 11), std::string(80, '.'));
    EXPECT_EQ(getCursor(), tab.after);
  }
}

struct ColorCase {
  int foreground;
  int background;
  std::optional<int> border;
  int attribute;  // -1: error 5, nothing changes
  int borderAfter;
};

TEST_F(TextScreenTest, SetColorsBuildsTheAttributeOrRaisesError5) {
  // The foreground's low four bits, the background's low three bits shifted left by four, and 0x80
  // for a foreground from 16 up make the attribute: 14 on 9 gives 0x0E + 0x10 = 0x1E.
  const ColorCase cases[] = {
      {2, 0, std::nullopt, 2, 0},
      {7, 1, 4, 0x17, 4},
      {16, 0, std::nullopt, 0x80, 0},  // blinking
      {31, 7, 15, 0xFF, 15},
      {14, 9, 3, 0x1E, 3},  // a bright background shows as its dark form
      {2, 15, std::nullopt, 0x72, 0},
      {32, 0, std::nullopt, -1, 0},
      {2, 16, std::nullopt, -1, 0},
      {2, 0, 16, -1, 0},
      {-1, 0, std::nullopt, -1, 0},
  };
  for (const ColorCase& colors : cases) {
    SCOPED_TRACE(::testing::Message() << colors.foreground << "," << colors.background);
    // Brings back grey on black and border 0, which the refused cases and those without a border
    // are compared with.
    initScreen();
    if (colors.attribute < 0) {
      try {
        setColors(colors.foreground, colors.background, colors.border);
        ADD_FAILURE() << "no error";
      } catch (const RuntimeFault& fault) {
        EXPECT_EQ(fault.error, illegalFunctionCall);
      }
      // {2, 0, 16} has valid colours and fails on the border alone, so the arguments must be
      // checked before anything is stored.
      EXPECT_EQ(textScreen().textAttribute, 7);
      EXPECT_EQ(textScreen().clearAttribute, 7);
      EXPECT_EQ(textScreen().foreground, 7);
      EXPECT_EQ(textScreen().background, 0);
    } else {
      setColors(colors.foreground, colors.background, colors.border);
      EXPECT_EQ(textScreen().textAttribute, colors.attribute);
      EXPECT_EQ(textScreen().clearAttribute, colors.attribute);
    }
    EXPECT_EQ(textScreen().border, colors.borderAfter);
  }
}

TEST_F(TextScreenTest, NewColorsApplyOnlyToLaterWritingAndBlanking) {
  setColors(1, 0, 5);
  setColors(2, 0);  // an omitted border keeps 5
  EXPECT_EQ(textScreen().border, 5);

  // Puts attribute 7 back, so the two letters differ only by the setColors call between them.
  initScreen();
  putChar('a');
  setColors(2, 0);
  putChar('A');
  EXPECT_EQ(cellAt(1, 1), (Cell{'a', 7}));
  EXPECT_EQ(cellAt(1, 2), (Cell{'A', 2}));

  const int clearsBefore = machine.clearCount();
  screenPutChar(screenCode::clear);
  EXPECT_EQ(machine.clearCount(), clearsBefore + 1);
  EXPECT_EQ(cellAt(1, 1), (Cell{32, 2}));
  // Clearing reaches row 25 too, in the new attribute but with code 0, as at the start.
  EXPECT_EQ(cellAt(25, 80), (Cell{0, 2}));
  EXPECT_EQ(getCursor(), (CursorPosition{1, 1}));
}

struct ShapeCase {
  bool insertMode;
  bool shown;
  int topLine;
};

TEST_F(TextScreenTest, CursorShapeIsTheHalfBlockOfInsertModeOrTheUnderline) {
  const ShapeCase cases[] = {
      {false, true, 6}, {true, true, 4}, {false, false, 6}, {true, false, 4}};
  // The shape follows insert mode even while the cursor is hidden, so showing it later needs no
  // new shape.
  for (const ShapeCase& shape : cases) {
    setInsertCursor(shape.insertMode);
    if (shape.shown) {
      showCursor();
    } else {
      hideCursor();
    }
    const ScreenView view = screenView();
    EXPECT_EQ(view.cursorVisible, shape.shown);
    EXPECT_EQ(view.cursorTopLine, shape.topLine);
  }
}

TEST_F(TextScreenTest, RestoreKeepsTheScreenAndShowsItWithTheDefaultCursor) {
  setColors(2, 0);
  putText("last words");
  putChar(screenCode::carriageReturn);
  setInsertCursor(true);
  hideCursor();

  restoreScreen();

  const ScreenView& shown = machine.shownView();
  EXPECT_EQ(screenPicture(shown.cells), "last words" + std::string(24, '\n'));
  EXPECT_EQ(shown.cells[0], (Cell{'l', 2}));
  EXPECT_EQ(shown.cursorRow, 2);
  EXPECT_EQ(shown.cursorColumn, 1);
  EXPECT_TRUE(shown.cursorVisible);
  EXPECT_EQ(shown.cursorTopLine, 6);
}

}  // namespace
}  // namespace gainwise::testing
