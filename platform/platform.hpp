#pragma once
// The seam between the program and the machine it runs on.
//
// Everything above platform/ sees the machine only through this interface: the PC display
// (a grid of character cells with attributes, a cursor, a border colour), the keyboard (keys as
// a character code and a scan code, and the break notification), the tone output with its
// clock, and the end of the process. The POSIX terminal implements it for real; the in-memory
// platform implements it for tests.

#include <chrono>
#include <cstdint>
#include <span>

namespace gainwise {

// One character cell: a code page 437 code and a PC text attribute byte.
struct Cell {
  std::uint8_t code = 32;
  std::uint8_t attribute = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 80;

// What the display shows at one moment: the cells row by row, the cursor (rows and columns from
// 1), its visibility and shape as two scan lines of the 8-line cell, and the border colour.
struct ScreenView {
  std::span<const Cell> cells;  // rows x width, row 1 first
  int width = screenColumns;
  int rows = screenRows;
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;
  int cursorTopLine = 6;  // below 6 means a taller cursor than the underline (insert mode)
  int cursorBottomLine = 7;
  int border = 0;
};

// A key as the PC keyboard reports it; extended keys have charCode 0.
struct KeyPress {
  std::uint8_t charCode = 0;
  std::uint8_t scanCode = 0;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// Time as the tone output and its waiting rule see it.
using Instant = std::chrono::nanoseconds;  // since an arbitrary start
using Duration = std::chrono::nanoseconds;

// Called by the platform, from inside one of its own calls, when the break key was pressed.
using BreakHandler = void (*)();

class Platform {
 public:
  Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  virtual ~Platform() = default;

  // --- Display ---
  // Mirror the screen now. Called before each wait for a key and at the end of the program.
  virtual void showScreen(const ScreenView& view) = 0;
  // Row 1 is about to scroll off the top and be lost.
  virtual void rowScrolledOff(std::span<const Cell> row) = 0;
  // The whole screen is about to be blanked; the view shows it as it was.
  virtual void screenCleared(const ScreenView& before) = 0;

  // --- Keyboard ---
  virtual bool keyWaiting() = 0;
  // The next waiting key; only called when keyWaiting() said so.
  virtual KeyPress takeKey() = 0;
  // Blocks until a key is waiting or the break handler has been called.
  virtual void waitForKey() = 0;
  // From now on, call the handler whenever the break key is pressed; nullptr stops watching.
  virtual void watchBreak(BreakHandler handler) = 0;

  // --- Tones ---
  virtual Instant now() = 0;
  virtual void sleepUntil(Instant when) = 0;
  virtual void startTone(int hertz, Duration length) = 0;
  virtual void stopTone() = 0;

  // --- Process ---
  // The program has ended with this status (0 normal, 3 after an error or the break).
  virtual void finish(int status) = 0;
};

// The one machine the program runs on. Installed once at start (or by each test).
void installPlatform(Platform* machine);
Platform& platform();

}  // namespace gainwise
