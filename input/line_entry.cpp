#include "input/line_entry.hpp"

#include <array>
#include <cstdint>

#include "console/print.hpp"
#include "console/text_screen.hpp"
#include "core/errors.hpp"
#include "input/keyboard.hpp"

namespace gainwise {

namespace {

// The line being edited, with the screen positions it remembers.
struct LineState {
  std::array<std::uint8_t, maxLineLength> text{};
  int length = 0;
  int index = 0;               // text[index] is under the cursor
  CursorPosition lineStart;    // where text[0] is shown
  CursorPosition lineEnd;      // just after the last character shown
  CursorPosition savedCursor;  // while the rest of the line is redrawn
  std::uint64_t scrollsSeen = 0;
  // Every line ends in overwrite mode (Enter and the break leave insert mode), so each one
  // starts in it.
  bool insertMode = false;
};

std::size_t at(int position) {
  return static_cast<std::size_t>(position);
}

void echo(int character) {
  screenPutChar(static_cast<std::uint8_t>(character));
}

void writeSpaces(int count) {
  for (int i = 0; i < count; ++i) echo(' ');
}

// The rows that line entry remembers follow the text up as the screen scrolls, while the line
// start is below row 1; on row 1 both stay.
void followScrolls(LineState& line) {
  for (; line.scrollsSeen < scrollCount(); ++line.scrollsSeen) {
    if (line.lineStart.row < 2) continue;
    --line.lineStart.row;
    --line.savedCursor.row;
  }
}

CursorPosition lineStart(LineState& line) {
  followScrolls(line);
  return line.lineStart;
}

void saveCursor(LineState& line) {
  followScrolls(line);
  line.savedCursor = getCursor();
}

void moveTo(CursorPosition position) {
  setCursor(position.row, position.column);
}

void restoreCursor(LineState& line) {
  followScrolls(line);
  moveTo(line.savedCursor);
}

void setInsertMode(LineState& line, bool on) {
  line.insertMode = on;
  setInsertCursor(on);
}

// Enter, Esc, Ctrl-End, End, Right, Left and the break leave insert mode before they act.
bool leavesInsertMode(int key) {
  switch (key) {
    case editCode::enter:
    case editCode::escape:
    case editCode::ctrlEnd:
    case editCode::end:
    case editCode::right:
    case editCode::left:
    case editCode::breakKey:
      return true;
    default:
      return false;
  }
}

bool onlyBeeps(int key) {
  switch (key) {
    case editCode::ctrlRight:
    case editCode::ctrlLeft:
    case editCode::up:
    case editCode::down:
    case editCode::home:
    case editCode::ctrlHome:
    case editCode::ctrlEnter:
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
  echo(screenCode::cursorRight);
}

void moveLeft(LineState& line) {
  if (line.index <= 0) return;
  --line.index;
  echo(screenCode::cursorLeft);
}

// The line end one cell back, as the cursor moves left on the screen, but never past row 1,
// column 1.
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
  echo(screenCode::cursorLeft);
  deleteAtCursor(line);
}

void deleteKey(LineState& line) {
  if (line.index < line.length) deleteAtCursor(line);
}

// A character the full line cannot take: refused, and the characters typed right after it
// with it, as the line stays full for them.
void refuseCharacter() {
  errorBeep();
  refuseTypedCharacters();
}

void overwriteCharacter(LineState& line, std::uint8_t character) {
  if (line.index >= maxLineLength) {
    refuseCharacter();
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
    refuseCharacter();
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
  if (line.insertMode && line.index < line.length) {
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
  endLine();
  putText("*Break*");
  endProgram(true);
}

LineState startLine() {
  const CursorPosition cursor = getCursor();
  LineState line;
  line.lineStart = cursor;
  line.lineEnd = cursor;
  line.savedCursor = cursor;
  line.scrollsSeen = scrollCount();
  return line;
}

std::string lineText(const LineState& line) {
  return {line.text.begin(), line.text.begin() + line.length};
}

// Acts on one key; true when the line is finished.
bool editLine(LineState& line, int key) {
  if (leavesInsertMode(key)) setInsertMode(line, false);
  if (onlyBeeps(key)) {
    errorBeep();
    return false;
  }
  switch (key) {
    case editCode::enter:
      return true;
    case editCode::escape:
      eraseLine(line);
      break;
    case editCode::ctrlEnd:
      eraseToEnd(line);
      break;
    case editCode::end:
      goToEnd(line);
      break;
    case editCode::right:
      moveRight(line);
      break;
    case editCode::left:
      moveLeft(line);
      break;
    case editCode::breakKey:
      breakLine();
    case editCode::insert:
      setInsertMode(line, !line.insertMode);
      break;
    case editCode::backspace:
      backspace(line);
      break;
    case editCode::del:
      deleteKey(line);
      break;
    case editCode::tab:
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
