/*
 * Draws the converter's fixed screens from constant tables, one entry for each screen row. A show
 * function hands its table to drawRows, which passes the entries in order to drawRow, and that
 * picks the frame or input call for the form. No entry holds a row number: a row lands below the
 * one before it because that one ended its line, so the order of the entries is the layout.
 * Replies go to the shared variables.
 */
#include "app/screens.hpp"

#include <span>
#include <string_view>

#include "app/frame.hpp"
#include "app/variables.hpp"
#include "console/print.hpp"
#include "input/input_values.hpp"

namespace gainwise::app {

namespace {

// A form added here also needs a case in drawRow, which has no default: without one its rows draw
// nothing and those below move up.
enum class Form {
  topBorder,
  blank,
  text,        // text at the column
  sunHeading,  // sun marker, text, sun marker at the column
  pointed,     // text, the menu pointer, more text at the column
  question,    // text at the column, then the menu answer read on the row
  separator,
  bottomBorder,
  pause,      // the prompt in column 1, the reply in pauseReply, the line ended
  lastPause,  // "? " in column 1, the reply in finalReply, the line left open
};

// The defaults let a frame row name its form alone. A framed text must end by column 78 to leave
// the right edge its place: at column 5 that is 74 characters.
struct ScreenRow {
  Form form = Form::blank;
  int column = 2;
  std::string_view text = {};
  std::string_view moreText = {};
};

constexpr std::string_view continuePrompt = "To Continue Press <ENTER>. ";
// Code page 437's right-pointing pointer, before the menu's first choice.
constexpr std::string_view menuPointer = "\x10";

// Rows 1 to 24.
constexpr ScreenRow titleRows[] = {
    {Form::topBorder},
    {Form::blank},
    {Form::text, 20, "   -- Gainwise Power Convertion --   "},
    {Form::text, 20, "     ----- By A. Gainwise -----  "},
    {Form::text, 20, "      ----- Version  1.0 -----  "},
    {Form::text, 20, "      ---- Copyright 1992 ----  "},
    {Form::blank},
    {Form::text, 2, "    This program is distributed as freeware; anyone may use it for free."},
    {Form::blank},
    {Form::text, 2, "   Permission is granted to copy it and pass it on to others under limited"},
    {Form::text, 2, "   licence."},
    {Form::blank},
    {Form::text, 2, "   Computer clubs, user groups and non-profit organisations may copy this"},
    {Form::text, 2, "      program and share it among their members, for their own use only,"},
    {Form::text, 25, "under the following conditions:"},
    {Form::blank},
    {Form::text, 5, "1. No price may be charged for this program or for any copy of it; a"},
    {Form::text, 8, "small fee to cover the cost of disks, postage and handling is allowed"},
    {Form::text, 8, "only."},
    {Form::blank},
    {Form::text, 5, "2. Club members receiving the program are told what freeware means and"},
    {Form::text, 8, "are asked to support it as well."},
    {Form::bottomBorder},
    {Form::pause, 1, continuePrompt},
};

constexpr ScreenRow noticeRows[] = {
    {Form::topBorder},
    {Form::text, 5, "3. The program and its documentation are passed on only together and"},
    {Form::text, 8, "unchanged in any way at all."},
    {Form::blank},
    {Form::text, 5, "4. Publishing the program, or any commercial use of it, needs the written"},
    {Form::text, 8, "permission of the author, first."},
    {Form::blank},
    {Form::text, 9, "If you are satisfied with this program, a contribution to its"},
    {Form::text, 20, "author would be very much appreciated."},
    {Form::text, 30, "(Suggestion: $15)"},
    {Form::blank},
    {Form::text, 32, "A. Gainwise"},
    {Form::text, 30, "0 Imaginary Lane"},
    {Form::text, 28, "Exampleton, XX 00000"},
    {Form::blank},
    {Form::sunHeading, 28, " Thank You Enjoy! "},
    {Form::blank},
    {Form::separator},
    {Form::blank},
    {Form::text, 25, "Please enter the following data"},
    {Form::blank},
    {Form::bottomBorder},
    {Form::pause, 1, continuePrompt},
};

// The numbers shown here are only text: the answer is matched against menuAnswer in
// conversionKinds and, for 4, endProgramAnswer in the converter, so they must change together. The
// table ends in a separator, not a bottom border, because a conversion or the closing block goes
// on from row 11 in the same frame.
constexpr ScreenRow menuRows[] = {
    {Form::topBorder},
    {Form::blank},
    {Form::pointed, 20, "Please Choose ", " 1. Voltage,          "},
    {Form::text, 36, "2. Current,       "},
    {Form::text, 36, "3. Power,      "},
    {Form::text, 36, "4. End Program."},
    {Form::blank},
    {Form::question, 28, "Your Choice Is "},
    {Form::blank},
    {Form::separator},
};

// Rows 11 to 23, below the menu.
constexpr ScreenRow closingRows[] = {
    {Form::blank},
    {Form::blank},
    {Form::text, 34, "Disclamer !"},
    {Form::blank},
    {Form::text, 14, "The author takes no responsibility for the formulas"},
    {Form::text, 27, "or use of this program."},
    {Form::blank},
    {Form::separator},
    {Form::blank},
    {Form::text, 24, "Thank you for using this program"},
    {Form::blank},
    {Form::bottomBorder},
    {Form::lastPause},
};

void drawRow(const ScreenRow& row) {
  switch (row.form) {
    case Form::topBorder:
      return printTopBorder();
    case Form::blank:
      return printBlankRow();
    case Form::text:
      return printTextRow(row.column, row.text);
    case Form::sunHeading:
      return printSunHeadingRow(row.column, row.text);
    // The first text fills 14 columns, 20 to 33, the pointer takes 34 and the second text's
    // leading blank 35, so "1." starts at 36, in line with the other choices.
    case Form::pointed:
      startTextRow(row.column);
      printString(row.text);
      printString(menuPointer);
      printString(row.moreText);
      return closeTextRow();
    case Form::question:
      startTextRow(row.column);
      printString(row.text);
      // Staying on the line lets closeTextRow put the right edge on the answer's own row.
      inputValues("", stayOnLine, choice);
      return closeTextRow();
    case Form::separator:
      return printSeparator();
    case Form::bottomBorder:
      return printBottomBorder();
    case Form::pause:
      // The row's column is not read: the bottom border has ended its line, so the prompt starts
      // in column 1.
      return inputValues(row.text, 0, pauseReply);
    case Form::lastPause:
      return inputValues("", stayOnLine, finalReply);
  }
}

// The span carries each table's length, so a row can be added to a table without changing a count.
void drawRows(std::span<const ScreenRow> rows) {
  for (const ScreenRow& row : rows) drawRow(row);
}

}  // namespace

void showTitleScreen() {
  drawRows(titleRows);
}

void showNoticeScreen() {
  drawRows(noticeRows);
}

void showMenu() {
  drawRows(menuRows);
}

void showClosingBlock() {
  drawRows(closingRows);
}

}  // namespace gainwise::app
