#pragma once
// The double-line frame every screen is drawn in: columns 1 to 79, column 80 never written.
// Each row form starts in column 1 of a fresh row and ends with endLine.

#include <string_view>

namespace gainwise::app {

void printTopBorder();
void printBottomBorder();
void printSeparator();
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
