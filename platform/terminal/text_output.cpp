/*
 * Trims a screen from the bottom up and each row from the right, then turns the cells left into
 * glyphs, one line per row.
 */
#include "platform/terminal/text_output.hpp"

namespace gainwise::terminal {

std::size_t usedLength(std::span<const Cell> row) {
  std::size_t used = row.size();
  while (used > 0 && isBlank(row[used - 1].code)) --used;
  return used;
}

void appendTextRow(std::string& out, std::span<const Cell> row, GlyphSet glyphs) {
  const GlyphTable& table = glyphTable(glyphs);
  for (const Cell cell : row.first(usedLength(row))) appendGlyph(out, cell.code, table);
  out.push_back('\n');
}

// Blank rows above the last used one still give an empty line, so vertical spacing survives; an
// all-blank screen appends nothing.
void appendTextScreen(std::string& out, std::span<const Cell> cells, int width, GlyphSet glyphs) {
  const auto rowWidth = static_cast<std::size_t>(width);
  // Needs a nonzero width.
  std::size_t rows = cells.size() / rowWidth;
  while (rows > 0 && usedLength(cells.subspan((rows - 1) * rowWidth, rowWidth)) == 0) --rows;
  for (std::size_t row = 0; row < rows; ++row) {
    appendTextRow(out, cells.subspan(row * rowWidth, rowWidth), glyphs);
  }
}

}  // namespace gainwise::terminal
