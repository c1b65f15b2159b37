// The three conversions below the menu, and the layouts that move when replies or numbers are
// long or are asked again. Each screen is the one the program waits on when the keys run out,
// pictured from the row below the menu down: the menu above it is the screens test's.
#include "tests/app/converter_run.hpp"

namespace gainwise::testing {
namespace {

// The first two Enters of each string come before the menu; the next reply picks the conversion,
// and the last two are its values, the one numbered 2 first. Voltage and current take 20 times the
// base-10 logarithm of the ratio, power takes 10 times. So 10 / 1 as a voltage and 100 / 1 as a
// power both give 20, by different factors, and 1 / 10 as a current gives -20.
TEST(Conversion, ResultSentenceAndPause) {
  // The numbers after a picture are the row and column where the cursor waits, counted from 1, and
  // the row the picture starts on. The prompt has 26 characters and a space follows, which puts
  // the cursor in column 28. The voltage and power pictures have the prompt on their tenth line,
  // row 20 of the screen; the current one has a blank row less above its result, hence row 19.
  const WaitingCase cases[] = {
      {"voltage 10 and 1", "\r\r1\r10\r1\r", R"(
║                                                                             ║
║                          ☼ Voltage Convertion ☼                             ║
║                                                                             ║
║   Voltage 2 (V2) = ? 10 Volts             Voltage 1 (V1) = ? 1Volts         ║
║                                                                             ║
║                                                                             ║
║               The  Voltage Ratio  10 / 1 is Equal to  20  DB.               ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝
To Continue press <Enter>?




)",
       20, 28, belowTheMenu},
      {"current 1 and 10", "\r\r2\r1\r10\r", R"(
║                                                                             ║
║                          ☼ Current Convertion ☼                             ║
║                                                                             ║
║   Current 2 (I2) = ? 1 Amps               Current 1 (I1) = ? 10 Amps        ║
║                                                                             ║
║               The  Current Ratio  1 / 10 is Equal to -20  DB.               ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝
To Continue press <Enter>?





)",
       19, 28, belowTheMenu},
      {"power 100 and 1", "\r\r3\r100\r1\r", R"(
║                                                                             ║
║                          ☼ Power Convertion ☼                               ║
║                                                                             ║
║   Power 2 (W1) =  ? 100 Watts             Power 1 (W1) = ? 1 Watts          ║
║                                                                             ║
║                                                                             ║
║               The Power Ratio  100 / 1 is Equal to  20  DB.                 ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝
To Continue press <Enter>?




)",
       20, 28, belowTheMenu},
      {"voltage 2 and 1", "\r\r1\r2\r1\r", R"(
║                                                                             ║
║                          ☼ Voltage Convertion ☼                             ║
║                                                                             ║
║   Voltage 2 (V2) = ? 2 Volts              Voltage 1 (V1) = ? 1Volts         ║
║                                                                             ║
║                                                                             ║
║               The  Voltage Ratio  2 / 1 is Equal to  6.02  DB.              ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝
To Continue press <Enter>?




)",
       20, 28, belowTheMenu},
  };
  expectWaitingScreens(cases);
}

// The sentence prints the numbers the program holds, not the text that was typed: 10.00 comes back
// as 10. A positive number has a space where a negative one has its minus, which is why the gaps
// around the slash differ between 10 / 1 and -10 /-1.
TEST(Conversion, ResultRowShowsTheValuesAsStoredAndTheDecibelsInHundredths) {
  // The result row is part of each case because the current conversion prints its result on row
  // 16, the other two on row 17.
  struct Case {
    std::string_view keys;
    int resultRow;
    std::string_view row;
  };
  // Two negative values make a positive ratio, so -10 and -1 give 20 as 10 and 1 do, and equal
  // values give 0. The other cases check the rounding and the sign: 5 / 7 as a current is 20 *
  // log10(0.714286) = -2.9226, shown as -2.92, and a power ratio of 1E-30 is 10 * -30 = -300,
  // shown without decimals.
  const Case cases[] = {
      {"\r\r1\r-10\r-1\r", 17,
       "║               The  Voltage Ratio -10 /-1 is Equal to  20  DB.               ║"},
      {"\r\r1\r3\r3\r", 17,
       "║               The  Voltage Ratio  3 / 3 is Equal to  0  DB.                 ║"},
      {"\r\r3\r10.00\r1\r", 17,
       "║               The Power Ratio  10 / 1 is Equal to  10  DB.                  ║"},
      {"\r\r3\r2\r1\r", 17,
       "║               The Power Ratio  2 / 1 is Equal to  3.01  DB.                 ║"},
      {"\r\r2\r1\r2\r", 16,
       "║               The  Current Ratio  1 / 2 is Equal to -6.02  DB.              ║"},
      {"\r\r2\r5\r7\r", 16,
       "║               The  Current Ratio  5 / 7 is Equal to -2.92  DB.              ║"},
      {"\r\r3\r1E-30\r1\r", 17,
       "║               The Power Ratio  1E-30 / 1 is Equal to -300  DB.              ║"},
  };
  for (const Case& c : cases) {
    // All cases share the one check below, so the keys are what tells a failing case from the
    // others.
    SCOPED_TRACE(c.keys);
    const ConverterRun run = runConverterWith(c.keys);
    // Only the result row is compared, but a failure prints the whole screen, which shows whether
    // the row has moved or its text has changed.
    EXPECT_EQ(rowPicture(run.waiting.cells, c.resultRow), c.row) << pictureOf(run.waiting);
  }
}

// Rows are not fixed places: whatever takes an extra row pushes down all that follows. Above the
// conversion it moves the start of the picture, as with belowTheMenu + 1; inside it, only the rows
// further down and the cursor. The long replies cost two rows, so the prompt waits on row 22
// instead of 20; the wrapped result costs one, so it waits on row 21.
TEST(Conversion, LayoutsThatMove) {
  // The columns decide each case. The 34 zeros leave the menu's reply at 2 but make it 35
  // characters long. A second value starts in column 64, so twelve digits end in column 75 and
  // Volts fills 76 to 80. In the last case "is Equal to " ends in column 74, and 484.15 with its
  // sign space needs seven columns where six are left. The first three cases stop while a value is
  // still being asked for, so their cursor stands behind a question mark and a space.
  const WaitingCase cases[] = {
      // The menu's answer asked again took a row, so the conversion starts a row lower.
      {"rejected menu reply", "\r\rx\r3\r", R"(
║                                                                             ║
║                          ☼ Power Convertion ☼                               ║
║                                                                             ║
║   Power 2 (W1) =  ?









)",
       15, 23, belowTheMenu + 1},
      {"overflowing value", "\r\r1\r1E39\r10\r", R"(
║                                                                             ║
║                          ☼ Voltage Convertion ☼                             ║
║                                                                             ║
║   Voltage 2 (V2) = ? 1E39Overflow
?Redo from start
? 10 Volts                                  Voltage 1 (V1) = ?








)",
       16, 64, belowTheMenu},
      // The menu's right bar took a row of its own, so the conversion starts a row lower.
      {"menu reply up to column 79", "\r\r" + std::string(34, '0') + "2\r", R"(
║                                                                             ║
║                          ☼ Current Convertion ☼                             ║
║                                                                             ║
║   Current 2 (I2) = ?









)",
       15, 24, belowTheMenu + 1},
      // The first reply pushes the second label to the next row; the second reply fills
      // that row to column 80 and the right bar lands on the row after.
      {"long replies on the input row", "\r\r1\r000000000000010\r000000000001\r",
       R"(
║                                                                             ║
║                          ☼ Voltage Convertion ☼                             ║
║                                                                             ║
║   Voltage 2 (V2) = ? 000000000000010 Volts
                                            Voltage 1 (V1) = ? 000000000001Volts
                                                                              ║
║                                                                             ║
║                                                                             ║
║               The  Voltage Ratio  10 / 1 is Equal to  20  DB.               ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝
To Continue press <Enter>?


)",
       22, 28, belowTheMenu},
      // The result no longer fits after "is Equal to " and starts the next row.
      {"values in exponent form", "\r\r1\r1.234567E20\r7.6543E-5\r", R"(
║                                                                             ║
║                          ☼ Voltage Convertion ☼                             ║
║                                                                             ║
║   Voltage 2 (V2) = ? 1.234567E20 Volts    Voltage 1 (V1) = ? 7.6543E-5Volts ║
║                                                                             ║
║                                                                             ║
║               The  Voltage Ratio  1.234567E+20 / 7.6543E-05 is Equal to
 484.15  DB.                                                                  ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝
To Continue press <Enter>?



)",
       21, 28, belowTheMenu},
  };
  expectWaitingScreens(cases);
}

}  // namespace
}  // namespace gainwise::testing
