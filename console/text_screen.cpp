#include "console/text_screen.hpp"

#include <algorithm>
#include <cstddef>

#include "console/tones.hpp"
#include "core/errors.hpp"

namespace gainwise {

namespace {

constexpr int printingRows = 24;  // row 25 never prints, wraps or scrolls
constexpr int underlineTop = 6;
constexpr int insertTop = 4;  // the half block of insert mode
constexpr int bellHertz = 800;
constexpr int bellTicks = 128;
constexpr std::uint8_t lastRowBlank = 0;  // clearScreen fills row 25 with code 0

std::size_t cellIndexOf(const TextScreen& screen, int row, int column) {
  return cellIndex(row, column, screen.screenWidth);
}

std::span<Cell> rowCells(TextScreen& screen, int row) {
  return std::span<Cell>(screen.cells)
      .subspan(cellIndexOf(screen, row, 1), static_cast<std::size_t>(screen.screenWidth));
}

void blankRow(TextScreen& screen, int row, std::uint8_t code) {
  const std::span<Cell> cells = rowCells(screen, row);
  std::fill(cells.begin(), cells.end(), Cell{code, screen.clearAttribute});
}

void scrollUp(TextScreen& screen) {
  // The machine keeps the row that is lost; rows 2 to 24 move up, row 24 is blanked and row 25
  // stays.
  platform().rowScrolledOff(rowCells(screen, 1));
  const auto width = static_cast<std::ptrdiff_t>(screen.screenWidth);
  const auto first = screen.cells.begin();
  std::copy(first + width, first + width * printingRows, first);
  blankRow(screen, printingRows, screenCode::space);
  ++screen.scrolls;
}

// Column 1 of the next row; on the last printing row (or below) the screen scrolls instead.
void newLine(TextScreen& screen) {
  if (screen.cursor.row >= printingRows) {
    scrollUp(screen);
    screen.cursor = {printingRows, 1};
  } else {
    screen.cursor = {screen.cursor.row + 1, 1};
  }
}

void advance(TextScreen& screen) {
  if (screen.cursor.column >= screen.screenWidth) {
    newLine(screen);
  } else {
    ++screen.cursor.column;
  }
}

void moveLeft(TextScreen& screen) {
  if (screen.cursor.column > 1) {
    --screen.cursor.column;
  } else if (screen.cursor.row > 1) {
    screen.cursor = {screen.cursor.row - 1, screen.screenWidth};
  }
}

void writeCell(TextScreen& screen, std::uint8_t code) {
  screen.cells[cellIndexOf(screen, screen.cursor.row, screen.cursor.column)] = {
      code, screen.textAttribute};
  advance(screen);
}

std::uint8_t attributeOf(int foreground, int background) {
  const int blink = foreground >= 16 ? 128 : 0;
  return static_cast<std::uint8_t>(blink + (background % 8) * 16 + foreground % 16);
}

}  // namespace

TextScreen& textScreen() {
  static TextScreen screen;
  return screen;
}

void initScreen() {
  // Setting the text mode blanks the display and resets every colour; the screen starts fresh.
  TextScreen& screen = textScreen();
  screen = TextScreen{};
  hideCursor();
  clearScreen();
}

void restoreScreen() {
  // The mode never changes while the program runs, so the last screen stays as it is; only
  // the cursor comes back, in its default shape, and the machine mirrors the final picture.
  TextScreen& screen = textScreen();
  screen.cursorTopLine = underlineTop;
  screen.cursorVisible = true;
  platform().showScreen(screenView());
}

void clearScreen() {
  TextScreen& screen = textScreen();
  platform().screenCleared(screenView());
  for (int row = 1; row <= screenRows; ++row) blankRow(screen, row, screenCode::space);
  blankRow(screen, screenRows, lastRowBlank);
  screen.cursor = {1, 1};
}

void setColors(int foreground, int background, std::optional<int> border) {
  TextScreen& screen = textScreen();
  const int newBorder = border.value_or(screen.border);
  const auto inRange = [](int value, int limit) { return value >= 0 && value < limit; };
  if (!inRange(foreground, 32) || !inRange(background, 16) || !inRange(newBorder, 16)) {
    raiseError(illegalFunctionCall, FaultPlace{0x8AEA});
  }
  screen.foreground = foreground;
  screen.background = background;
  screen.border = newBorder;
  screen.textAttribute = attributeOf(foreground, background);
  screen.clearAttribute = screen.textAttribute;
}

void screenPutChar(std::uint8_t code) {
  TextScreen& screen = textScreen();
  switch (code) {
    case screenCode::bell:
      playTone(bellHertz, bellTicks);
      break;
    case screenCode::lineFeed:
    case screenCode::carriageReturn:
      newLine(screen);
      break;
    case screenCode::clear:
      clearScreen();
      break;
    case screenCode::cursorRight:
      advance(screen);
      break;
    case screenCode::cursorLeft:
      moveLeft(screen);
      break;
    default:
      writeCell(screen, code);
      break;
  }
}

void putChar(std::uint8_t code) {
  if (code != screenCode::tab) {
    screenPutChar(code);
    return;
  }
  // A tab writes at least one space and stops at column 8k + 1.
  do {
    putChar(screenCode::space);
  } while ((getCursor().column - 1) % 8 != 0);
}

void setCursor(int row, int column) {
  // Callers pass positions on the screen; holding the cursor there keeps every write in bounds
  // even if one does not.
  TextScreen& screen = textScreen();
  screen.cursor = {std::clamp(row, 1, screenRows), std::clamp(column, 1, screen.screenWidth)};
}

CursorPosition getCursor() {
  return textScreen().cursor;
}

void showCursor() {
  textScreen().cursorVisible = true;
}

void hideCursor() {
  textScreen().cursorVisible = false;
}

void setInsertCursor(bool insertMode) {
  textScreen().cursorTopLine = insertMode ? insertTop : underlineTop;
}

int screenWidth() {
  return textScreen().screenWidth;
}

std::uint64_t scrollCount() {
  return textScreen().scrolls;
}

Cell cellAt(int row, int column) {
  const TextScreen& screen = textScreen();
  return screen.cells[cellIndexOf(screen, row, column)];
}

ScreenView screenView() {
  const TextScreen& screen = textScreen();
  ScreenView view;
  view.cells = screen.cells;
  view.width = screen.screenWidth;
  view.rows = screenRows;
  view.cursorRow = screen.cursor.row;
  view.cursorColumn = screen.cursor.column;
  view.cursorVisible = screen.cursorVisible;
  view.cursorTopLine = screen.cursorTopLine;
  return view;
}

}  // namespace gainwise
