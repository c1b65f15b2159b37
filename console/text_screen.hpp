#pragma once
// The 80 x 25 character screen, its cursor and its colours. Everything the program shows
// passes through here; rows 1 to 24 print, wrap and scroll, row 25 is touched only by
// clearScreen.

#include <array>
#include <optional>

#include "platform/platform.hpp"

namespace gainwise {

struct CursorPosition {
  int row = 1;
  int column = 1;
  friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

struct TextScreen {
  int screenWidth = screenColumns;  // W
  std::array<Cell, screenColumns * screenRows> cells{};
  CursorPosition cursor;
  int foreground = 7;
  int background = 0;
  int border = 0;
  std::uint8_t textAttribute = 7;
  std::uint8_t clearAttribute = 7;
  bool cursorVisible = false;
  int cursorTopLine = 6;  // the underline of a colour display: scan lines 6 to 7
  int cursorBottomLine = 7;

  // Owned by line entry, kept here because the screen reads or adjusts them:
  bool insertMode = false;  // the cursor's shape
  int lineStartRow = 1;     // moved up by scrollUp while 2 or more
  int savedCursorRow = 1;   // moved up together with lineStartRow
};

// The one screen of the program.
TextScreen& textScreen();

void initScreen();
void restoreScreen();
void clearScreen();
// Raises RuntimeError 5 (and changes nothing) for a foreground of 32 or more, or a background or
// border of 16 or more. An omitted border keeps its value.
void setColors(int foreground, int background, std::optional<int> border = std::nullopt);
void putChar(std::uint8_t code);
void screenPutChar(std::uint8_t code);
void scrollUp();
void setCursor(int row, int column);
CursorPosition getCursor();
void showCursor();
void hideCursor();
int screenWidth();

// The cell at a row and column (from 1).
Cell cellAt(int row, int column);
// The screen as the display should show it now.
ScreenView screenView();

}  // namespace gainwise
