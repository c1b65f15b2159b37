// The screen on a terminal that only prints lines: the exact bytes for each step of a dialogue,
// and that nothing but printable text, CR and LF reaches it.
#include "platform/terminal/line_terminal.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gainwise::terminal {
namespace {

// A screen of blank cells that a test fills with put() and whose cursor it sets with at(). Each
// test passes view() to the append functions with one LineShadow, which carries what was already
// printed from one call to the next, so the order of the calls decides the bytes.
struct Screen {
  std::vector<Cell> cells = std::vector<Cell>(screenRows * screenColumns, Cell{' ', 2});
  int cursorRow = 1;
  int cursorColumn = 1;
  // The view's cells are a span over this Screen's vector, so the Screen must outlive the view.
  ScreenView view() const {
    ScreenView shown;
    shown.cells = cells;
    shown.cursorVisible = true;
    shown.cursorRow = cursorRow;
    shown.cursorColumn = cursorColumn;
    return shown;
  }
  // Leaves the cursor alone, so a test must also call at() to place it.
  void put(int row, int column, std::string_view text) {
    for (const char c : text) cells[cellIndex(row, column++)] = {static_cast<std::uint8_t>(c), 2};
  }
  void at(int row, int column) {
    cursorRow = row;
    cursorColumn = column;
  }
};

TEST(LineTerminal, ShowsEachPromptAndEachKeyAsItComes) {
  struct Step {
    const char* what;
    int row, column;
    std::string text;  // put at row, column before the step
    int cursorRow, cursorColumn;
    std::string bytes;
  };
  // Each step starts from the screen and shadow the step before it left, so their order matters.
  // Backspace starts with 7 in column 19: the line goes out again up to a blank in column 19, then
  // once more up to column 18, which leaves the cursor at column 19 without a backspace code. The
  // gap before "units" is columns 19 to 39, hence 21 blanks.
  const std::vector<Step> steps = {
      {"the rows above the prompt, and the prompt", 1, 1, "Menu", 3, 18,
       "Menu\r\n\r\nYour Choice Is ? "},
      {"a key typed", 3, 18, "1", 3, 19, "1"},
      {"another", 3, 19, "2", 3, 20, "2"},
      {"Left: the line again up to the cursor", 3, 1, "", 3, 19, "\rYour Choice Is ? 1"},
      {"Right", 3, 1, "", 3, 20, "2"},
      {"Left", 3, 1, "", 3, 19, "\rYour Choice Is ? 1"},
      {"a key typed over the last", 3, 19, "7", 3, 20, "7"},
      {"Backspace at the end: a blank over the last", 3, 19, "  ", 3, 19,
       "\rYour Choice Is ? 1 \rYour Choice Is ? 1"},
      {"the text after a gap waits for its row to end", 3, 40, "units", 3, 19, ""},
      {"the next prompt two rows down ends the row whole", 5, 1, "Value = ? ", 5, 11,
       std::string(21, ' ') + "units\r\n\r\nValue = ? "},
  };
  Screen screen;
  screen.put(3, 1, "Your Choice Is ? ");
  LineShadow shown;
  // An empty text changes no cell, so that step tests a cursor move alone.
  for (const Step& step : steps) {
    screen.put(step.row, step.column, step.text);
    screen.at(step.cursorRow, step.cursorColumn);
    std::string bytes;
    appendLineChanges(bytes, screen.view(), shown, {});
    EXPECT_EQ(bytes, step.bytes) << step.what;
  }
}

TEST(LineTerminal, EndsTheRowsOfAScreenThatIsLeft) {
  Screen screen;
  screen.put(1, 1, "Title");
  screen.put(2, 1, "Press Enter ? ");
  screen.put(4, 3, "footer");
  screen.at(2, 15);
  LineShadow shown;
  std::string bytes;
  appendLineChanges(bytes, screen.view(), shown, {});
  // Drops the drawing, so that only the bytes for leaving are compared: the end of row 2, the
  // empty row 3, then row 4.
  bytes.clear();
  appendLineScreenLeft(bytes, screen.view(), shown, {});
  EXPECT_EQ(bytes, "\r\n\r\n  footer\r\n");
  // The next screen starts at its top, on the line below.
  Screen next;
  next.put(1, 1, "Next");
  next.at(1, 5);
  bytes.clear();
  // The same shadow goes on to the new screen; a stale one would show here as extra line ends
  // before "Next".
  appendLineChanges(bytes, next.view(), shown, {});
  EXPECT_EQ(bytes, "Next");
}

TEST(LineTerminal, EndsARowThatScrollsOffBeforeItWasEnded) {
  Screen screen;
  screen.put(1, 1, "Reply ? ab");
  screen.at(1, 11);
  LineShadow shown;
  std::string bytes;
  appendLineChanges(bytes, screen.view(), shown, {});
  bytes.clear();
  appendLineScrolledOff(bytes, screen.view().cells.first(screenColumns), shown, {});
  EXPECT_EQ(bytes, "\r\n");
  // A row scrolled off that was ended already is not printed again.
  shown.rowsDone = 3;
  bytes.clear();
  appendLineScrolledOff(bytes, screen.view().cells.first(screenColumns), shown, {});
  EXPECT_EQ(bytes, "");
  // The count moves up with the rows: three ended, one scrolled off, two left.
  EXPECT_EQ(shown.rowsDone, 2);
}

TEST(LineTerminal, KeepsEveryLineShortOfTheEdgeAndSendsNoControl) {
  Screen screen;
  // The codes run from 3 to 240, so control codes are among them: column 9 holds 27, the ESC.
  for (int column = 1; column <= screenColumns; ++column) {
    screen.cells[cellIndex(1, column)] = {static_cast<std::uint8_t>(column * 3), 2};
  }
  // A prompt on row 2 makes row 1 end with the CR LF that firstLine is cut at.
  screen.put(2, 1, "? ");
  screen.at(2, 3);
  LineShadow shown;
  std::string bytes;
  appendLineChanges(bytes, screen.view(), shown, LineStyle{});  // one short of the screen's width
  const std::string firstLine = bytes.substr(0, bytes.find("\r\n"));
  std::string expected;
  for (int column = 1; column < screenColumns; ++column) {
    appendGlyph(expected, static_cast<std::uint8_t>(column * 3), GlyphSet::utf8);
  }
  EXPECT_EQ(firstLine, expected);
  for (const char byte : bytes) {
    // A plain char may be signed, and UTF-8 bytes from 0x80 up would then compare as below 0x20.
    const auto code = static_cast<unsigned char>(byte);
    EXPECT_TRUE(code >= 0x20 || code == '\r' || code == '\n') << static_cast<int>(code);
  }
}

}  // namespace
}  // namespace gainwise::terminal
