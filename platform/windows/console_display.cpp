/*
 * Draws the screen view into the console's window and remembers what it last wrote, so that a
 * repeated show sends only the differences. checkWindow() decides between two pictures, the screen
 * itself or a request for more room, and drops the memory when the window moved or changed size.
 * It has to run before the first show(), since the window's place and size are known only from it.
 * Rows and columns count from 1 here and become buffer coordinates in writeRow() and showCursor().
 */
#include "platform/windows/console_display.hpp"

#include <algorithm>
#include <string>

#include "platform/cp437.hpp"

namespace gainwise::windows {

namespace {

CHAR_INFO charInfoOf(Cell cell) {
  CHAR_INFO info{};
  info.Char.UnicodeChar = static_cast<WCHAR>(cp437ToUnicode(cell.code));
  info.Attributes = cell.attribute;
  return info;
}

CHAR_INFO blankIn(WORD attributes) {
  CHAR_INFO info{};
  info.Char.UnicodeChar = L' ';
  info.Attributes = attributes;
  return info;
}

bool sameCursor(const CONSOLE_CURSOR_INFO& a, const CONSOLE_CURSOR_INFO& b) {
  return a.dwSize == b.dwSize && a.bVisible == b.bVisible;
}

}  // namespace

// The visible scan lines as a percentage of the cell: a top line of 6 leaves 2 of 8 lines, 25
// percent; a top line of 4 leaves 4, 50 percent. The clamp keeps the result between 12 and 100,
// within the 1 to 100 that the console accepts.
CONSOLE_CURSOR_INFO cursorInfoOf(const ScreenView& view) {
  // The shape runs from its top scan line to the last of the cell's 8.
  const int lines = std::clamp(8 - view.cursorTopLine, 1, 8);
  return {static_cast<DWORD>(lines * 100 / 8), view.cursorVisible ? TRUE : FALSE};
}

std::string_view cursorShapeSequence(const ScreenView& view) {
  return view.cursorTopLine < 6 ? "\x1b[1 q" : "\x1b[3 q";
}

bool ConsoleDisplay::checkWindow() {
  const ConsoleWindow now = console_.window();
  // The window's place counts as well as its size: cells are written in buffer coordinates, so a
  // scrolled window shows other cells than those remembered.
  const bool sizeChanged = now.columns != window_.columns || now.rows != window_.rows ||
                           now.left != window_.left || now.top != window_.top;
  window_ = now;
  const bool wasTooSmall = tooSmall_;
  tooSmall_ = window_.columns < screenColumns || window_.rows < screenRows;
  if (sizeChanged) forget();
  return tooSmall_ != wasTooSmall || sizeChanged;
}

void ConsoleDisplay::forget() {
  shown_.clear();
  cursorSpot_.reset();
  cursorInfo_.reset();
  tooSmallShown_ = false;
  shapeSent_ = {};
}

void ConsoleDisplay::show(const ScreenView& view) {
  if (tooSmall_) {
    showTooSmall();
    return;
  }
  showCells(view);
  showCursor(view);
}

void ConsoleDisplay::writeRow(int row, int column, std::span<const CHAR_INFO> cells) {
  const auto top = static_cast<SHORT>(window_.top + row - 1);
  const auto left = static_cast<SHORT>(window_.left + column - 1);
  // The region's edges are inclusive: 80 cells from left 0 end at 79, hence the 1 taken off.
  const SMALL_RECT region{left, top,
                          static_cast<SHORT>(left + static_cast<SHORT>(cells.size()) - 1), top};
  console_.writeCells(cells, region);
}

void ConsoleDisplay::clearBeyondScreen() {
  // Row by row: one region of a large window would pass what a single write may carry.
  if (window_.columns > screenColumns) {
    // In a window of 100 columns this strip is 20 cells wide and starts at column 81.
    const std::vector<CHAR_INFO> right(static_cast<std::size_t>(window_.columns - screenColumns),
                                       blankIn(plain_));
    for (int row = 1; row <= screenRows; ++row) writeRow(row, screenColumns + 1, right);
  }
  const std::vector<CHAR_INFO> whole(static_cast<std::size_t>(window_.columns), blankIn(plain_));
  for (int row = screenRows + 1; row <= window_.rows; ++row) writeRow(row, 1, whole);
}

void ConsoleDisplay::showCells(const ScreenView& view) {
  const auto width = static_cast<std::size_t>(view.width);
  // shown_ is empty after forget() and after the request for room; then the surroundings are
  // blanked and every row is written, whatever it holds.
  const bool known = shown_.size() == view.cells.size();
  if (!known) clearBeyondScreen();
  std::vector<CHAR_INFO> row(width);
  for (int r = 1; r <= view.rows; ++r) {
    const auto first =
        view.cells.begin() + static_cast<std::ptrdiff_t>(cellIndex(r, 1, view.width));
    const auto last = first + static_cast<std::ptrdiff_t>(width);
    if (known && std::equal(first, last, shown_.begin() + (first - view.cells.begin()))) continue;
    std::transform(first, last, row.begin(), charInfoOf);
    writeRow(r, 1, row);
  }
  shown_.assign(view.cells.begin(), view.cells.end());
}

void ConsoleDisplay::showCursor(const ScreenView& view) {
  const COORD spot{static_cast<SHORT>(window_.left + view.cursorColumn - 1),
                   static_cast<SHORT>(window_.top + view.cursorRow - 1)};
  // The spot is compared in buffer coordinates, and an empty cursorSpot_ forces the call.
  if (!cursorSpot_ || cursorSpot_->X != spot.X || cursorSpot_->Y != spot.Y) {
    console_.setCursorPosition(spot);
    cursorSpot_ = spot;
  }
  const CONSOLE_CURSOR_INFO info = cursorInfoOf(view);
  if (!cursorInfo_ || !sameCursor(*cursorInfo_, info)) {
    console_.setCursorInfo(info);
    cursorInfo_ = info;
  }
  // A hidden cursor's shape waits until it is visible again. The views compare by content, and
  // shapeSent_ may keep one because it points into a string literal.
  if (sendsShapes_ && view.cursorVisible && shapeSent_ != cursorShapeSequence(view)) {
    shapeSent_ = cursorShapeSequence(view);
    console_.writeText(shapeSent_);
  }
}

bool ConsoleDisplay::showBelowRequest(std::span<const Cell> line) {
  // The request takes row 1, so a second row is needed.
  if (!tooSmall_ || window_.rows < 2 || window_.columns < 1) return false;
  std::vector<CHAR_INFO> row(static_cast<std::size_t>(window_.columns), blankIn(plain_));
  // A line longer than the window is cut, a shorter one leaves blanks. Only the glyphs are taken;
  // the cells' own attributes are dropped for the plain colours.
  for (std::size_t i = 0; i < row.size() && i < line.size(); ++i) {
    row[i].Char.UnicodeChar = static_cast<WCHAR>(cp437ToUnicode(line[i].code));
  }
  writeRow(2, 1, row);
  return true;
}

void ConsoleDisplay::showTooSmall() {
  // Written once; a change of the window's size clears the flag through forget(), and the line is
  // made again with the new numbers.
  if (tooSmallShown_) return;
  std::string line = std::string(windowTooSmallRequest) + " (it is " +
                     std::to_string(window_.columns) + " x " + std::to_string(window_.rows) + ").";
  const auto columns = static_cast<std::size_t>(std::max(window_.columns, 0));
  // Cuts or pads the text to exactly one row, which also wipes what the row held before.
  line.resize(columns, ' ');
  std::vector<CHAR_INFO> row(columns);
  std::transform(line.begin(), line.end(), row.begin(), [this](char c) {
    CHAR_INFO info = blankIn(plain_);
    info.Char.UnicodeChar = static_cast<WCHAR>(static_cast<unsigned char>(c));
    return info;
  });
  if (!row.empty()) writeRow(1, 1, row);
  std::fill(row.begin(), row.end(), blankIn(plain_));
  for (int r = 2; r <= window_.rows && !row.empty(); ++r) writeRow(r, 1, row);
  console_.setCursorInfo({25, FALSE});
  tooSmallShown_ = true;
  // The request has overwritten the screen, so no remembered row may be skipped when it is shown
  // again.
  shown_.clear();
  cursorSpot_.reset();
  // Remembered as hidden, to match the call above, so that a visible cursor is sent anew.
  cursorInfo_ = CONSOLE_CURSOR_INFO{25, FALSE};
}

}  // namespace gainwise::windows
