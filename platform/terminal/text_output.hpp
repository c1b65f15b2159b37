#pragma once
// The screen as plain text, for output that is not a terminal: what a person would have seen,
// as lines without escape sequences, trailing blanks trimmed.

#include <span>
#include <string>

#include "platform/platform.hpp"
#include "platform/terminal/glyphs.hpp"

namespace gainwise::terminal {

// The cells of a row up to its last that is not blank.
std::size_t usedLength(std::span<const Cell> row);
// One row and its line end.
void appendTextRow(std::string& out, std::span<const Cell> row, GlyphSet glyphs);
// The rows of a screen down to its last row that is not blank.
void appendTextScreen(std::string& out, std::span<const Cell> cells, int width, GlyphSet glyphs);

}  // namespace gainwise::terminal
