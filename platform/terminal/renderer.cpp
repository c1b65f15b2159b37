#include "platform/terminal/renderer.hpp"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "platform/terminal/control_codes.hpp"

namespace gainwise::terminal {

namespace {

// PC colour numbers in ANSI order: the PC has blue at 1 and red at 4, ANSI the other way.
constexpr std::array<int, 8> ansiOfPcColour = {0, 4, 2, 6, 1, 5, 3, 7};
// Rewriting a few unchanged cells is shorter than moving the cursor past them.
constexpr int longestRewrite = 4;

// SGR for an attribute, sending only the parts that differ from the attribute in force.
void appendColours(std::string& out, int attribute, std::optional<std::uint8_t> inForce) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  const bool blink = (attribute & 0x80) != 0;
  const bool fresh = !inForce;
  const int before = inForce.value_or(0);
  std::string parameters;
  const auto add = [&parameters](int value) {
    if (!parameters.empty()) parameters.push_back(';');
    appendNumber(parameters, value);
  };
  if (fresh) add(0);
  if (fresh || (before & 0x0F) != foreground) {
    add((foreground < 8 ? 30 : 90) + ansiOfPcColour[static_cast<std::size_t>(foreground & 7)]);
  }
  if (fresh || ((before >> 4) & 0x07) != background) {
    add(40 + ansiOfPcColour[static_cast<std::size_t>(background)]);
  }
  if (blink && (fresh || (before & 0x80) == 0)) add(5);
  if (!blink && !fresh && (before & 0x80) != 0) add(25);
  out += sequence::csi;
  out += parameters;
  out.push_back('m');
}

bool needsDrawing(const TerminalShadow::ShownCell& shown, Cell wanted, bool colours) {
  if (!shown.known || shown.cell.code != wanted.code) return true;
  return colours && shown.cell.attribute != wanted.attribute;
}

// A move along the row the cursor is on: one column back is BS, further CSI n D or CSI n C.
void appendColumnStep(std::string& out, int step) {
  if (step == -1) {
    out.push_back(static_cast<char>(controlByte::backspace));
    return;
  }
  out += sequence::csi;
  if (step < -1 || step > 1) appendNumber(out, step < 0 ? -step : step);
  out.push_back(step < 0 ? 'D' : 'C');
}

// Down to the start of a row a few below: CR and a line feed for each row, which cannot scroll
// above the last row. (A line feed that also returns the carriage still lands there.)
constexpr int longestLineFeeds = 3;

// The cursor there by the shortest way: a step along its row where its column is known (the
// edit keys move one cell or a few), CR and line feeds to the start of a row just below (the
// frame's left side), else the absolute position.
std::string cursorMove(std::optional<CursorSpot> from, int row, int column) {
  std::string absolute;
  appendCursorPosition(absolute, row, column);
  std::string shorter;
  if (from && from->row == row && from->column != column) {
    appendColumnStep(shorter, column - from->column);
  }
  const int down = from ? row - from->row : -1;
  if (column == 1 && down > 0 && down <= longestLineFeeds) {
    shorter.assign(1, static_cast<char>(controlByte::carriageReturn));
    shorter.append(static_cast<std::size_t>(down), static_cast<char>(controlByte::lineFeed));
  }
  return !shorter.empty() && shorter.size() < absolute.size() ? shorter : absolute;
}

void moveTo(std::string& out, TerminalShadow& shown, int row, int column) {
  out += cursorMove(shown.cursor, row, column);
  shown.cursor = CursorSpot{row, column};
}

void useColours(std::string& out, TerminalShadow& shown, std::uint8_t attribute,
                const RenderStyle& style) {
  if (style.colours && shown.attribute != attribute) {
    appendColours(out, attribute, shown.attribute);
    shown.attribute = attribute;
  }
}

// The cursor after a character written at column.
void cursorAfter(TerminalShadow& shown, int column) {
  // At the last column the cursor stays put (autowrap is off); trust no terminal on that.
  if (column < screenColumns && shown.cursor) {
    shown.cursor->column = column + 1;
  } else {
    shown.cursor.reset();
  }
}

void drawCell(std::string& out, TerminalShadow& shown, int row, int column, Cell cell,
              const RenderStyle& style, const GlyphTable& glyphs) {
  useColours(out, shown, cell.attribute, style);
  appendGlyph(out, cell.code, glyphs);
  shown.cells[cellIndex(row, column)] = {cell, true};
  cursorAfter(shown, column);
}

int digitsOf(int number) {
  return number >= 100 ? 3 : number >= 10 ? 2 : 1;
}

// The cells from column on that are the same as the one there, up to the last of them that
// needs drawing.
int runLength(const ScreenView& view, const TerminalShadow& shown, int row, int column,
              bool colours) {
  const int last = std::min(screenColumns, view.width);
  const Cell first = view.at(row, column);
  int length = 1;
  for (int at = column + 1; at <= last && view.at(row, at) == first; ++at) {
    if (needsDrawing(shown.cells[cellIndex(row, at)], first, colours)) length = at - column + 1;
  }
  return length;
}

bool changesAfter(const ScreenView& view, const TerminalShadow& shown, int row, int column,
                  bool colours) {
  for (int at = column; at <= std::min(screenColumns, view.width); ++at) {
    if (needsDrawing(shown.cells[cellIndex(row, at)], view.at(row, at), colours)) return true;
  }
  return false;
}

void markRun(TerminalShadow& shown, int row, int column, int last, Cell cell) {
  for (int at = column; at <= last; ++at) shown.cells[cellIndex(row, at)] = {cell, true};
}

// A run of one cell drawn from column, the cursor there: each cell, or the cell and REP for
// the others, or for blanks ECH, which leaves the cursor where it is, whichever is shortest.
// Returns the last column drawn.
int drawRun(std::string& out, TerminalShadow& shown, const ScreenView& view, int row, int column,
            const RenderStyle& style, const GlyphTable& glyphs) {
  const Cell cell = view.at(row, column);
  const int length =
      style.erases || style.repeats ? runLength(view, shown, row, column, style.colours) : 1;
  const int last = column + length - 1;
  const int glyphBytes = glyphs[cell.code].size;
  const int each = length * glyphBytes;
  const int repeated = style.repeats ? glyphBytes + 3 + digitsOf(length - 1) : each;
  int erased = each;
  if (style.erases && isBlank(cell.code)) {
    // The cursor stays: a step past the run where more of the row is to be drawn.
    const bool stepAfter = changesAfter(view, shown, row, last + 1, style.colours);
    erased = 3 + digitsOf(length) + (stepAfter ? 3 + digitsOf(length) : 0);
  }
  if (length < 2 || (each <= repeated && each <= erased)) {
    drawCell(out, shown, row, column, cell, style, glyphs);
    return column;
  }
  if (erased < repeated) {
    useColours(out, shown, cell.attribute, style);
    out += sequence::csi;
    appendNumber(out, length);
    out.push_back(sequence::eraseCharactersEnd);
  } else {
    drawCell(out, shown, row, column, cell, style, glyphs);
    out += sequence::csi;
    appendNumber(out, length - 1);
    out.push_back(sequence::repeatEnd);
    cursorAfter(shown, last);
  }
  markRun(shown, row, column, last, cell);
  return last;
}

void drawRowChanges(std::string& out, const ScreenView& view, TerminalShadow& shown, int row,
                    const RenderStyle& style, const GlyphTable& glyphs, int firstColumn = 1,
                    int lastColumn = screenColumns) {
  for (int column = firstColumn; column <= lastColumn && column <= view.width; ++column) {
    const Cell wanted = view.at(row, column);
    if (!needsDrawing(shown.cells[cellIndex(row, column)], wanted, style.colours)) continue;
    const bool onRow = shown.cursor && shown.cursor->row == row;
    const int gap = onRow ? column - shown.cursor->column : 0;
    if (onRow && gap > 0 && gap <= longestRewrite) {
      for (int skipped = column - gap; skipped < column; ++skipped) {
        drawCell(out, shown, row, skipped, view.at(row, skipped), style, glyphs);
      }
    } else if (!onRow || gap != 0) {
      moveTo(out, shown, row, column);
    }
    column = drawRun(out, shown, view, row, column, style, glyphs);
  }
}

// Where the screen ends in blanks of one attribute to its last cell, some of them to draw: the
// first of those. An erase to the end of the screen there leaves them as they are to be, where
// the terminal erases in the colours in force (or none are shown) and no cell lies beyond the
// screen.
std::optional<CursorSpot> blankTailStart(const ScreenView& view, const TerminalShadow& shown,
                                         const RenderStyle& style) {
  if (!style.screenFillsWindow || (!style.erases && style.colours) || view.width != screenColumns ||
      view.rows != screenRows) {
    return std::nullopt;
  }
  const Cell last = view.at(screenRows, screenColumns);
  if (!isBlank(last.code)) return std::nullopt;
  const auto sameBlank = [&](Cell cell) {
    return isBlank(cell.code) && (!style.colours || cell.attribute == last.attribute);
  };
  std::optional<int> firstToDraw;  // cells counted from 0, row by row
  for (int at = screenRows * screenColumns - 1; at >= 0; --at) {
    const Cell wanted = view.at(at / screenColumns + 1, at % screenColumns + 1);
    if (!sameBlank(wanted)) break;
    if (needsDrawing(shown.cells[static_cast<std::size_t>(at)], wanted, style.colours)) {
      firstToDraw = at;
    }
  }
  if (!firstToDraw) return std::nullopt;
  return CursorSpot{*firstToDraw / screenColumns + 1, *firstToDraw % screenColumns + 1};
}

// The blanks from spot to the end of the screen by one erase, in the colours of the last.
void eraseTail(std::string& out, const ScreenView& view, TerminalShadow& shown,
               const RenderStyle& style, CursorSpot spot) {
  const Cell last = view.at(screenRows, screenColumns);
  moveTo(out, shown, spot.row, spot.column);
  useColours(out, shown, last.attribute, style);
  out += sequence::eraseBelow;
  for (int row = spot.row; row <= screenRows; ++row) {
    for (int column = row == spot.row ? spot.column : 1; column <= screenColumns; ++column) {
      shown.cells[cellIndex(row, column)] = {view.at(row, column), true};
    }
  }
}

// What placing the cursor where the view has it costs, from where it stands.
std::size_t cursorPlacing(std::optional<CursorSpot> from, const ScreenView& view) {
  if (!view.cursorVisible || from == CursorSpot{view.cursorRow, view.cursorColumn}) return 0;
  return cursorMove(from, view.cursorRow, view.cursorColumn).size();
}

void appendCursorShape(std::string& out, CursorShape shape, const RenderStyle& style) {
  const bool block = shape == CursorShape::block;
  if (style.linuxConsoleCursor) {
    out += block ? sequence::consoleBlockCursor : sequence::consoleUnderlineCursor;
  } else if (style.cursorShapes) {
    out += sequence::csi;
    out.push_back(block ? '1' : '3');  // a blinking block, a blinking underline
    out += sequence::cursorStyleEnd;
  }
}

// The words of a text as lines of at most width characters; a word longer than a line is cut
// where the line ends.
void appendWrapped(std::vector<std::string>& lines, std::string_view text, std::size_t width) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t next = std::min(text.find(' ', at), text.size());
    std::string_view word = text.substr(at, next - at);
    at = next + 1;
    while (!word.empty()) {
      std::string& line = lines.back();
      const std::size_t room = line.empty() ? width : width - std::min(width, line.size() + 1);
      if (word.size() <= room || (line.empty() && room > 0)) {
        if (!line.empty()) line.push_back(' ');
        line += word.substr(0, room);
        word.remove_prefix(std::min(room, word.size()));
      } else {
        lines.emplace_back();
      }
    }
  }
}

// Phrases that are kept whole on a line where they fit, one after the other on a line as long
// as there is room.
std::vector<std::string> packedLines(std::initializer_list<std::string_view> phrases,
                                     std::size_t width) {
  std::vector<std::string> lines(1);
  for (const std::string_view phrase : phrases) {
    const std::string& line = lines.back();
    if (!line.empty() && line.size() + 1 + phrase.size() > width) lines.emplace_back();
    appendWrapped(lines, phrase, width);
  }
  return lines;
}

// Forget everything: the next changes draw the whole screen.
void forgetShadow(TerminalShadow& shown) noexcept {
  shown = TerminalShadow{};
}

}  // namespace

void adaptToMultiplexer(RenderStyle& style) noexcept {
  style.erases = false;
  style.repeats = false;
  style.cursorShapes = true;
}

void appendCursorPosition(std::string& out, int row, int column) {
  out += sequence::csi;
  if (row != 1 || column != 1) appendNumber(out, row);
  if (column != 1) {
    out.push_back(';');
    appendNumber(out, column);
  }
  out.push_back('H');
}

void appendTakeOver(std::string& out, TerminalShadow& shown) {
  out += sequence::autowrapOff;
  out += sequence::cursorHidden;
  appendDrawingModes(out);
  out += sequence::plainColours;
  out += sequence::cursorHome;
  out += sequence::clearScreen;
  forgetShadow(shown);
  shown.cursor = CursorSpot{1, 1};
  shown.cursorVisible = false;
}

void appendChanges(std::string& out, const ScreenView& view, TerminalShadow& shown,
                   const RenderStyle& style) {
  // 1. Hide a cursor that is to be hidden before drawing, so it does not run along the rows.
  if (!view.cursorVisible && shown.cursorVisible != false) {
    out += sequence::cursorHidden;
    shown.cursorVisible = false;
  }
  // 2. The cells that differ, row by row.
  const GlyphTable& glyphs = glyphTable(style.glyphs);
  const std::optional<CursorSpot> tail = blankTailStart(view, shown, style);
  const int lastDrawnRow = tail ? tail->row : screenRows;
  for (int row = 1; row <= lastDrawnRow && row <= view.rows; ++row) {
    drawRowChanges(out, view, shown, row, style, glyphs, 1,
                   tail && row == tail->row ? tail->column - 1 : screenColumns);
  }
  if (tail) {
    // The blanks at the end one by one, or all by one erase: whichever is shorter, the cursor's
    // placing after them counted.
    const std::optional<CursorSpot> cursorBefore = shown.cursor;
    const std::optional<std::uint8_t> coloursBefore = shown.attribute;
    std::string colours;
    useColours(colours, shown, view.at(screenRows, screenColumns).attribute, style);
    shown.attribute = coloursBefore;
    const std::size_t erased = cursorMove(cursorBefore, tail->row, tail->column).size() +
                               colours.size() + sequence::eraseBelow.size() +
                               cursorPlacing(*tail, view);
    std::string drawn;
    drawRowChanges(drawn, view, shown, tail->row, style, glyphs, tail->column);
    for (int row = tail->row + 1; row <= screenRows; ++row) {
      drawRowChanges(drawn, view, shown, row, style, glyphs);
    }
    if (drawn.size() + cursorPlacing(shown.cursor, view) <= erased) {
      out += drawn;
    } else {
      // What drawing them changed is undone: the cells of the tail are all erased below, and
      // those before it that were written again were as they are to be.
      shown.cursor = cursorBefore;
      shown.attribute = coloursBefore;
      eraseTail(out, view, shown, style, *tail);
    }
  }
  if (!view.cursorVisible) return;
  // 3. The cursor last: where the key goes, in its shape, shown.
  if (shown.cursor != CursorSpot{view.cursorRow, view.cursorColumn}) {
    moveTo(out, shown, view.cursorRow, view.cursorColumn);
  }
  const CursorShape shape = view.cursorTopLine < 6 ? CursorShape::block : CursorShape::underline;
  if (shown.cursorShape != shape) {
    appendCursorShape(out, shape, style);
    shown.cursorShape = shape;
  }
  if (shown.cursorVisible != true) {
    out += sequence::cursorShown;
    shown.cursorVisible = true;
  }
}

void appendHandBack(std::string& out, const RenderStyle& style, const FoundSettings& found,
                    CursorSpot spot) {
  out += sequence::plainColours;
  out += sequence::eraseBelow;
  if (style.linuxConsoleCursor) {
    out += sequence::consoleDefaultCursor;
  } else if (style.cursorShapes) {
    appendFoundCursorStyle(out, found, style.cursorStyleUnknown);
  }
  out += sequence::cursorShown;
  appendFoundModes(out, found, spot);
}

int appendLeaveBelow(std::string& out, const TerminalShadow& shown) {
  int lastRow = 0;
  for (int row = 1; row <= screenRows; ++row) {
    for (int column = 1; column <= screenColumns; ++column) {
      const auto& cell = shown.cells[cellIndex(row, column)];
      if (cell.known && !isBlank(cell.cell.code)) lastRow = row;
    }
  }
  if (lastRow == 0) {
    appendCursorPosition(out, 1, 1);
    return 1;
  }
  appendCursorPosition(out, lastRow, 1);
  // Plain colours first: a line feed that scrolls fills the new row with the current ones.
  out += sequence::plainColours;
  out += sequence::lineEnd;
  return lastRow + 1;
}

void appendRepaint(std::string& out, const ScreenView& view, TerminalShadow& shown,
                   const RenderStyle& style, int columns, int rows) {
  out += sequence::plainColours;
  if (columns > screenColumns) {
    for (int row = 1; row <= screenRows; ++row) {
      appendCursorPosition(out, row, screenColumns + 1);
      out += sequence::eraseLineRest;
    }
  }
  if (rows > screenRows) {
    appendCursorPosition(out, screenRows + 1, 1);
    out += sequence::eraseBelow;
  }
  forgetShadow(shown);
  appendChanges(out, view, shown, style);
}

std::vector<std::string> tooSmallLines(int columns, int rows) {
  const auto width = static_cast<std::size_t>(std::max(columns, 1));
  std::string size = "(it is ";
  appendNumber(size, columns);
  size += " x ";
  appendNumber(size, rows);
  size += ").";
  std::vector<std::string> lines = packedLines({windowTooSmallRequest, size}, width);
  if (lines.size() > static_cast<std::size_t>(std::max(rows, 1))) {
    lines = packedLines({"At least 80 x 25", size}, width);
  }
  lines.resize(std::min(lines.size(), static_cast<std::size_t>(std::max(rows, 1))));
  return lines;
}

int appendTooSmall(std::string& out, TerminalShadow& shown, int columns, int rows) {
  const std::vector<std::string> lines = tooSmallLines(columns, rows);
  // Row by row, so that the terminal does not take it for a clear screen to keep in history.
  out += sequence::cursorHidden;
  out += sequence::plainColours;
  for (int row = 1; row <= std::max(rows, 1); ++row) {
    appendCursorPosition(out, row, 1);
    const std::string_view line = static_cast<std::size_t>(row) <= lines.size()
                                      ? lines[static_cast<std::size_t>(row - 1)]
                                      : std::string_view{};
    out += line;
    // A line as wide as the window leaves the cursor on its last character (autowrap is off):
    // an erase there would take that character, and there is nothing after it to erase.
    if (line.size() < static_cast<std::size_t>(columns)) out += sequence::eraseLineRest;
  }
  forgetShadow(shown);
  shown.cursorVisible = false;
  return static_cast<int>(lines.size());
}

}  // namespace gainwise::terminal
