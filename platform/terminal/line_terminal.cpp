#include "platform/terminal/line_terminal.hpp"

#include <algorithm>
#include <utility>

#include "platform/terminal/control_codes.hpp"
#include "platform/terminal/text_output.hpp"

namespace gainwise::terminal {

namespace {

using Codes = std::vector<std::uint8_t>;

std::span<const Cell> rowOf(const ScreenView& view, int row) {
  return view.cells.subspan(cellIndex(row, 1, view.width), static_cast<std::size_t>(view.width));
}

Codes codesOf(std::span<const Cell> cells) {
  Codes codes;
  for (const Cell cell : cells) codes.push_back(cell.code);
  return codes;
}

// The cursor's row as far as it is shown: the cells before the cursor, and the text that goes
// on from it up to a gap of two blanks (the rest of a reply being edited).
std::size_t openLength(std::span<const Cell> row, int cursorColumn) {
  std::size_t length =
      std::min(static_cast<std::size_t>(std::max(cursorColumn - 1, 0)), row.size());
  for (std::size_t at = length; at < row.size(); ++at) {
    if (!isBlank(row[at].code)) {
      length = at + 1;
    } else if (at + 1 == row.size() || isBlank(row[at + 1].code)) {
      break;
    }
  }
  return length;
}

void print(std::string& out, const Codes& codes, std::size_t from, std::size_t to,
           const GlyphTable& table) {
  for (std::size_t at = from; at < to; ++at) {
    appendGlyph(out, at < codes.size() ? codes[at] : std::uint8_t{' '}, table);
  }
}

// The open line made to show codes, the carriage then at the cursor (from 0). Printing goes on
// from the carriage while all before it is right; else it starts again from the line's start.
void showOpenLine(std::string& out, LineShadow& shown, Codes codes, std::size_t cursor,
                  const LineStyle& style) {
  const GlyphTable& table = glyphTable(style.glyphs);
  codes.resize(std::min(codes.size(), style.longest));
  cursor = std::min(cursor, style.longest);
  // Blanks over what the line showed beyond the new end.
  codes.resize(std::max(codes.size(), shown.line.size()), ' ');
  const auto same = static_cast<std::size_t>(
      std::mismatch(codes.begin(), codes.end(), shown.line.begin(), shown.line.end()).first -
      codes.begin());
  if (same < codes.size()) {
    if (shown.carriage > same) {
      out.push_back('\r');
      shown.carriage = 0;
    }
    print(out, codes, shown.carriage, codes.size(), table);
    shown.carriage = codes.size();
    shown.line = std::move(codes);
  }
  if (cursor < shown.carriage) {
    out.push_back('\r');
    shown.carriage = 0;
  }
  print(out, shown.line, shown.carriage, cursor, table);
  shown.carriage = std::max(shown.carriage, cursor);
  if (shown.line.size() < shown.carriage) shown.line.resize(shown.carriage, ' ');
}

// The open line finished with the whole row and ended.
void endOpenLine(std::string& out, LineShadow& shown, std::span<const Cell> row,
                 const LineStyle& style) {
  Codes codes = codesOf(row.first(usedLength(row)));
  const std::size_t end = std::min(codes.size(), style.longest);
  showOpenLine(out, shown, std::move(codes), std::max(end, shown.carriage), style);
  out += sequence::lineEnd;
  shown.line.clear();
  shown.carriage = 0;
}

}  // namespace

void appendLineChanges(std::string& out, const ScreenView& view, LineShadow& shown,
                       const LineStyle& style) {
  const int cursorRow = std::clamp(view.cursorRow, 1, view.rows);
  // A cursor above the open line (it cannot go back up): its row opens the next line.
  if (cursorRow <= shown.rowsDone) {
    if (!shown.line.empty()) appendLineBreakOff(out, shown);
    shown.rowsDone = cursorRow - 1;
  }
  while (shown.rowsDone + 1 < cursorRow) {
    endOpenLine(out, shown, rowOf(view, shown.rowsDone + 1), style);
    ++shown.rowsDone;
  }
  const std::size_t cursor = static_cast<std::size_t>(std::max(view.cursorColumn - 1, 0));
  const std::span<const Cell> row = rowOf(view, cursorRow);
  showOpenLine(out, shown, codesOf(row.first(openLength(row, view.cursorColumn))), cursor, style);
}

void appendLineScrolledOff(std::string& out, std::span<const Cell> row, LineShadow& shown,
                           const LineStyle& style) {
  if (shown.rowsDone > 0) {
    --shown.rowsDone;
    return;
  }
  endOpenLine(out, shown, row, style);
}

void appendLineScreenLeft(std::string& out, const ScreenView& view, LineShadow& shown,
                          const LineStyle& style) {
  int lastRow = view.rows;
  while (lastRow > shown.rowsDone && usedLength(rowOf(view, lastRow)) == 0) --lastRow;
  for (int row = shown.rowsDone + 1; row <= lastRow; ++row) {
    endOpenLine(out, shown, rowOf(view, row), style);
  }
  appendLineBreakOff(out, shown);
  shown.rowsDone = 0;
}

void appendLineBreakOff(std::string& out, LineShadow& shown) {
  if (shown.carriage > 0 || !shown.line.empty()) out += sequence::lineEnd;
  shown.line.clear();
  shown.carriage = 0;
}

}  // namespace gainwise::terminal
