#include "input/line_entry.hpp"

#include <array>
#include <cstdint>
#include <string_view>

#include "console/text_screen.hpp"
#include "core/errors.hpp"

namespace gainwise {

namespace {

constexpr int maxLineLength = 255;

// The line being edited. The rows of lineStart and savedCursor live in the TextScreen
// (lineStartRow, savedCursorRow), because scrolling moves them up with the text.
struct LineState {
  std::array<std::uint8_t, maxLineLength> text{};
  int length = 0;
  int index = 0;  // text[index] is under the cursor
  int lineStartColumn = 1;
  CursorPosition lineEnd;
  int savedCursorColumn = 1;
};

namespace code {
constexpr int ctrlLeft = 2, breakKey = 3, ctrlEnd = 5, ctrlRight = 6;
constexpr int backspace = 8, tab = 9, ctrlEnter = 10, home = 11, ctrlHome = 12, enter = 13;
constexpr int end = 14, insert = 18, escape = 27, right = 28, left = 29, up = 30, down = 31;
constexpr int del = 127;
}  // namespace code

std::size_t at(int position) {
  return static_cast<std::size_t>(position);
}

void echo(int character) {
  screenPutChar(static_cast<std::uint8_t>(character));
}

void writeSpaces(int count) {
  for (int i = 0; i < count; ++i) echo(' ');
}

CursorPosition lineStart(const LineState& line) {
  return {textScreen().lineStartRow, line.lineStartColumn};
}

void saveCursor(LineState& line) {
  const CursorPosition cursor = getCursor();
  textScreen().savedCursorRow = cursor.row;
  line.savedCursorColumn = cursor.column;
}

void restoreCursor(const LineState& line) {
  setCursor(textScreen().savedCursorRow, line.savedCursorColumn);
}

void moveTo(CursorPosition position) {
  setCursor(position.row, position.column);
}

// Enter, Esc, Ctrl-End, End, Right, Left and the break leave insert mode before they act.
bool leavesInsertMode(int key) {
  switch (key) {
    case code::enter:
    case code::escape:
    case code::ctrlEnd:
    case code::end:
    case code::right:
    case code::left:
    case code::breakKey:
      return true;
    default:
      return false;
  }
}

bool onlyBeeps(int key) {
  switch (key) {
    case code::ctrlRight:
    case code::ctrlLeft:
    case code::up:
    case code::down:
    case code::home:
    case code::ctrlHome:
    case code::ctrlEnter:
      return true;
    default:
      return false;
  }
}

void eraseLine(LineState& line) {
  moveTo(lineStart(line));
  writeSpaces(line.length);
  moveTo(lineStart(line));
  line.length = 0;
  line.index = 0;
  line.lineEnd = lineStart(line);
}

void eraseToEnd(LineState& line) {
  saveCursor(line);
  writeSpaces(line.length - line.index);
  restoreCursor(line);
  line.length = line.index;
  line.lineEnd = getCursor();
}

void goToEnd(LineState& line) {
  moveTo(line.lineEnd);
  line.index = line.length;
}

void moveRight(LineState& line) {
  if (line.index >= line.length) return;
  ++line.index;
  echo(code::right);
}

void moveLeft(LineState& line) {
  if (line.index <= 0) return;
  --line.index;
  echo(code::left);
}

// The line end one cell back, as code 29 would move, but without leaving the screen's corner.
void stepLineEndBack(LineState& line) {
  CursorPosition& end = line.lineEnd;
  if (end.column > 1) {
    --end.column;
  } else if (end.row > 1) {
    end = {end.row - 1, screenWidth()};
  }
}

// The characters after the cursor move one place left, on the screen as in the text.
void deleteAtCursor(LineState& line) {
  // 1. Remember the cursor (savedCursor, so that a scroll cannot leave it behind).
  // 2. Redraw every following character one place left. 3. Blank the old last cell.
  // 4. Back to the cursor; the line is one shorter. 5. The line end moves back one cell.
  saveCursor(line);
  for (int i = line.index; i < line.length - 1; ++i) {
    line.text[at(i)] = line.text[at(i + 1)];
    echo(line.text[at(i)]);
  }
  echo(' ');
  restoreCursor(line);
  --line.length;
  stepLineEndBack(line);
}

void backspace(LineState& line) {
  if (line.index <= 0) return;
  --line.index;
  echo(code::left);
  deleteAtCursor(line);
}

void deleteKey(LineState& line) {
  if (line.index < line.length) deleteAtCursor(line);
}

void overwriteCharacter(LineState& line, std::uint8_t character) {
  if (line.index >= maxLineLength) {
    errorBeep();
    return;
  }
  line.text[at(line.index)] = character;
  echo(character);
  ++line.index;
  if (line.index > line.length) {
    line.length = line.index;
    line.lineEnd = getCursor();
  }
}

void insertCharacter(LineState& line, std::uint8_t character) {
  if (line.length >= maxLineLength) {
    errorBeep();
    return;
  }
  // 1. Remember the cursor. 2. Open a place in the text and redraw the new character and the
  // rest of the line after it. 3. The line end is where the redraw stopped. 4. Back at the
  // remembered place, draw the character once more so the cursor stands just after it.
  saveCursor(line);
  for (int i = line.length; i > line.index; --i) line.text[at(i)] = line.text[at(i - 1)];
  echo(character);
  for (int i = line.index + 1; i <= line.length; ++i) echo(line.text[at(i)]);
  ++line.length;
  line.lineEnd = getCursor();
  restoreCursor(line);
  line.text[at(line.index)] = character;
  echo(character);
  ++line.index;
}

void enterCharacter(LineState& line, std::uint8_t character) {
  if (textScreen().insertMode && line.index < line.length) {
    insertCharacter(line, character);
  } else {
    overwriteCharacter(line, character);
  }
}

// Spaces up to the next column that is a multiple of 8, refused whole when the line would
// reach its limit.
void enterTab(LineState& line) {
  const int count = 8 - getCursor().column % 8;
  if (line.length + count >= maxLineLength) {
    errorBeep();
    return;
  }
  for (int i = 0; i < count; ++i) enterCharacter(line, ' ');
}

[[noreturn]] void breakLine() {
  putChar(13);
  for (const char character : std::string_view{"*Break*"}) {
    putChar(static_cast<std::uint8_t>(character));
  }
  endProgram(true);
}

LineState startLine() {
  const CursorPosition cursor = getCursor();
  TextScreen& screen = textScreen();
  screen.lineStartRow = cursor.row;
  screen.savedCursorRow = cursor.row;
  LineState line;
  line.lineStartColumn = cursor.column;
  line.savedCursorColumn = cursor.column;
  line.lineEnd = cursor;
  return line;
}

std::string lineText(const LineState& line) {
  return {line.text.begin(), line.text.begin() + line.length};
}

// Acts on one key; true when the line is finished.
bool editLine(LineState& line, int key) {
  if (leavesInsertMode(key)) textScreen().insertMode = false;
  if (onlyBeeps(key)) {
    errorBeep();
    return false;
  }
  switch (key) {
    case code::enter:
      return true;
    case code::escape:
      eraseLine(line);
      break;
    case code::ctrlEnd:
      eraseToEnd(line);
      break;
    case code::end:
      goToEnd(line);
      break;
    case code::right:
      moveRight(line);
      break;
    case code::left:
      moveLeft(line);
      break;
    case code::breakKey:
      breakLine();
    case code::insert:
      textScreen().insertMode = !textScreen().insertMode;
      break;
    case code::backspace:
      backspace(line);
      break;
    case code::del:
      deleteKey(line);
      break;
    case code::tab:
      enterTab(line);
      break;
    default:
      enterCharacter(line, static_cast<std::uint8_t>(key));
      break;
  }
  return false;
}

}  // namespace

std::string readLine() {
  LineState line = startLine();
  while (!editLine(line, readKey())) {
  }
  return lineText(line);
}

}  // namespace gainwise
