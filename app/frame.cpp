#include "app/frame.hpp"

#include "console/print.hpp"

namespace gainwise::app {

BoxGlyphs boxGlyphs;
Single barCounter;

std::string characterFromCode(int code) {
  return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

void buildBorderGlyphs() {
  boxGlyphs.horizontalBar = characterFromCode(205);
  boxGlyphs.topLeftCorner = characterFromCode(201);
  boxGlyphs.topRightCorner = characterFromCode(187);
  boxGlyphs.verticalBar = characterFromCode(186);
  boxGlyphs.bottomRightCorner = characterFromCode(188);
  boxGlyphs.bottomLeftCorner = characterFromCode(200);
}

void buildTeeAndMarkerGlyphs() {
  boxGlyphs.rightTee = characterFromCode(185);
  boxGlyphs.leftTee = characterFromCode(204);
  boxGlyphs.sunMarker = characterFromCode(15);
}

void printBarRun() {
  // The counter is a Single like every number of the program; the test comes before each
  // pass and the bound is inclusive: bars for the counts 1 to 77.
  const Single one = exactSingle(1);
  const Single lastBar = exactSingle(77);
  barCounter = one;
  while (barCounter <= lastBar) {
    printString(boxGlyphs.horizontalBar);
    barCounter = add(barCounter, one);
  }
}

namespace {

void closeRule(RightEnd rightEnd, const std::string& endGlyph) {
  if (rightEnd == RightEnd::afterTab) tabTo(79);
  printString(endGlyph);
  endLine();
}

}  // namespace

void printTopBorder() {
  printString(boxGlyphs.topLeftCorner);
  printBarRun();
  closeRule(RightEnd::afterTab, boxGlyphs.topRightCorner);
}

void printBottomBorder(RightEnd rightEnd) {
  printString(boxGlyphs.bottomLeftCorner);
  printBarRun();
  closeRule(rightEnd, boxGlyphs.bottomRightCorner);
}

void printSeparator(RightEnd rightEnd) {
  printString(boxGlyphs.leftTee);
  printBarRun();
  closeRule(rightEnd, boxGlyphs.rightTee);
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
