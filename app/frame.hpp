#pragma once
// The double-line frame every screen is drawn in: columns 1 to 79, column 80 never written.
// Each row form starts in column 1 of a fresh row and ends with endLine.

#include <string>
#include <string_view>

#include "core/single.hpp"

namespace gainwise::app {

// One-character strings of code page 437, made once at start and never changed.
struct BoxGlyphs {
  std::string horizontalBar;      // 205
  std::string topLeftCorner;      // 201
  std::string topRightCorner;     // 187
  std::string verticalBar;        // 186
  std::string bottomRightCorner;  // 188
  std::string bottomLeftCorner;   // 200
  std::string rightTee;           // 185
  std::string leftTee;            // 204
  std::string sunMarker;          // 15, brackets a heading
};

extern BoxGlyphs boxGlyphs;
// The loop counter of printBarRun; 78 after every run.
extern Single barCounter;

// A one-character string of the given code page 437 code.
std::string characterFromCode(int code);

// The six glyphs of the borders, made before the first clearScreen.
void buildBorderGlyphs();
// The tees and the sun marker, made right after the title screen's top border.
void buildTeeAndMarkerGlyphs();

// 77 horizontal bars, one printString each: from column 2 up to column 78.
void printBarRun();

// Whether a border or separator pads to column 79 before its right end glyph. After a bar run
// the cursor already stands in column 79, so both give the same row.
enum class RightEnd { afterTab, afterRun };

void printTopBorder();
void printBottomBorder(RightEnd rightEnd);
void printSeparator(RightEnd rightEnd);
void printBlankRow();

// A text row in pieces, for rows whose items are not one string: the left edge and the tab to
// the first item's column (none for column 2) ...
void startTextRow(int column);
// ... and the tab to column 79, the right edge and the line end.
void closeTextRow();

void printTextRow(int column, std::string_view text);
// The sun marker, the heading, the sun marker.
void printSunHeadingRow(int column, std::string_view heading);

}  // namespace gainwise::app
