/*
 * Checks where printed strings, numbers and column tabs land and where they leave the cursor. The
 * table test runs each layout on rows filled with dots, so an untouched cell still shows a dot
 * while a written space shows as a blank. The other two tests build rows from several calls that
 * share one cursor, so the order of those calls decides the result.
 */
#include "console/print.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "screen_fixture.hpp"

namespace gainwise::testing {
namespace {

using PrintTest = ScreenTest;

// The Single nearest to a decimal number, without the arithmetic layer.
Single nearest(float value) {
  // Widening a float to double is exact, so the only rounding is the one already made in the float
  // literal.
  return exactSingle(value);
}

std::string dots(int count) {
  return std::string(static_cast<std::size_t>(count), '.');
}

// The expected rows are given at full width, dots and spaces included; the comparison trims their
// trailing blanks.
struct LayoutCase {
  const char* name;
  int column;  // on row 10; rows 10 and 11 start full of dots
  std::function<void()> print;
  std::string row10;
  std::string row11;
  CursorPosition after;
};

// The line-fit rule and the column tabs, each from a given column of row 10.
TEST_F(PrintTest, ItemsFitTheRowOrStartTheNextOne) {
  // The lambdas below capture these two strings by reference, so they must outlive the table.
  const std::string hundred(100, 'a');
  const std::string eighty(80, 'b');
  // "Voltage" needs 7 columns: from 74 it ends in column 80 and the cursor wraps, from 75 it moves
  // whole to the next row. A number's trailing space counts too, so " 6.02 " needs 6. A tab target
  // above 80 wraps, as 32767 = 409 * 80 + 47 gives 47, and one below 1 acts as 1. A target left of
  // the cursor is reached on the next row.
  const LayoutCase cases[] = {
      {"string with a column too few",
       75,
       [] { printString("Voltage"); },
       dots(80),
       "Voltage" + dots(73),
       {11, 8}},
      {"string ending in the last column",
       74,
       [] { printString("Voltage"); },
       dots(73) + "Voltage",
       dots(80),
       {11, 1}},
      {"number with a column too few",
       76,
       [] { printNumber(nearest(6.02f)); },
       dots(80),
       " 6.02 " + dots(74),
       {11, 7}},
      {"number whose space takes the last column",
       75,
       [] { printNumber(nearest(6.02f)); },
       dots(74) + " 6.02 ",
       dots(80),
       {11, 1}},
      {"negative number",
       1,
       [] { printNumber(nearest(-1.0f)); },
       "-1 " + dots(77),
       dots(80),
       {10, 4}},
      {"long string from column 1",
       1,
       [&] { printString(hundred); },
       std::string(80, 'a'),
       std::string(20, 'a') + dots(60),
       {11, 21}},
      {"full row then a line end",
       1,
       [&] {
         printString(eighty);
         // The full row has already wrapped the cursor to row 11, so this line end goes to row 12
         // and row 11 keeps its dots.
         endLine();
       },
       eighty,
       dots(80),
       {12, 1}},
      {"empty string at the last column",
       80,
       [] { printString(""); },
       dots(80),
       dots(80),
       {10, 80}},
      {"tab right", 1, [] { tabTo(5); }, "    " + dots(76), dots(80), {10, 5}},
      {"tab to the cursor", 79, [] { tabTo(79); }, dots(80), dots(80), {10, 79}},
      {"tab left", 20, [] { tabTo(17); }, dots(80), std::string(16, ' ') + dots(64), {11, 17}},
      {"tab left from the last column",
       80,
       [] { tabTo(79); },
       dots(80),
       std::string(78, ' ') + dots(2),
       {11, 79}},
      {"tab to column 1", 2, [] { tabTo(1); }, dots(80), dots(80), {11, 1}},
      {"tab to 0", 30, [] { tabTo(0); }, dots(80), dots(80), {11, 1}},
      {"tab to 0 from column 1", 1, [] { tabTo(0); }, dots(80), dots(80), {10, 1}},
      {"tab to a negative column", 30, [] { tabTo(-32767); }, dots(80), dots(80), {11, 1}},
      {"tab to 81 wraps to 1", 1, [] { tabTo(81); }, dots(80), dots(80), {10, 1}},
      {"tab to 85 wraps to 5", 1, [] { tabTo(85); }, "    " + dots(76), dots(80), {10, 5}},
      {"tab to the largest column",
       1,
       [] { tabTo(32767); },
       std::string(46, ' ') + dots(34),
       dots(80),
       {10, 47}},
  };
  for (const LayoutCase& layout : cases) {
    SCOPED_TRACE(layout.name);
    // The cases share one screen, so the rows must be refilled to remove what the case before
    // wrote.
    fillRow(10, '.');
    fillRow(11, '.');
    fillRow(12, '.');
    setCursor(10, layout.column);

    layout.print();

    EXPECT_EQ(screenRowRange(10, 11), trimmed(layout.row10) + "\n" + trimmed(layout.row11));
    EXPECT_EQ(getCursor(), layout.after);
  }
}

TEST_F(PrintTest, ResultRowLaysOutWithTabsAndSignPositions) {
  const std::string bar = "\xBA";
  setCursor(12, 1);
  printString(bar);
  tabTo(17);
  printString("");
  printString("The ");
  printString(" Voltage");
  printString(" Ratio ");
  // The number brings its own sign position and trailing space, which is why the bare "/" ends up
  // between blanks.
  printNumber(nearest(2.0f));
  printString("/");
  printNumber(nearest(1.0f));
  printString("is Equal to ");
  printNumber(nearest(6.02f));
  printString(" DB.");
  // The text ends in column 64, so this tab blanks columns 65 to 78 and the bar lands in 79.
  tabTo(79);
  printString("");
  printString(bar);
  endLine();

  EXPECT_EQ(screenRowRange(12, 13),
            "║               The  Voltage Ratio  2 / 1 is Equal to  6.02  DB.              ║\n");
  EXPECT_EQ(getCursor(), (CursorPosition{13, 1}));
}

TEST_F(PrintTest, EndLineOnRow24ScrollsAndKeepsRow25) {
  setCursor(25, 1);
  printString("status");
  // Row 25 is filled first because the line end under test must start from row 24.
  setCursor(24, 1);
  printString("bottom");
  endLine();
  EXPECT_EQ(screenRowRange(23, 25), "bottom\n\nstatus");
  EXPECT_EQ(getCursor(), (CursorPosition{24, 1}));
}

}  // namespace
}  // namespace gainwise::testing
