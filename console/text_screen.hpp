#pragma once
// The 80 x 25 character screen, its cursor and its colours. Everything the program shows
// passes through here; rows 1 to 24 print, wrap and scroll, row 25 is touched only by
// clearScreen.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/platform.hpp"

namespace gainwise {

struct CursorPosition {
  int row = 1;
  int column = 1;
  friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

// The codes screenPutChar acts on instead of drawing their glyphs; putChar adds the tab.
namespace screenCode {
inline constexpr std::uint8_t bell = 7, tab = 9, lineFeed = 10, clear = 12, carriageReturn = 13;
inline constexpr std::uint8_t cursorRight = 28, cursorLeft = 29;
inline constexpr std::uint8_t space = 32;
}  // namespace screenCode

struct TextScreen {
  int screenWidth = screenColumns;  // in columns
  std::array<Cell, screenColumns * screenRows> cells{};
  CursorPosition cursor;
  int foreground = 7;
  int background = 0;
  int border = 0;  // kept, though no machine shows a border
  std::uint8_t textAttribute = 7;
  std::uint8_t clearAttribute = 7;
  bool cursorVisible = false;
  int cursorTopLine = 6;  // the underline of a colour display, down to scan line 7
  // Rows 1 to 24 have scrolled up this often since initScreen: whoever remembers a row (line
  // entry) moves it up by the scrolls since it looked last.
  std::uint64_t scrolls = 0;
};

// The one screen of the program.
TextScreen& textScreen();

void initScreen();
void restoreScreen();
void clearScreen();
// Raises illegalFunctionCall (and changes nothing) for a foreground of 32 or more, or a
// background or border of 16 or more. An omitted border keeps its value.
void setColors(int foreground, int background, std::optional<int> border = std::nullopt);
void putChar(std::uint8_t code);
void screenPutChar(std::uint8_t code);
void setCursor(int row, int column);
CursorPosition getCursor();
void showCursor();
void hideCursor();
// The cursor's shape from now on: the lower half of the cell while line entry is in insert
// mode, the underline otherwise.
void setInsertCursor(bool insertMode);
int screenWidth();
// How often rows 1 to 24 have scrolled up since initScreen.
std::uint64_t scrollCount();

// The cell at a row and column (from 1).
Cell cellAt(int row, int column);
// The screen as the display should show it now.
ScreenView screenView();

}  // namespace gainwise
