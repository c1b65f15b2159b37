#pragma once
// Every call the Windows machine makes to the console, the speaker and the control handler,
// behind one narrow interface: the real one calls Windows, the tests' one records the calls and
// plays recorded input events.

#include <windows.h>

#include <span>
#include <string_view>

namespace gainwise::windows {

// What the machine changes in the console, as found at the start and put back at the end.
struct ConsoleSettings {
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  UINT inputCodePage = 0;
  UINT outputCodePage = 0;
  CONSOLE_CURSOR_INFO cursor{25, TRUE};
  WORD attributes = 7;
};

// The part of the screen buffer that the window shows, in buffer coordinates.
struct ConsoleWindow {
  SHORT left = 0;
  SHORT top = 0;
  int columns = 0;
  int rows = 0;
};

// How a wait for input ended.
enum class WaitEnd { input, woken, timeout };

class ConsoleApi {
 public:
  ConsoleApi() = default;
  ConsoleApi(const ConsoleApi&) = delete;
  ConsoleApi& operator=(const ConsoleApi&) = delete;
  virtual ~ConsoleApi() = default;

  // --- The console's own settings ---
  virtual ConsoleSettings settings() = 0;
  virtual void restore(const ConsoleSettings& settings) = 0;
  virtual void setInputMode(DWORD mode) = 0;

  // --- The display ---
  virtual ConsoleWindow window() = 0;
  // WriteConsoleOutputW: the cells of the region, row by row.
  virtual void writeCells(std::span<const CHAR_INFO> cells, SMALL_RECT region) = 0;
  virtual void setCursorPosition(COORD spot) = 0;
  virtual void setCursorInfo(const CONSOLE_CURSOR_INFO& info) = 0;
  // Turns on the console's reading of control sequences in its output, where it has it; true
  // when it is on (the output mode found comes back with restore).
  virtual bool takeControlSequences() = 0;
  // Writes text to the console as it stands (control sequences only where they are on).
  virtual void writeText(std::string_view text) = 0;

  // --- The keyboard ---
  // Waits until input events are waiting, wake() is called (from any thread), or the time has
  // passed (INFINITE: no limit).
  virtual WaitEnd waitForInput(DWORD milliseconds) = 0;
  virtual void wake() = 0;
  // Takes the events that are waiting, as many as fit; never blocks.
  virtual std::size_t readInput(std::span<INPUT_RECORD> records) = 0;

  // --- The speaker: Beep, which returns when the tone has ended; false where it could make
  // no sound ---
  virtual bool beep(DWORD hertz, DWORD milliseconds) = 0;
};

}  // namespace gainwise::windows
