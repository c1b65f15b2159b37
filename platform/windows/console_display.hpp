#pragma once
// The PC's screen in the console's window: cells written with their code page 437 glyphs and
// attribute bytes (which the console reads as the PC did), only the rows that changed, and the
// rest of a larger window blank in the console's own colours, as the terminal's whole window
// is cleared; the cursor's place, visibility and shape; and, in a window smaller than the
// screen, one line asking for more room.

#include <atomic>
#include <optional>
#include <vector>

#include "platform/platform.hpp"
#include "platform/windows/console_api.hpp"

namespace gainwise::windows {

// The console's cursor for the PC's: the height of its shape in percent of the cell (the
// underline of overwrite mode is 25, the half cell of insert mode 50).
CONSOLE_CURSOR_INFO cursorInfoOf(const ScreenView& view);

// The control sequence of the cursor's shape, for a console that ignores the shape's height
// (one made of a terminal): a blinking block in insert mode, a blinking underline otherwise,
// as on the terminal.
std::string_view cursorShapeSequence(const ScreenView& view);
// The user's own shape back.
inline constexpr std::string_view defaultCursorShapeSequence = "\x1b[0 q";

class ConsoleDisplay {
 public:
  // plainAttributes: the console's own colours, found at the start.
  ConsoleDisplay(ConsoleApi& console, WORD plainAttributes)
      : console_(console), plain_(plainAttributes) {}

  // The cursor's shape sent as a control sequence as well.
  void sendCursorShapes() { sendsShapes_ = true; }

  // Reads the window's size; true when it changed whether the screen fits.
  bool checkWindow();
  // Safe from any thread: the control handler asks it as it hands the console back.
  bool tooSmall() const { return tooSmall_; }
  // Shows the view where it fits, the line asking for room where it does not.
  void show(const ScreenView& view);
  // Everything again on the next show, the window's size read anew.
  void forget();
  // In a window too small, a line of the screen shown below the request, as text in the
  // console's colours; false where there is no room for it.
  bool showBelowRequest(std::span<const Cell> line);

 private:
  void showCells(const ScreenView& view);
  void showCursor(const ScreenView& view);
  void showTooSmall();
  void clearBeyondScreen();
  void writeRow(int row, int column, std::span<const CHAR_INFO> cells);

  ConsoleApi& console_;
  WORD plain_;
  bool sendsShapes_ = false;
  ConsoleWindow window_;
  std::atomic<bool> tooSmall_ = false;
  bool tooSmallShown_ = false;
  std::vector<Cell> shown_;  // the cells as written, empty when unknown
  std::optional<COORD> cursorSpot_;
  std::optional<CONSOLE_CURSOR_INFO> cursorInfo_;
  std::string_view shapeSent_;
};

}  // namespace gainwise::windows
