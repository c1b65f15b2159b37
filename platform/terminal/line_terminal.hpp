#pragma once
// The screen on a terminal that can only print, return the carriage, feed a line and ring its
// bell (TERM=dumb: a serial line, an editor's shell buffer). The screen's rows go out as lines,
// from the top down to the row of the cursor; that row stays open, shown up to the cursor and
// the text that goes on from it, and is printed anew from its start when something in it
// changes that the carriage has passed. A row once ended by a line feed is not changed again,
// so the rows below the cursor come when the cursor moves on to them or the screen is left.
// Pure: the caller writes the bytes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "platform/terminal/glyphs.hpp"

namespace gainwise::terminal {

// What the terminal shows of the screen.
struct LineShadow {
  int rowsDone = 0;                // the rows printed and ended, from the top
  std::vector<std::uint8_t> line;  // what the open line shows: codes of the next row
  std::size_t carriage = 0;        // where the carriage stands on it, from 0
};

struct LineStyle {
  GlyphSet glyphs = GlyphSet::utf8;
  // The longest line printed: one less than the terminal's width, so that no line reaches its
  // edge, where terminals differ on whether the carriage wraps at once.
  std::size_t longest = screenColumns - 1;
};

// The rows above the cursor ended, the cursor's row shown and the carriage at the cursor.
void appendLineChanges(std::string& out, const ScreenView& view, LineShadow& shown,
                       const LineStyle& style);
// Row 1 scrolls off the top: where it has not been ended yet, it is now.
void appendLineScrolledOff(std::string& out, std::span<const Cell> row, LineShadow& shown,
                           const LineStyle& style);
// The screen is left (cleared, or the program ends): its rows not yet ended, down to its last
// row that shows something, and the next line begins a new screen.
void appendLineScreenLeft(std::string& out, const ScreenView& view, LineShadow& shown,
                          const LineStyle& style);
// The open line ended, so that what follows (the shell) starts at the left edge; the next
// changes show the cursor's row anew.
void appendLineBreakOff(std::string& out, LineShadow& shown);

}  // namespace gainwise::terminal
