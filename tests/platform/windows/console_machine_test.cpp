// The Windows machine on a fake console: the calls it makes for the screen and the cursor, the
// keys and the break it takes from the recorded events and the control handler, its tones, a
// window too small for the screen, and the console put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/pc_keys.hpp"
#include "platform/windows/console_machine.hpp"
#include "tests/platform/windows/fake_console.hpp"

namespace gainwise::windows {
namespace {

using testing::FakeConsole;
using testing::keyDown;
using testing::resized;

// A screen of blanks in the program's green on black, with a frame corner and a text.
struct Screen {
  std::vector<Cell> cells = std::vector<Cell>(screenRows * screenColumns, Cell{' ', 0x02});
  ScreenView view() const {
    ScreenView shown;
    shown.cells = cells;
    return shown;
  }
  void put(int row, int column, std::string_view text) {
    for (const char c : text) cells[cellIndex(row, column++)].code = static_cast<std::uint8_t>(c);
  }
};

std::string textOf(const std::vector<CHAR_INFO>& cells) {
  std::string text;
  for (const CHAR_INFO& cell : cells) text += static_cast<char>(cell.Char.UnicodeChar);
  return text;
}

// The window's cells as the written rows leave them ('.' and 0 where nothing was written):
// the text row by row, and the attributes.
struct WindowCells {
  std::vector<std::string> text;
  std::vector<WORD> attributes;
};
WindowCells windowCells(const FakeConsole& console, ConsoleWindow window) {
  WindowCells cells{
      std::vector<std::string>(static_cast<std::size_t>(window.rows),
                               std::string(static_cast<std::size_t>(window.columns), '.')),
      std::vector<WORD>(static_cast<std::size_t>(window.rows * window.columns), 0)};
  for (const testing::WrittenRow& written : console.written) {
    for (std::size_t i = 0; i < written.cells.size(); ++i) {
      const int row = written.region.Top - window.top;
      const int column = written.region.Left - window.left + static_cast<int>(i);
      if (row < 0 || row >= window.rows || column < 0 || column >= window.columns) continue;
      cells.text[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
          static_cast<char>(written.cells[i].Char.UnicodeChar);
      cells.attributes[static_cast<std::size_t>(row * window.columns + column)] =
          written.cells[i].Attributes;
    }
  }
  return cells;
}
std::vector<std::string> windowText(const FakeConsole& console, ConsoleWindow window) {
  return windowCells(console, window).text;
}

// The key that nextKey brings (the break as no key).
std::optional<KeyPress> key(KeyPress press) {
  return press;
}

TEST(ConsoleMachine, WritesTheCellsWithTheirGlyphsAndAttributesOnlyWhereARowChanged) {
  FakeConsole console;
  console.shownWindow = {0, 120, 80, 25};  // a buffer scrolled down: the window's top is row 120
  ConsoleMachine machine(console);
  machine.takeConsole();
  Screen screen;
  screen.cells[0] = {201, 0x02};  // ╔
  screen.cells[cellIndex(25, 80)] = {'x', 0x9F};
  machine.showScreen(screen.view());

  ASSERT_EQ(console.written.size(), 25u);
  for (int row = 1; row <= 25; ++row) {
    const SMALL_RECT& region = console.written[static_cast<std::size_t>(row - 1)].region;
    EXPECT_EQ(region.Left, 0);
    EXPECT_EQ(region.Right, 79);
    EXPECT_EQ(region.Top, 119 + row);
    EXPECT_EQ(region.Bottom, 119 + row);
  }
  EXPECT_EQ(console.written[0].cells[0].Char.UnicodeChar, cp437ToUnicode(201));
  EXPECT_EQ(console.written[0].cells[0].Attributes, 0x02);
  EXPECT_EQ(console.written[24].cells[79].Char.UnicodeChar, L'x');
  EXPECT_EQ(console.written[24].cells[79].Attributes, 0x9F);  // the attribute byte as it is

  console.clearRecords();
  machine.showScreen(screen.view());
  EXPECT_TRUE(console.written.empty());
  screen.put(7, 27, "Your Choice Is ? 1");
  machine.showScreen(screen.view());
  ASSERT_EQ(console.written.size(), 1u);
  EXPECT_EQ(console.written[0].region.Top, 126);
  EXPECT_EQ(textOf(console.written[0].cells).substr(26, 18), "Your Choice Is ? 1");
}

TEST(ConsoleMachine, PlacesTheCursorAndGivesItsShapeAndVisibility) {
  struct Case {
    bool visible;
    int topLine;
    int row, column;
    DWORD expectedSize;
  };
  const Case cases[] = {
      {true, 6, 8, 45, 25},  // overwrite: the underline
      {true, 4, 8, 46, 50},  // insert: the lower half of the cell
      {false, 6, 1, 1, 25},  // hidden
      {true, 0, 25, 80, 100},
  };
  FakeConsole console;
  ConsoleMachine machine(console);
  machine.takeConsole();
  Screen screen;
  for (const Case& c : cases) {
    console.clearRecords();
    ScreenView view = screen.view();
    view.cursorVisible = c.visible;
    view.cursorTopLine = c.topLine;
    view.cursorRow = c.row;
    view.cursorColumn = c.column;
    machine.showScreen(view);
    ASSERT_EQ(console.cursorSpots.size(), 1u) << c.row << "," << c.column;
    EXPECT_EQ(console.cursorSpots[0].X, c.column - 1);
    EXPECT_EQ(console.cursorSpots[0].Y, c.row - 1);
    ASSERT_EQ(console.cursorInfos.size(), 1u) << c.topLine;
    EXPECT_EQ(console.cursorInfos[0].dwSize, c.expectedSize);
    EXPECT_EQ(console.cursorInfos[0].bVisible, c.visible ? TRUE : FALSE);
    // Shown again unchanged: no call at all.
    console.clearRecords();
    machine.showScreen(view);
    EXPECT_TRUE(console.cursorSpots.empty());
    EXPECT_TRUE(console.cursorInfos.empty());
  }
}

// A window resized or moved may have lost what it showed: the screen is drawn again whole,
// the cursor placed and shaped again, although neither changed.
TEST(ConsoleMachine, AResizedWindowGetsTheScreenAndTheCursorAgain) {
  FakeConsole console;
  ConsoleMachine machine(console);
  machine.takeConsole();
  Screen screen;
  screen.put(1, 1, "Title");
  ScreenView view = screen.view();
  view.cursorVisible = true;
  view.cursorRow = 8;
  view.cursorColumn = 17;
  machine.showScreen(view);
  for (const ConsoleWindow window : {ConsoleWindow{0, 0, 100, 30}, ConsoleWindow{0, 5, 100, 30}}) {
    console.clearRecords();
    console.setWindow(window);
    machine.showScreen(view);
    EXPECT_EQ(windowText(console, window)[0], "Title" + std::string(95, ' ')) << window.top;
    ASSERT_EQ(console.cursorSpots.size(), 1u) << window.top;
    EXPECT_EQ(console.cursorSpots[0].X, 16);
    EXPECT_EQ(console.cursorSpots[0].Y, window.top + 7);
    EXPECT_EQ(console.cursorInfos.size(), 1u) << window.top;
  }
}

TEST(ConsoleMachine, TakesTheKeysOfTheEventsInOrderAsOftenAsTheyRepeat) {
  FakeConsole console;
  ConsoleMachine machine(console);
  machine.takeConsole();
  console.queue(keyDown('1', 0x02, L'1'));
  console.queue(keyDown(VK_SHIFT, 0x2A, 0, SHIFT_PRESSED));
  console.queue(keyDown(VK_LEFT, 0x4B, 0, ENHANCED_KEY, 2));
  console.queue(keyDown(VK_RETURN, 0x1C, L'\r'));
  console.queue(keyDown('2', 0x03, L'2', 0, 0));  // a count of none, as some consoles send: once
  EXPECT_EQ(machine.nextKey().key, key({'1', 0x02}));
  EXPECT_EQ(machine.nextKey().key, key({0, scan::left}));
  EXPECT_EQ(machine.nextKey().key, key({0, scan::left}));
  EXPECT_EQ(machine.nextKey().key, key(enterKey));
  EXPECT_EQ(machine.nextKey().key, key({'2', 0x03}));
}

TEST(ConsoleMachine, TheBreakOfTheControlHandlerWinsOverWaitingKeysOnlyWhileWatched) {
  FakeConsole console;
  ConsoleMachine machine(console);
  machine.takeConsole();
  console.queue(keyDown('A', 0x1E, L'a'));
  EXPECT_TRUE(machine.controlEvent(CTRL_C_EVENT));  // handled, and ignored: not watched
  EXPECT_EQ(machine.nextKey().key, key({'a', 0x1E}));

  machine.watchBreak(true);
  for (const DWORD event : {DWORD{CTRL_C_EVENT}, DWORD{CTRL_BREAK_EVENT}}) {
    console.queue(keyDown('B', 0x30, L'b'));
    EXPECT_TRUE(machine.controlEvent(event));
    EXPECT_TRUE(machine.nextKey().isBreak()) << event;
    EXPECT_EQ(machine.nextKey().key, key({'b', 0x30}));
  }
  EXPECT_EQ(console.wakes, 3);  // each press ends a wait for input at once

  // A break cuts a wait for time short.
  EXPECT_TRUE(machine.controlEvent(CTRL_BREAK_EVENT));
  EXPECT_FALSE(machine.sleepUntil(machine.now() + std::chrono::hours(1)));
  EXPECT_TRUE(machine.nextKey().isBreak());
}

TEST(ConsoleMachine, AWindowTooSmallAsksForRoomHoldsTheKeysAndShowsTheScreenWhenLargeEnough) {
  // A console that reports its new size as an event, and one that does not.
  for (const bool reported : {true, false}) {
    FakeConsole console;
    console.shownWindow = {0, 0, 60, 20};
    ConsoleMachine machine(console);
    machine.takeConsole();
    machine.watchBreak(true);
    Screen screen;
    screen.put(1, 1, "Title");
    machine.showScreen(screen.view());
    ASSERT_EQ(console.written.size(), 20u);
    EXPECT_EQ(textOf(console.written[0].cells),
              "Please make this window at least 80 x 25 (it is 60 x 20).   ");  // to the edge
    EXPECT_EQ(textOf(console.written[19].cells), std::string(60, ' '));
    ASSERT_FALSE(console.cursorInfos.empty());
    EXPECT_EQ(console.cursorInfos.back().bVisible, FALSE);

    // The key waits for the screen; the break does not.
    console.queue(keyDown('4', 0x05, L'4'));
    machine.controlEvent(CTRL_C_EVENT);
    EXPECT_TRUE(machine.nextKey().isBreak());

    console.clearRecords();
    console.shownWindow = {0, 0, 100, 30};
    if (reported) console.queue(resized(100, 30));
    EXPECT_EQ(machine.nextKey().key, key({'4', 0x05})) << reported;
    const std::vector<std::string> window = windowText(console, {0, 0, 100, 30});
    EXPECT_EQ(window[0], "Title" + std::string(95, ' ')) << reported;  // the screen again
  }
}

TEST(ConsoleMachine, AWindowMadeTooSmallWhileAKeyIsAwaitedIsNoticedWithoutAnEvent) {
  // A window made smaller while its buffer stays larger sends no event.
  FakeConsole console;
  ConsoleMachine machine(console);
  machine.takeConsole();
  Screen screen;
  machine.showScreen(screen.view());
  std::thread user([&] {
    while (console.waitsSoFar() == 0) std::this_thread::yield();
    const std::size_t before = console.writtenSoFar();
    console.setWindow({0, 0, 60, 20});
    while (console.writtenSoFar() == before) std::this_thread::yield();
    console.setWindow({0, 0, 80, 25});
    console.queue(keyDown('4', 0x05, L'4'));
  });
  EXPECT_EQ(machine.nextKey().key, key({'4', 0x05}));
  user.join();
  const auto asked = std::find_if(console.written.begin(), console.written.end(),
                                  [](const auto& row) { return row.cells.size() == 60; });
  ASSERT_NE(asked, console.written.end());
  EXPECT_EQ(textOf(asked->cells).substr(0, 40), windowTooSmallRequest);
}

TEST(ConsoleMachine, AWindowLargerThanTheScreenIsBlankBeyondItInTheConsolesColours) {
  FakeConsole console;
  console.found.attributes = 0x1F;
  console.shownWindow = {0, 40, 120, 30};  // Windows' own size, the buffer scrolled down
  ConsoleMachine machine(console);
  machine.takeConsole();
  Screen screen;
  screen.put(1, 1, "Title");
  machine.showScreen(screen.view());
  const WindowCells cells = windowCells(console, console.shownWindow);
  const std::vector<std::string>& window = cells.text;
  const std::vector<WORD>& colours = cells.attributes;
  for (int row = 1; row <= 30; ++row) {
    for (int column = 1; column <= 120; ++column) {
      const auto at = static_cast<std::size_t>((row - 1) * 120 + column - 1);
      const bool onScreen = row <= 25 && column <= 80;
      const char expected =
          onScreen ? static_cast<char>(screen.cells[cellIndex(row, column)].code) : ' ';
      ASSERT_EQ(window[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)],
                expected)
          << row << "," << column;
      ASSERT_EQ(colours[at], onScreen ? 0x02 : 0x1F) << row << "," << column;
    }
  }
  // Shown again unchanged: nothing is written; the window grown: the new cells blank too.
  console.clearRecords();
  machine.showScreen(screen.view());
  EXPECT_TRUE(console.written.empty());
  console.shownWindow = {0, 40, 130, 32};
  machine.showScreen(screen.view());
  const std::vector<std::string> grown = windowText(console, console.shownWindow);
  EXPECT_EQ(grown[0], "Title" + std::string(125, ' '));
  EXPECT_EQ(grown[31], std::string(130, ' '));
}

TEST(ConsoleMachine, TheCursorsShapeGoesAsAControlSequenceWhereTheConsoleReadsThem) {
  for (const bool sequences : {false, true}) {
    FakeConsole console;
    console.controlSequences = sequences;
    {
      ConsoleMachine machine(console);
      machine.takeConsole();
      Screen screen;
      ScreenView view = screen.view();
      view.cursorVisible = true;
      for (const int topLine : {6, 6, 4, 6}) {
        view.cursorTopLine = topLine;
        machine.showScreen(view);
      }
    }
    const std::vector<std::string> expected = {"\x1b[3 q", "\x1b[1 q", "\x1b[3 q", "\x1b[0 q"};
    EXPECT_EQ(console.texts, sequences ? expected : std::vector<std::string>{}) << sequences;
  }
}

TEST(ConsoleMachine, TheBreakInAWindowTooSmallLeavesItsLineBelowTheRequest) {
  FakeConsole console;
  console.shownWindow = {0, 10, 60, 20};
  {
    ConsoleMachine machine(console);
    machine.takeConsole();
    Screen screen;
    screen.put(8, 1, "*Break*");
    ScreenView view = screen.view();
    view.cursorRow = 9;
    machine.showScreen(view);
    machine.finish(3);
  }
  const std::vector<std::string> window = windowText(console, console.shownWindow);
  EXPECT_EQ(window[0].substr(0, 40), windowTooSmallRequest);
  EXPECT_EQ(window[1], "*Break*" + std::string(53, ' '));
  ASSERT_FALSE(console.cursorSpots.empty());
  EXPECT_EQ(console.cursorSpots.back().X, 0);
  EXPECT_EQ(console.cursorSpots.back().Y, 12);  // the window's row 3
}

TEST(ConsoleMachine, AnEndInAWindowTooSmallWithNoLineToShowLeavesTheCursorBelowTheRequest) {
  FakeConsole console;
  console.shownWindow = {0, 10, 60, 20};
  {
    ConsoleMachine machine(console);
    machine.takeConsole();
    Screen screen;
    screen.put(1, 1, "Title");
    ScreenView view = screen.view();
    view.cursorRow = 1;  // no row above the cursor to bring below the request
    machine.showScreen(view);
    machine.finish(0);
  }
  ASSERT_FALSE(console.cursorSpots.empty());
  EXPECT_EQ(console.cursorSpots.back().X, 0);
  EXPECT_EQ(console.cursorSpots.back().Y, 11);  // the window's row 2
}

TEST(ConsoleMachine, TheConsoleIsPutBackOnceAsFoundAtEveryWayOut) {
  for (const bool closed : {false, true}) {
    FakeConsole console;
    {
      ConsoleMachine machine(console);
      machine.takeConsole();
      ASSERT_EQ(console.inputModes.size(), 1u);
      EXPECT_EQ(console.inputModes[0], programInputMode);
      // A closed window (or a log-off, a shut-down) ends the process once the handler returns.
      if (closed) {
        EXPECT_FALSE(machine.controlEvent(CTRL_CLOSE_EVENT));
      }
      EXPECT_EQ(console.restored.size(), closed ? 1u : 0u);
    }
    ASSERT_EQ(console.restored.size(), 1u) << closed;
    const ConsoleSettings& back = console.restored[0];
    EXPECT_EQ(back.inputMode, console.found.inputMode);
    EXPECT_EQ(back.outputMode, console.found.outputMode);
    EXPECT_EQ(back.inputCodePage, console.found.inputCodePage);
    EXPECT_EQ(back.outputCodePage, console.found.outputCodePage);
    EXPECT_EQ(back.cursor.dwSize, console.found.cursor.dwSize);
    EXPECT_EQ(back.cursor.bVisible, console.found.cursor.bVisible);
    EXPECT_EQ(back.attributes, console.found.attributes);
  }
}

TEST(ConsoleMachine, AWindowClosedWhileItIsResizedPutsTheConsoleBackOnce) {
  // The control handler's thread hands the console back while the program's thread reads the
  // window's new sizes: under ThreadSanitizer, a state they share unguarded is reported.
  FakeConsole console;
  ConsoleMachine machine(console);
  machine.takeConsole();
  Screen screen;
  machine.showScreen(screen.view());
  std::atomic<int> resizes = 0;
  std::thread handler([&] {
    while (resizes < 50) std::this_thread::yield();
    EXPECT_FALSE(machine.controlEvent(CTRL_CLOSE_EVENT));
  });
  while (console.restoredCount() == 0) {
    const bool small = resizes % 2 == 0;
    console.setWindow({0, 0, small ? 60 : 80, small ? 20 : 25});
    console.queue(resized(small ? 60 : 80, small ? 20 : 25));
    machine.showScreen(screen.view());
    ++resizes;
  }
  handler.join();
  EXPECT_EQ(console.restoredCount(), 1u);
}

DWORD millisecondsOf(const std::vector<testing::BeepCall>& beeps, DWORD hertz) {
  return std::accumulate(beeps.begin(), beeps.end(), DWORD{0}, [hertz](DWORD sum, const auto& b) {
    EXPECT_EQ(b.hertz, hertz);
    return sum + b.milliseconds;
  });
}

TEST(ConsoleMachine, PlaysEachToneWholeWithBeepAndABreakSilencesIt) {
  FakeConsole console;
  ConsoleMachine machine(console);
  machine.takeConsole();
  machine.startTone(800, std::chrono::microseconds(219'700));  // the bell
  machine.drainTones();
  ASSERT_EQ(console.beepsSoFar().size(), 1u);  // one Beep: slices of it come out choppy
  EXPECT_EQ(millisecondsOf(console.beepsSoFar(), 800), 220u);
  EXPECT_TRUE(console.texts.empty());

  console.beeps.clear();
  console.beepsTakeTheirTime = true;
  machine.watchBreak(true);
  machine.startTone(1000, std::chrono::seconds(30));
  while (console.beepsSoFar().empty()) std::this_thread::yield();
  machine.controlEvent(CTRL_BREAK_EVENT);
  machine.drainTones();
  EXPECT_LE(millisecondsOf(console.beepsSoFar(), 1000), 1000u);  // far from the whole tone
}

// Beep takes whole milliseconds from 37 to 32767 Hz: a tone is rounded up to the next
// millisecond, its pitch held in that range; a tone of no length is no Beep.
TEST(ConsoleMachine, GivesBeepEachToneWithinItsRange) {
  const struct {
    int hertz;
    Duration length;
    DWORD beepHertz, beepMilliseconds;  // 0: no Beep
  } rows[] = {
      {1000, std::chrono::microseconds(900), 1000, 1},
      {1000, std::chrono::microseconds(1'001), 1000, 2},
      {20, std::chrono::milliseconds(5), 37, 5},
      {40'000, std::chrono::milliseconds(5), 32767, 5},
      {32'767, std::chrono::milliseconds(5), 32767, 5},
      {1000, Duration::zero(), 0, 0},
  };
  for (const auto& row : rows) {
    FakeConsole console;
    ConsoleMachine machine(console);
    machine.takeConsole();
    machine.startTone(row.hertz, row.length);
    machine.drainTones();
    const std::vector<testing::BeepCall> beeps = console.beepsSoFar();
    if (row.beepHertz == 0) {
      EXPECT_TRUE(beeps.empty()) << row.hertz;
      continue;
    }
    ASSERT_EQ(beeps.size(), 1u) << row.hertz;
    EXPECT_EQ(beeps[0].hertz, row.beepHertz);
    EXPECT_EQ(beeps[0].milliseconds, row.beepMilliseconds) << row.hertz;
  }
}

TEST(ConsoleMachine, WhereBeepMakesNoSoundTheConsolesBellRingsOnceForATone) {
  FakeConsole console;
  console.noAudioDevice = true;
  ConsoleMachine machine(console);
  machine.takeConsole();
  machine.startTone(800, std::chrono::milliseconds(2500));  // in three pieces
  machine.drainTones();
  EXPECT_EQ(console.beepsSoFar().size(), 3u);
  EXPECT_EQ(console.texts, std::vector<std::string>{"\a"});
}

}  // namespace
}  // namespace gainwise::windows
