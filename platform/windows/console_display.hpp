#pragma once
// The PC's screen in the console's window: cells written with their code page 437 glyphs and
// attribute bytes (which the console reads as the PC did), only the rows that changed; the
// cursor's place, visibility and shape; and, in a window smaller than the screen, one line
// asking for more room.

#include <atomic>
#include <optional>
#include <vector>

#include "platform/platform.hpp"
#include "platform/windows/console_api.hpp"

namespace gainwise::windows {

// The console's cursor for the PC's: the height of its shape in percent of the cell (the
// underline of overwrite mode is 25, the half cell of insert mode 50).
CONSOLE_CURSOR_INFO cursorInfoOf(const ScreenView& view);

class ConsoleDisplay {
 public:
  explicit ConsoleDisplay(ConsoleApi& console) : console_(console) {}

  // Reads the window's size; true when it changed whether the screen fits.
  bool checkWindow();
  // Safe from any thread: the control handler asks it as it hands the console back.
  bool tooSmall() const { return tooSmall_; }
  // Shows the view where it fits, the line asking for room where it does not.
  void show(const ScreenView& view);
  // Everything again on the next show, the window's size read anew.
  void forget();

 private:
  void showCells(const ScreenView& view);
  void showCursor(const ScreenView& view);
  void showTooSmall();
  void writeRow(int row, std::span<const CHAR_INFO> cells);

  ConsoleApi& console_;
  ConsoleWindow window_;
  std::atomic<bool> tooSmall_ = false;
  bool tooSmallShown_ = false;
  std::vector<Cell> shown_;  // the cells as written, empty when unknown
  std::optional<COORD> cursorSpot_;
  std::optional<CONSOLE_CURSOR_INFO> cursorInfo_;
};

}  // namespace gainwise::windows
