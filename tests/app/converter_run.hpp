#pragma once
// A whole converter run on the in-memory machine, from a script of keys, and what it showed:
// the screen at the moment the program waited for a key the script no longer had (what the
// user is looking at), the screen at the end, the cursor and the ending status.

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/converter.hpp"
#include "platform/memory_machine.hpp"
#include "program/program.hpp"

namespace gainwise::testing {

struct ShownScreen {
  std::vector<Cell> cells;
  int cursorRow = 0;
  int cursorColumn = 0;
};

// The in-memory machine, plus a copy of the display each time the program waits with the
// script used up. The first such wait is where the scripted session stops.
class WaitingMachine final : public MemoryMachine {
 public:
  std::optional<ShownScreen> firstWait;

  void waitingPastScript() override {
    if (!firstWait) firstWait = shown();
  }

  ShownScreen shown() const {
    const ScreenView& view = shownView();
    return {shownCells(), view.cursorRow, view.cursorColumn};
  }
};

struct ConverterRun {
  ShownScreen waiting;  // at the first wait past the script; empty if there was none
  ShownScreen atEnd;    // the display after the program ended
  int status = -1;
  std::optional<int> finishedStatus;
  int clears = 0;
  std::size_t rowsScrolledOff = 0;
  std::string firstScrolledOffRow;  // as UTF-8, trailing blanks trimmed
};

// Types the keys (text bytes, "\r" for Enter) and runs the converter to its end. A script that
// runs out ends the program with a break at the next key read.
inline ConverterRun runConverterWith(std::string_view keys) {
  WaitingMachine wrapper;
  wrapper.typeText(keys);
  ConverterRun run;
  run.status = runProgram(wrapper, runConverterDialogue);
  if (wrapper.firstWait) run.waiting = *wrapper.firstWait;
  run.atEnd = wrapper.shown();
  run.finishedStatus = wrapper.finishedStatus();
  run.clears = wrapper.clearCount();
  const auto& scrolledOff = wrapper.scrolledOffRows();
  run.rowsScrolledOff = scrolledOff.size();
  if (!scrolledOff.empty()) {
    run.firstScrolledOffRow =
        rowPicture(scrolledOff.front(), 1, static_cast<int>(scrolledOff.front().size()));
  }
  return run;
}

// Key scripts that lead to the screens under test.
inline constexpr std::string_view pastTitleAndNotice = "\r\r";

// The row below the menu's separator, where a conversion and the closing block start when the
// menu's answer fitted on its row. The menu above it is the screens test's to picture.
inline constexpr int belowTheMenu = 11;

// A golden picture is written as a raw string literal that starts on the line after its
// opening quote: a row a line, trailing blanks left out; a whole screen has 25.
inline std::string golden(std::string_view literal) {
  if (!literal.empty() && literal.front() == '\n') literal.remove_prefix(1);
  return std::string(literal);
}

inline std::string pictureOf(const ShownScreen& screen) {
  return screenPicture(screen.cells);
}

// The picture of the rows from first to last.
inline std::string pictureOfRows(const ShownScreen& screen, int firstRow, int lastRow) {
  std::string picture;
  for (int row = firstRow; row <= lastRow; ++row) {
    picture += rowPicture(screen.cells, row);
    if (row < lastRow) picture += '\n';
  }
  return picture;
}

// The attributes of each row as runs: "2x79 7x1" is 79 cells of attribute 2, then one of 7.
inline std::vector<std::string> attributeRuns(const ShownScreen& screen) {
  constexpr auto width = static_cast<std::size_t>(screenColumns);
  std::vector<std::string> rows;
  for (std::size_t first = 0; first + width <= screen.cells.size(); first += width) {
    std::string runs;
    std::size_t column = 0;
    while (column < width) {
      const std::uint8_t attribute = screen.cells[first + column].attribute;
      std::size_t length = 0;
      for (; column < width && screen.cells[first + column].attribute == attribute; ++column) {
        ++length;
      }
      if (!runs.empty()) runs += ' ';
      runs += std::to_string(attribute) + "x" + std::to_string(length);
    }
    rows.push_back(runs);
  }
  return rows;
}

// Green on black in every cell: every screen after the first clear is drawn in these colours.
inline std::vector<std::string> allGreen() {
  return std::vector<std::string>(screenRows, "2x80");
}

// Compares the rows from first to last with their picture (the rows shown in full when they
// differ) and their attributes row by row, green on black unless given.
inline void expectRows(const ShownScreen& screen, int firstRow, int lastRow,
                       std::string_view goldenLiteral,
                       const std::vector<std::string>& attributes = allGreen()) {
  ASSERT_EQ(screen.cells.size(), std::size_t{screenRows * screenColumns});
  const std::string expected = golden(goldenLiteral);
  const std::string actual = pictureOfRows(screen, firstRow, lastRow);
  EXPECT_TRUE(actual == expected) << "shown:\n" << actual << "\nexpected:\n" << expected;
  const auto compared = [&](const std::vector<std::string>& everyRow) {
    return std::vector<std::string>(everyRow.begin() + (firstRow - 1), everyRow.begin() + lastRow);
  };
  EXPECT_EQ(compared(attributeRuns(screen)), compared(attributes));
}

// The rows from the first down to the bottom of the screen.
inline void expectRowsFrom(const ShownScreen& screen, int firstRow,
                           std::string_view goldenLiteral) {
  expectRows(screen, firstRow, screenRows, goldenLiteral);
}

// The whole screen.
inline void expectScreen(const ShownScreen& screen, std::string_view goldenLiteral,
                         const std::vector<std::string>& attributes = allGreen()) {
  expectRows(screen, 1, screenRows, goldenLiteral, attributes);
}

// One row of a table of screens the program waits on when the keys run out: the picture of
// the screen from its first row down.
struct WaitingCase {
  const char* name;
  std::string keys;
  std::string_view screen;
  int cursorRow;
  int cursorColumn;
  int firstRow = 1;
};

inline void expectWaitingScreens(std::span<const WaitingCase> cases) {
  for (const WaitingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ConverterRun run = runConverterWith(c.keys);
    expectRowsFrom(run.waiting, c.firstRow, c.screen);
    EXPECT_EQ(run.waiting.cursorRow, c.cursorRow);
    EXPECT_EQ(run.waiting.cursorColumn, c.cursorColumn);
  }
}

}  // namespace gainwise::testing
