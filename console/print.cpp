#include "console/print.hpp"

#include "console/text_screen.hpp"
#include "core/number_text.hpp"

namespace gainwise {

namespace {

void writeSpaces(int count) {
  for (int i = 0; i < count; ++i) putChar(screenCode::space);
}

// Starts a new row first when an item of this length does not fit in the rest of the row.
void lineFit(int length) {
  // An item never starts late on a row it would overrun; from column 1 it is written whatever
  // its length and wraps as it goes.
  const int column = getCursor().column;
  if (column != 1 && length > screenWidth() - column + 1) endLine();
}

}  // namespace

void putText(std::string_view text) {
  for (const char c : text) putChar(static_cast<std::uint8_t>(c));
}

void printString(std::string_view text) {
  lineFit(static_cast<int>(text.size()));
  putText(text);
}

void printNumber(Single value) {
  const NumberText text = formatNumber(value);
  lineFit(text.length + 1);
  putText(text.view());
  putChar(screenCode::space);
}

void tabTo(int column) {
  // 1. Columns past W wrap round the row, and 0 or below means column 1.
  // 2. A target left of the cursor is reached on the next row.
  const int width = screenWidth();
  const int target = (column < 1 ? 0 : column - 1) % width + 1;
  int current = getCursor().column;
  if (target < current) {
    endLine();
    current = 1;
  }
  writeSpaces(target - current);
}

void endLine() {
  putChar(screenCode::carriageReturn);
}

}  // namespace gainwise
