#include "app/frame.hpp"

#include "console/print.hpp"
#include "core/single.hpp"

namespace gainwise::app {

namespace {

// The glyphs of the frame and the heading markers, one code page 437 character each.
struct BoxGlyphs {
  std::string_view horizontalBar;
  std::string_view topLeftCorner;
  std::string_view topRightCorner;
  std::string_view verticalBar;
  std::string_view bottomRightCorner;
  std::string_view bottomLeftCorner;
  std::string_view rightTee;
  std::string_view leftTee;
  std::string_view sunMarker;  // brackets a heading
};

constexpr BoxGlyphs boxGlyphs{
    .horizontalBar = "\xCD",      // 205
    .topLeftCorner = "\xC9",      // 201
    .topRightCorner = "\xBB",     // 187
    .verticalBar = "\xBA",        // 186
    .bottomRightCorner = "\xBC",  // 188
    .bottomLeftCorner = "\xC8",   // 200
    .rightTee = "\xB9",           // 185
    .leftTee = "\xCC",            // 204
    .sunMarker = "\x0F",          // 15
};

// 77 horizontal bars, one printString each: from column 2 up to column 78.
void printBarRun() {
  // The counter is a Single like every number of the program; the test comes before each
  // pass and the bound is inclusive: bars for the counts 1 to 77.
  const Single one = exactSingle(1);
  const Single lastBar = exactSingle(77);
  for (Single barCounter = one; barCounter <= lastBar; barCounter = add(barCounter, one)) {
    printString(boxGlyphs.horizontalBar);
  }
}

// A border or separator: its left end in column 1, the bar run, and its right end straight
// after the run, which leaves the cursor in column 79.
void printRule(std::string_view leftEnd, std::string_view rightEnd) {
  printString(leftEnd);
  printBarRun();
  printString(rightEnd);
  endLine();
}

}  // namespace

void printTopBorder() {
  printRule(boxGlyphs.topLeftCorner, boxGlyphs.topRightCorner);
}

void printBottomBorder() {
  printRule(boxGlyphs.bottomLeftCorner, boxGlyphs.bottomRightCorner);
}

void printSeparator() {
  printRule(boxGlyphs.leftTee, boxGlyphs.rightTee);
}

void printBlankRow() {
  printString(boxGlyphs.verticalBar);
  closeTextRow();
}

void startTextRow(int column) {
  printString(boxGlyphs.verticalBar);
  if (column != 2) tabTo(column);
}

void closeTextRow() {
  tabTo(79);
  printString(boxGlyphs.verticalBar);
  endLine();
}

void printTextRow(int column, std::string_view text) {
  startTextRow(column);
  printString(text);
  closeTextRow();
}

void printSunHeadingRow(int column, std::string_view heading) {
  startTextRow(column);
  printString(boxGlyphs.sunMarker);
  printString(heading);
  printString(boxGlyphs.sunMarker);
  closeTextRow();
}

}  // namespace gainwise::app
