// The renderer: the exact bytes for a change, the PC palette, and that no cell's contents ever
// reach the terminal as a control.
#include "platform/terminal/renderer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace gainwise::terminal {
namespace {

struct Screen {
  std::vector<Cell> cells = std::vector<Cell>(screenRows * screenColumns, Cell{' ', 2});
  ScreenView view() const {
    ScreenView shown;
    shown.cells = cells;
    shown.cursorVisible = true;
    return shown;
  }
  void put(int row, int column, std::string_view text, std::uint8_t attribute = 2) {
    for (const char c : text) {
      cells[cellIndex(row, column)] = {static_cast<std::uint8_t>(c), attribute};
      ++column;
    }
  }
};

// A terminal that already shows the screen with the cursor at row 8, column 17.
struct Drawn {
  Screen screen;
  TerminalShadow shown;
  RenderStyle style;
  explicit Drawn(const RenderStyle& drawing = {}) : style(drawing) {
    screen.put(8, 1, "Your Choice Is ? ");
    std::string ignored;
    appendTakeOver(ignored, shown);
    ScreenView view = screen.view();
    view.cursorRow = 8;
    view.cursorColumn = 17;
    appendChanges(ignored, view, shown, style);
  }
  std::string change(int cursorRow, int cursorColumn, int cursorTop = 6) {
    ScreenView view = screen.view();
    view.cursorRow = cursorRow;
    view.cursorColumn = cursorColumn;
    view.cursorTopLine = cursorTop;
    std::string bytes;
    appendChanges(bytes, view, shown, style);
    return bytes;
  }
};

TEST(Renderer, SendsOnlyWhatChanged) {
  struct Row {
    const char* what;
    int row, column;
    std::string text;
    std::uint8_t attribute;
    int cursorRow, cursorColumn, cursorTop;
    std::string bytes;
  };
  const std::vector<Row> rows = {
      {"nothing changed", 8, 1, "Y", 2, 8, 17, 6, ""},
      {"a typed character at the cursor", 8, 17, "5", 2, 8, 18, 6, "5"},
      {"a character elsewhere", 10, 5, "X", 2, 8, 17, 6, "\x1b[10;5HX\x1b[8;17H"},
      {"the start of the row below", 9, 1, "X", 2, 9, 2, 6, "\r\nX"},
      {"the start of a row three below", 11, 1, "X", 2, 11, 2, 6, "\r\n\n\nX"},
      {"the start of a row four below", 12, 1, "X", 2, 12, 2, 6, "\x1b[12HX"},
      {"the cursor one back", 8, 1, "Y", 2, 8, 16, 6, "\b"},
      {"the cursor a few back", 8, 1, "Y", 2, 8, 12, 6, "\x1b[5D"},
      {"the cursor a few on", 8, 1, "Y", 2, 8, 20, 6, "\x1b[3C"},
      {"the cursor far on along its row", 8, 1, "Y", 2, 8, 70, 6, "\x1b[53C"},
      {"the cell behind the cursor, as Backspace changes it", 8, 16, "Z", 2, 8, 16, 6, "\bZ\b"},
      {"a short gap is rewritten", 8, 19, "9", 2, 8, 20, 6, "  9"},
      {"new colours: yellow on blue", 8, 17, "A", 0x1E, 8, 18, 6, "\x1b[93;44mA"},
      {"blinking", 8, 17, "A", 0x82, 8, 18, 6, "\x1b[5mA"},
      {"insert mode: block cursor", 8, 1, "Y", 2, 8, 17, 4, "\x1b[1 q"},
  };
  for (const Row& row : rows) {
    Drawn terminal;
    terminal.screen.put(row.row, row.column, row.text, row.attribute);
    EXPECT_EQ(terminal.change(row.cursorRow, row.cursorColumn, row.cursorTop), row.bytes)
        << row.what;
  }
}

// Insert mode's block and overwrite mode's underline, each in the terminal's own codes.
TEST(Renderer, ShapesTheCursorInTheTerminalsOwnCodes) {
  RenderStyle console;
  console.linuxConsoleCursor = true;
  RenderStyle noShapes;
  noShapes.cursorShapes = false;
  const std::vector<std::tuple<const char*, RenderStyle, std::string, std::string>> rows = {
      {"a terminal with the cursor styles", {}, "\x1b[1 q", "\x1b[3 q"},
      {"the Linux console's cursor sizes", console, "\x1b[?4c", "\x1b[?2c"},
      {"a terminal without cursor shapes", noShapes, "", ""},
  };
  for (const auto& [what, style, insert, overwrite] : rows) {
    Drawn terminal(style);
    EXPECT_EQ(terminal.change(8, 17, 4), insert) << what;
    EXPECT_EQ(terminal.change(8, 17, 6), overwrite) << what;
  }
}

TEST(Renderer, ShortensRunsWhereTheTerminalErasesInItsColours) {
  struct Row {
    const char* what;
    std::string before;  // on row 12 from column 3, drawn already
    int column;
    std::string text;  // then put on row 12 here
    std::string erasing, plain;
  };
  const std::string blanks(23, ' ');
  const std::vector<Row> rows = {
      {"a run of one character", "", 5, "==========", "\x1b[12;5H=\x1b[9b\x1b[8;17H",
       "\x1b[12;5H==========\x1b[8;17H"},
      {"a short run as it is", "", 5, "===", "\x1b[12;5H===\x1b[8;17H", "\x1b[12;5H===\x1b[8;17H"},
      {"words erased, nothing after them", "Some words to be erased", 3, blanks,
       "\x1b[12;3H\x1b[23X\x1b[8;17H", "\x1b[12;3H" + blanks + "\x1b[8;17H"},
      {"words erased, a word after them", "Some words to be erased", 3, blanks + "  X",
       "\x1b[12;3H \x1b[22b  X\x1b[8;17H", "\x1b[12;3H" + blanks + "  X\x1b[8;17H"},
      {"new colours for the run", "", 5, "----------", "\x1b[12;5H\x1b[93;44m-\x1b[9b\x1b[8;17H",
       "\x1b[12;5H\x1b[93;44m----------\x1b[8;17H"},
  };
  RenderStyle erasing;
  erasing.erases = true;
  erasing.repeats = true;
  for (const Row& row : rows) {
    for (const bool erases : {true, false}) {
      Drawn terminal(erases ? erasing : RenderStyle{});
      terminal.screen.put(12, 3, row.before);
      terminal.change(8, 17);
      const std::uint8_t attribute = row.text[0] == '-' ? 0x1E : 2;
      terminal.screen.put(12, row.column, row.text, attribute);
      EXPECT_EQ(terminal.change(8, 17), erases ? row.erasing : row.plain) << row.what;
    }
  }
}

// The last rows made blank, as a cleared screen is drawn again: erased to the end of the screen
// at once where the terminal erases in its colours (or none are shown) and the window is the
// screen's size, so that nothing beyond the screen is erased; written out everywhere else.
TEST(Renderer, ClearsToTheEndOfTheScreenWhereThatIsShorter) {
  RenderStyle erasing;
  erasing.erases = true;
  erasing.repeats = true;
  erasing.screenFillsWindow = true;
  RenderStyle erasingInAWiderWindow = erasing;
  erasingInAWiderWindow.screenFillsWindow = false;
  RenderStyle plain;
  plain.screenFillsWindow = true;
  RenderStyle plainWithoutColours = plain;
  plainWithoutColours.colours = false;
  const std::string clearedBelow = "\x1b[10;3H\x1b[J\x1b[8;17H";
  const std::vector<std::tuple<const char*, RenderStyle, bool>> rows = {
      {"erasing in its colours", erasing, true},
      {"a window wider than the screen", erasingInAWiderWindow, false},
      {"erasing in the default colours", plain, false},
      {"erasing in the default colours, none shown", plainWithoutColours, true},
  };
  for (const auto& [what, style, clears] : rows) {
    Drawn terminal(style);
    for (int row = 10; row <= 20; ++row) terminal.screen.put(row, 3, "Some words to be erased");
    terminal.change(8, 17);
    for (int row = 10; row <= 20; ++row) terminal.screen.put(row, 3, std::string(23, ' '));
    const std::string bytes = terminal.change(8, 17);
    EXPECT_EQ(bytes == clearedBelow, clears) << what << ": " << bytes;
    EXPECT_EQ(bytes.find("\x1b[J") != std::string::npos, clears) << what;
    EXPECT_EQ(terminal.change(8, 17), "") << what << ": the erased cells are known";
  }
  // A single blank at the cursor is not worth the erase and the way back.
  Drawn terminal(erasing);
  terminal.screen.put(8, 17, "7");
  terminal.change(8, 18);
  terminal.screen.put(8, 17, " ");
  EXPECT_EQ(terminal.change(8, 17), "\b \b");
}

TEST(Renderer, ReordersThePcPaletteIntoAnsiColours) {
  struct Row {
    std::uint8_t attribute;
    std::string sgr;
  };
  const std::vector<Row> rows = {
      {0x07, "\x1b[0;37;40m"},  // light grey on black
      {0x01, "\x1b[0;34;40m"},  // PC 1 is blue
      {0x04, "\x1b[0;31;40m"},  // PC 4 is red
      {0x06, "\x1b[0;33;40m"},  // brown
      {0x0C, "\x1b[0;91;40m"},  // light red, bright
      {0x0F, "\x1b[0;97;40m"},  // bright white
      {0x10, "\x1b[0;30;44m"},  // black on blue
      {0x40, "\x1b[0;30;41m"},  // black on red
      {0x8A, "\x1b[0;92;40;5m"},
  };
  for (const Row& row : rows) {
    Screen screen;
    screen.cells[0] = {'x', row.attribute};
    TerminalShadow shown;
    std::string bytes;
    appendTakeOver(bytes, shown);
    bytes.clear();
    appendChanges(bytes, screen.view(), shown, {});
    EXPECT_EQ(bytes.substr(0, bytes.find('x')), row.sgr) << int(row.attribute);
  }
}

// Our own sequences, ESC [ parameters final; anything else below 32 or DEL is a leak.
std::string controlsLeaked(const std::string& bytes) {
  std::string leaked;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == 0x1b && at + 1 < bytes.size() && bytes[at + 1] == '[') {
      at += 2;
      while (at < bytes.size() && (bytes[at] < 0x40 || bytes[at] > 0x7e)) ++at;
    } else if (byte < 32 || byte == 127) {
      leaked += std::to_string(byte) + " ";
    }
  }
  return leaked;
}

TEST(Renderer, NeverSendsACellAsAControl) {
  Screen screen;
  for (int code = 0; code < 256; ++code) {
    screen.cells[static_cast<std::size_t>(code)] = {static_cast<std::uint8_t>(code), 2};
  }
  for (const GlyphSet glyphs : {GlyphSet::utf8, GlyphSet::cp437, GlyphSet::ascii}) {
    TerminalShadow shown;
    std::string bytes;
    appendChanges(bytes, screen.view(), shown, {glyphs, true, false});
    EXPECT_EQ(controlsLeaked(bytes), "") << int(glyphs);
    if (glyphs == GlyphSet::cp437) {
      EXPECT_EQ(bytes.find('\x9b'), std::string::npos);  // a C1 CSI on 8-bit terminals
    }
  }
}

TEST(Renderer, SendsNoColourWhenAskedNotTo) {
  Screen screen;
  screen.put(3, 3, "Hi", 0x1E);
  TerminalShadow shown;
  std::string bytes;
  appendChanges(bytes, screen.view(), shown, {GlyphSet::utf8, false, false});
  EXPECT_EQ(bytes.find('m'), std::string::npos);
}

TEST(Renderer, LeavesTheCursorBelowTheLastRowThatShowsSomething) {
  struct Row {
    const char* what;
    std::vector<std::pair<int, int>> shown;  // where a character stands
    std::string bytes;
    int shellRow;
  };
  const std::vector<Row> rows = {
      {"a row of text", {{3, 5}, {12, 1}}, "\x1b[12H\x1b[0m\r\n", 13},
      // The farewell's last row is a "?" alone in its first column.
      {"a character alone in the first column", {{10, 4}, {14, 1}}, "\x1b[14H\x1b[0m\r\n", 15},
      {"a character alone in the last column", {{20, 80}}, "\x1b[20H\x1b[0m\r\n", 21},
      {"nothing", {}, "\x1b[H", 1},
  };
  for (const Row& row : rows) {
    Screen screen;
    for (const auto& [line, column] : row.shown) screen.put(line, column, "?");
    TerminalShadow shown;
    std::string bytes;
    appendChanges(bytes, screen.view(), shown, {});
    bytes.clear();
    EXPECT_EQ(appendLeaveBelow(bytes, shown), row.shellRow) << row.what;
    // Plain colours before the line feed, so that a scroll fills no row with the screen's.
    EXPECT_EQ(bytes, row.bytes) << row.what;
  }
}

TEST(Renderer, FitsTheRequestForALargerWindowToTheWindow) {
  struct Row {
    int columns, rows;
    std::vector<std::string> lines;
  };
  const std::vector<Row> rows = {
      {79, 25, {"Please make this window at least 80 x 25 (it is 79 x 25)."}},
      {55, 16, {"Please make this window at least 80 x 25", "(it is 55 x 16)."}},
      // Both phrases on one line exactly as wide as the window.
      {57, 25, {"Please make this window at least 80 x 25 (it is 57 x 25)."}},
      // The first phrase exactly as wide as the window, the last word at its last column.
      {40, 10, {"Please make this window at least 80 x 25", "(it is 40 x 10)."}},
      {20, 5, {"Please make this", "window at least 80 x", "25 (it is 20 x 5)."}},
      {30, 4, {"Please make this window at", "least 80 x 25 (it is 30 x 4)."}},
      {40, 1, {"At least 80 x 25 (it is 40 x 1)."}},
      {30, 1, {"At least 80 x 25"}},
      {20, 2, {"At least 80 x 25", "(it is 20 x 2)."}},
      {12, 2, {"At least 80", "x 25"}},
      {4, 1, {"At"}},
      {3, 1, {"At"}},
      {1, 1, {"A"}},
      {2, 3, {"At", "le", "as"}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(tooSmallLines(row.columns, row.rows), row.lines) << row.columns << " x " << row.rows;
  }
  // Each line on its own row, the rest of the window erased, and the rows it takes said.
  TerminalShadow shown;
  std::string bytes;
  EXPECT_EQ(appendTooSmall(bytes, shown, 55, 3), 2);
  EXPECT_EQ(bytes,
            "\x1b[?25l\x1b[0m\x1b[HPlease make this window at least 80 x 25\x1b[K"
            "\x1b[2H(it is 55 x 3).\x1b[K\x1b[3H\x1b[K");
}

// What a terminal with autowrap off shows of the bytes: printable ASCII, the cursor placed
// (CSI row ; column H), the line's rest erased (CSI K); other sequences change no cell.
std::vector<std::string> shownWithoutAutowrap(std::string_view bytes, int columns, int rows) {
  std::vector<std::string> window(static_cast<std::size_t>(rows),
                                  std::string(static_cast<std::size_t>(columns), ' '));
  int row = 1;
  int column = 1;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] != '\x1b') {
      window[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = bytes[at];
      column = std::min(column + 1, columns);
      continue;
    }
    const std::size_t final = bytes.find_first_of("HKlhmJ", at + 2);
    const std::string_view parameters = bytes.substr(at + 2, final - at - 2);
    if (bytes[final] == 'H') {
      const std::size_t semicolon = parameters.find(';');
      row = parameters.empty() ? 1 : std::stoi(std::string(parameters.substr(0, semicolon)));
      column = semicolon == std::string_view::npos
                   ? 1
                   : std::stoi(std::string(parameters.substr(semicolon + 1)));
    } else if (bytes[final] == 'K') {
      auto& line = window[static_cast<std::size_t>(row - 1)];
      std::fill(line.begin() + column - 1, line.end(), ' ');
    }
    at = final;
  }
  for (std::string& line : window) line.erase(line.find_last_not_of(' ') + 1);
  return window;
}

// Every character of the request stays on the window, the last column's too, at every size.
TEST(Renderer, ShowsTheRequestForALargerWindowWholeAtEverySize) {
  for (const auto& [columns, rows] : std::vector<std::pair<int, int>>{
           {40, 10}, {20, 5}, {6, 6}, {5, 8}, {3, 3}, {55, 16}, {1, 1}, {79, 24}}) {
    TerminalShadow shown;
    std::string bytes;
    appendTooSmall(bytes, shown, columns, rows);
    std::vector<std::string> expected = tooSmallLines(columns, rows);
    expected.resize(static_cast<std::size_t>(rows));
    EXPECT_EQ(shownWithoutAutowrap(bytes, columns, rows), expected) << columns << " x " << rows;
  }
}

}  // namespace
}  // namespace gainwise::terminal
