// The fixed screens of a run, the menu's dispatch and one whole session from the first key.
#include <string>
#include <vector>

#include "tests/app/converter_run.hpp"

namespace gainwise::testing {
namespace {

// The picture covers 25 rows: 23 framed ones, the pause's prompt in row 24 and an empty row 25.
// golden() drops the line break right after the opening quote, and pictureOfRows puts none after
// its last row, so the break that ends the prompt's line stands for the empty bottom row. Without
// it the literal would have 24 rows and could not match.
constexpr std::string_view titleScreen = R"(
╔═════════════════════════════════════════════════════════════════════════════╗
║                                                                             ║
║                     -- Gainwise Power Convertion --                         ║
║                       ----- By A. Gainwise -----                            ║
║                        ----- Version  1.0 -----                             ║
║                        ---- Copyright 1992 ----                             ║
║                                                                             ║
║    This program is distributed as freeware; anyone may use it for free.     ║
║                                                                             ║
║   Permission is granted to copy it and pass it on to others under limited   ║
║   licence.                                                                  ║
║                                                                             ║
║   Computer clubs, user groups and non-profit organisations may copy this    ║
║      program and share it among their members, for their own use only,      ║
║                       under the following conditions:                       ║
║                                                                             ║
║   1. No price may be charged for this program or for any copy of it; a      ║
║      small fee to cover the cost of disks, postage and handling is allowed  ║
║      only.                                                                  ║
║                                                                             ║
║   2. Club members receiving the program are told what freeware means and    ║
║      are asked to support it as well.                                       ║
╚═════════════════════════════════════════════════════════════════════════════╝
To Continue Press <ENTER>. ?
)";
// The frame closes in row 22 here, so the prompt stands in row 23 and two empty rows follow; the
// blank line before the closing quote makes up the 25. The prompt has the same text as the
// title's, hence the same waiting column, 30.
constexpr std::string_view noticeScreen = R"(
╔═════════════════════════════════════════════════════════════════════════════╗
║   3. The program and its documentation are passed on only together and      ║
║      unchanged in any way at all.                                           ║
║                                                                             ║
║   4. Publishing the program, or any commercial use of it, needs the written ║
║      permission of the author, first.                                       ║
║                                                                             ║
║       If you are satisfied with this program, a contribution to its         ║
║                  author would be very much appreciated.                     ║
║                            (Suggestion: $15)                                ║
║                                                                             ║
║                              A. Gainwise                                    ║
║                            0 Imaginary Lane                                 ║
║                          Exampleton, XX 00000                               ║
║                                                                             ║
║                          ☼ Thank You Enjoy! ☼                               ║
║                                                                             ║
╠═════════════════════════════════════════════════════════════════════════════╣
║                                                                             ║
║                       Please enter the following data                       ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝
To Continue Press <ENTER>. ?

)";
// While the program waits, the question's row has no right bar and the frame has no lower part;
// closingScreen shows both once an answer is given. The left bar, 26 blanks, the 16 characters of
// the question and one blank fill 44 columns, which puts the cursor in column 45.
constexpr std::string_view menuScreen = R"(
╔═════════════════════════════════════════════════════════════════════════════╗
║                                                                             ║
║                  Please Choose ► 1. Voltage,                                ║
║                                  2. Current,                                ║
║                                  3. Power,                                  ║
║                                  4. End Program.                            ║
║                                                                             ║
║                          Your Choice Is ?
















)";
// The menu answered with 4 and the last pause answered with "bye".
constexpr std::string_view closingScreen = R"(
╔═════════════════════════════════════════════════════════════════════════════╗
║                                                                             ║
║                  Please Choose ► 1. Voltage,                                ║
║                                  2. Current,                                ║
║                                  3. Power,                                  ║
║                                  4. End Program.                            ║
║                                                                             ║
║                          Your Choice Is ? 4                                 ║
║                                                                             ║
╠═════════════════════════════════════════════════════════════════════════════╣
║                                                                             ║
║                                                                             ║
║                                Disclamer !                                  ║
║                                                                             ║
║            The author takes no responsibility for the formulas              ║
║                         or use of this program.                             ║
║                                                                             ║
╠═════════════════════════════════════════════════════════════════════════════╣
║                                                                             ║
║                      Thank you for using this program                       ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝
? bye

)";

TEST(ConverterScreens, TitleIsDrawnOverTheFirstClearInTheStartUpColours) {
  // With no keys at all, the first key read is already past the script, so the machine keeps a
  // copy of the title screen as it stands at its pause.
  const ConverterRun run = runConverterWith("");
  // The frame and the pause are green; what the title leaves alone keeps the grey of the
  // first clear, which comes before the colours are set.
  std::vector<std::string> attributes(23, "2x79 7x1");
  // The prompt is 28 characters up to its question mark, and the blank after it makes 29 green
  // cells; the other 51 keep attribute 7. The cursor is expected right behind them, in column 30.
  attributes.push_back("2x29 7x51");
  // The bottom row brings the list to 25 entries. expectRows cuts the compared range out of this
  // list up to the last row, so the list must reach at least that far.
  attributes.push_back("7x80");
  expectScreen(run.waiting, titleScreen, attributes);
  EXPECT_EQ(run.waiting.cursorRow, 24);
  EXPECT_EQ(run.waiting.cursorColumn, 30);
}

TEST(ConverterScreens, NoticeAndMenuWaitWhereTheirRowsEnd) {
  // One Enter answers the title's pause, a second one the notice's, so each script runs out
  // exactly on the screen it names. The numbers are the cursor's row and column; firstRow stays 1,
  // so the pictures must be whole screens.
  const WaitingCase cases[] = {
      {"notice", "\r", noticeScreen, 23, 30},
      {"menu", std::string(pastTitleAndNotice), menuScreen, 8, 45},
  };
  expectWaitingScreens(cases);
}

TEST(ConverterScreens, ClosingBlockEndsNormallyOneRowBelowTheLastReply) {
  // These keys answer every read up to the end: two pauses, the menu's 4 and the last pause, which
  // takes a text such as "bye". The program therefore does not wait past the script, run.waiting
  // has no cells, and the comparison has to use run.atEnd.
  const ConverterRun run = runConverterWith("\r\r4\rbye\r");
  expectScreen(run.atEnd, closingScreen);
  EXPECT_EQ(run.atEnd.cursorRow, 24);
  EXPECT_EQ(run.atEnd.cursorColumn, 1);
  EXPECT_EQ(run.status, 0);
  // finishedStatus is optional, and an empty optional does not equal 0, so this also demands that
  // the machine was given an ending status.
  EXPECT_EQ(run.finishedStatus, 0);
}

// The rows from the menu's question to its separator, when the answer takes more than its row:
// what follows the separator moves down with it.
TEST(ConverterScreens, MenuRowsBelowAnAnswerThatTakesMoreThanItsRow) {
  struct Case {
    const char* name;
    // A string that owns its text, because the second script is joined from temporaries; a
    // string_view would be left pointing at a destroyed string.
    std::string keys;
    std::string_view rows;  // 8 to 11
  };
  // Both answers cost one extra row, so the separator is expected in row 11, where closingScreen
  // has it in row 10. In the second case 34 zeros and a 2 are 35 characters, which fill columns 45
  // to 79, and the reply still reads as the number 2.
  const Case cases[] = {
      // Asked again below the label; the row's frame is closed where the accepted reply ends.
      {"rejected answer", "\r\rx\r3\r", R"(
║                          Your Choice Is ? x?Redo from start
? 3                                                                           ║
║                                                                             ║
╠═════════════════════════════════════════════════════════════════════════════╣)"},
      // The reply ends in column 79, so the right bar starts a row of its own.
      {"answer up to column 79", "\r\r" + std::string(34, '0') + "2\r", R"(
║                          Your Choice Is ? 00000000000000000000000000000000002
                                                                              ║
║                                                                             ║
╠═════════════════════════════════════════════════════════════════════════════╣)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The script stops after the menu's answer, so the copy is taken at the conversion's first
    // question, when the rows down to the separator are already drawn.
    expectRows(runConverterWith(c.keys).waiting, 8, 11, c.rows);
  }
}

// The answer counts as a number, not as text: 2, 3 and 4 have branches of their own, and the other
// values tried here lead to the voltage conversion. 1.5 is not rounded to 2, nor 3.999 to 4, while
// 02 and 2.0 are both 2. An empty answer is accepted too.
TEST(ConverterScreens, MenuAnswerPicksByExactValue) {
  struct Case {
    std::string_view answer;
    // The row that holds the heading. With the separator in row 10, a conversion leaves one blank
    // framed row before its heading, hence 12; the closing block leaves two, hence 13.
    int row;
    const char* shows;
  };
  const Case cases[] = {
      {"1", 12, "Voltage Convertion"},   {"0", 12, "Voltage Convertion"},
      {"5", 12, "Voltage Convertion"},   {"-2", 12, "Voltage Convertion"},
      {"1.5", 12, "Voltage Convertion"}, {"3.999", 12, "Voltage Convertion"},
      {"", 12, "Voltage Convertion"},    {"2", 12, "Current Convertion"},
      {"2.0", 12, "Current Convertion"}, {"02", 12, "Current Convertion"},
      {"3", 12, "Power Convertion"},     {"4", 13, "Disclamer !"},
      {"4.0", 13, "Disclamer !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("answer \"") + std::string(c.answer) + "\"");
    // Nothing follows the answer, so the run waits at the first question of the branch taken, with
    // its heading on display.
    const ConverterRun run =
        runConverterWith(std::string(pastTitleAndNotice) + std::string(c.answer) + "\r");
    EXPECT_NE(rowPicture(run.waiting.cells, c.row).find(c.shows), std::string::npos)
        << pictureOf(run.waiting);
  }
}

TEST(ConverterScreens, WholeSessionFromTheFirstKeyToTheEnd) {
  // A conversion takes four replies: the menu's number, the second value, the first value and an
  // Enter at the pause on the result, which leads back to the menu. The first group is voltage, V2
  // = 10, V1 = 1, Enter. A reply added or left out would shift the later ones onto the wrong
  // questions.
  const ConverterRun run = runConverterWith(
      "\r\r"
      "1\r10\r1\r\r"
      "2\r1\r10\r\r"
      "3\r100\r1\r\r"
      "4\rbye\r");
  // Only the title's pause row scrolls, once, before the notice screen's clear; every menu
  // after a conversion starts from a cleared screen.
  EXPECT_EQ(run.rowsScrolledOff, 1u);
  // The row that scrolled off is the title's top frame line. golden() must strip the leading line
  // break first, or find would stop at position 0 and the expected row would be empty.
  EXPECT_EQ(run.firstScrolledOffRow, golden(titleScreen).substr(0, golden(titleScreen).find('\n')));
  // The same picture as for a session that goes straight to 4, so three conversions may leave no
  // trace in the text or the colours.
  expectScreen(run.atEnd, closingScreen);
  EXPECT_EQ(run.status, 0);
}

}  // namespace
}  // namespace gainwise::testing
