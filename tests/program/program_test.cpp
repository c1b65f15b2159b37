/*
 * Runs small applications through runProgram on an in-memory machine, then reads back the status,
 * the screen, the cursor and the tones. Keys are scripted before the run starts, because
 * runProgram returns only once the application has ended. The applications are lambdas without
 * captures, so what they observe while running reaches the checks through static variables. The
 * screen helpers read the shared text screen and cursor, not the machine object, so they show the
 * state left by the latest run.
 */
#include "program/program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/print.hpp"
#include "console/text_screen.hpp"
#include "console/tones.hpp"
#include "core/errors.hpp"
#include "input/line_entry.hpp"
#include "platform/memory_machine.hpp"

namespace gainwise {
namespace {

// Line ends go between rows, not after the last, so a picture with n of them covers n + 1 rows.
std::string screenRows(int first, int last) {
  std::string picture;
  for (int row = first; row <= last; ++row) {
    if (row > first) picture += '\n';
    picture += rowPicture(textScreen().cells, row);
  }
  return picture;
}

// Does nothing when the cursor is already on or below the row. The row must be one the cursor can
// reach before the screen scrolls, or the loop would not end.
void downTo(int row) {
  while (getCursor().row < row) endLine();
}

struct EndingCase {
  const char* name;
  // Null when the case needs no keys.
  void (*script)(MemoryMachine&);
  void (*application)();
  int status;
  int firstRow;  // of the picture
  std::string picture;
  CursorPosition cursor;
};

// How each way out of the application leaves the screen and the status.
TEST(ProgramTest, EveryEndLeavesItsRowsAndItsStatus) {
  const EndingCase cases[] = {
      {"normal return", nullptr, [] { printString("done"); }, 0, 1, "done\n", {2, 1}},
      {"normal end",
       nullptr,
       [] {
         printString("done");
         endProgram(false);
       },
       0,
       1,
       "done\n",
       {2, 1}},
      {"fault at column 1",
       nullptr,
       [] {
         // At column 1 the report's leading line end leaves row 3 blank: the message is on row 4,
         // row 5 is blank and the cursor stops on row 6.
         downTo(3);
         throw RuntimeFault{divisionByZero, FaultPlace{0x0A3C}};
       },
       3,
       3,
       "\nDivision by zero at address 1F4A:0A3C\n\n",
       {6, 1}},
      {"fault after text",
       nullptr,
       [] {
         printString("abc");
         // Here the same line end only finishes the row of "abc", so no blank row precedes the
         // message.
         throw RuntimeFault{illegalFunctionCall, FaultPlace{0xBEEF}};
       },
       3,
       1,
       "abc\nIllegal function call at address 1F4A:BEEF\n\n",
       {4, 1}},
      {"fault without a message",
       nullptr,
       [] {
         // Number 99 has no text of its own, and the offset 7 is padded to four hex digits.
         throw RuntimeFault{RuntimeError{99}, FaultPlace{7}};
       },
       3,
       1,
       "\nUnprintable error at address 1F4A:0007\n\n",
       {4, 1}},
      {"fault near the bottom scrolls",
       nullptr,
       [] {
         // From row 23 the report would end on row 26; two scrolls bring the cursor to 24 and the
         // blank first row to 21.
         downTo(23);
         throw RuntimeFault{overflowError, FaultPlace{0x1000}};
       },
       3,
       21,
       "\nOverflow at address 1F4A:1000\n\n\n",
       {24, 1}},
      {"failed end without a report",
       nullptr,
       [] {
         setColors(2, 0);
         endProgram(true);
       },
       3,
       1,
       "\n",
       {2, 1}},
      {"break while a line is typed",
       [](MemoryMachine& m) {
         m.typeText("12");
         m.pressBreak();
       },
       [] {
         printString("? ");
         readLine();
       },
       3,
       1,
       "? 12\n*Break*\n",
       {3, 1}},
  };
  for (const EndingCase& ending : cases) {
    SCOPED_TRACE(ending.name);
    MemoryMachine machine;
    if (ending.script != nullptr) ending.script(machine);

    const int status = runProgram(machine, ending.application);

    EXPECT_EQ(status, ending.status);
    EXPECT_EQ(machine.finishedStatus(), ending.status);
    // "done\n" from row 1 has one line end, so rows 1 to 2 are compared, including the empty row
    // the cursor ends on.
    const int lastRow =
        ending.firstRow + static_cast<int>(std::ranges::count(ending.picture, '\n'));
    EXPECT_EQ(screenRows(ending.firstRow, lastRow), ending.picture);
    EXPECT_EQ(getCursor(), ending.cursor);
    EXPECT_EQ(screenRows(25, 25), "");
  }
}

TEST(ProgramTest, TheEndHandsTheMachineBack) {
  MemoryMachine machine;
  static bool watchedWhileRunning = false;
  static int stopsWhileRunning = 0;  // the start-up's silence among them
  static MemoryMachine* running = nullptr;
  running = &machine;
  runProgram(machine, [] {
    watchedWhileRunning = running->watchingBreak();
    stopsWhileRunning = running->toneStops();
    setColors(2, 0);
    printString("last screen");
    // Changes the cursor's shape, so the top line checked below shows that the end restores it.
    setInsertCursor(true);
    screenPutChar(7);
  });

  EXPECT_TRUE(watchedWhileRunning);
  EXPECT_FALSE(machine.watchingBreak());
  EXPECT_EQ(machine.toneStops(), stopsWhileRunning + 1) << "the bell is silenced at the end";
  const ScreenView& shown = machine.shownView();
  EXPECT_EQ(screenPicture(shown.cells), "last screen" + std::string(24, '\n'));
  EXPECT_EQ(shown.cells[0], (Cell{'l', 2})) << "the screen keeps its colours";
  EXPECT_EQ(shown.cursorRow, 2);
  EXPECT_EQ(shown.cursorColumn, 1);
  EXPECT_TRUE(shown.cursorVisible);
  EXPECT_EQ(shown.cursorTopLine, 6);
}

TEST(ProgramTest, StartUpWatchesTheBreakKey) {
  MemoryMachine machine;
  machine.pressBreak();
  machine.typeText("x");
  static MemoryMachine* running = nullptr;
  static bool noticed = false;
  running = &machine;
  runProgram(machine, [] {
    noticed = running->nextKey().isBreak();  // the break before the key wins over it
  });
  EXPECT_TRUE(noticed);
}

// A run cut off with a tone sounding and a break pending leaves neither to the next one.
TEST(ProgramTest, StartUpTakesTheSpeakerAndTheBreakKeyOverFresh) {
  MemoryMachine earlier;
  earlier.letTimePass(std::chrono::seconds(5));
  installPlatform(&earlier);
  startProgram();
  earlier.playUpToNextKey();  // five seconds pass on this machine's clock
  playTone(800, 128);
  earlier.pressBreak();
  earlier.playUpToNextKey();  // latched on this machine
  MemoryMachine later;
  static MemoryMachine* running = nullptr;
  running = &later;
  // Starts true so that the check fails if the application never runs.
  static bool pendingAtStart = true;
  runProgram(later, [] {
    pendingAtStart = running->breakLatched();
    playTone(1000, 32);
  });
  EXPECT_FALSE(pendingAtStart);
  ASSERT_EQ(later.tones().size(), 1u);
  EXPECT_EQ(later.tones()[0].start, Instant{}) << "the new tone waits for nothing";
}

}  // namespace
}  // namespace gainwise
