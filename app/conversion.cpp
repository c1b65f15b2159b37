#include "app/conversion.hpp"

#include "app/frame.hpp"
#include "app/variables.hpp"
#include "console/print.hpp"
#include "core/single.hpp"
#include "input/input_values.hpp"

namespace gainwise::app {

const std::array<ConversionKind, 3> conversionKinds{{
    {
        .menuAnswer = 1,
        .scriptName = "voltage",
        .heading = " Voltage Convertion ",
        .secondLabel = "Voltage 2 (V2) = ",
        .secondUnit = " Volts ",
        .firstLabel = "Voltage 1 (V1) = ",
        .firstUnit = "Volts",
        .multiplier = 20,
        .kindLabel = " Voltage",
        .extraBlankRow = ExtraBlankRow::beforeComputation,
        .places = {.ratio = FaultPlace{0x0310}, .logarithm = FaultPlace{0x393A}},
    },
    {
        .menuAnswer = 2,
        .scriptName = "current",
        .heading = " Current Convertion ",
        .secondLabel = "Current 2 (I2) = ",
        .secondUnit = " Amps",
        .firstLabel = "Current 1 (I1) = ",
        .firstUnit = " Amps",
        .multiplier = 20,
        .kindLabel = " Current",
        .extraBlankRow = ExtraBlankRow::none,
        .places = {.ratio = FaultPlace{0x5682}, .logarithm = FaultPlace{0x5592}},
    },
    {
        .menuAnswer = 3,
        .scriptName = "power",
        .heading = " Power Convertion ",
        .secondLabel = "Power 2 (W1) =  ",
        .secondUnit = " Watts",
        .firstLabel = "Power 1 (W1) = ",
        .firstUnit = " Watts",
        .multiplier = 10,
        .kindLabel = "Power",
        .extraBlankRow = ExtraBlankRow::afterComputation,
        .places = {.ratio = FaultPlace{0x0CD7}, .logarithm = FaultPlace{0x3588}},
    },
}};

// What the ratio's own routine gives for 10 (a pure function of its argument: the same bits at
// every conversion), written out so that no code runs for it at every start, whatever the
// program is asked to do; the tests hold it to the routine's result.
const Single tenLogarithm{0x1.26bb1cp+1f};

namespace {

// The forms of the conversion's rows; their texts come from the kind, their numbers from the
// replies and the computation.
enum class Form {
  blank,
  heading,       // sun marker, the kind's heading, sun marker at the column
  values,        // both values asked on one row: the second's label at the column, the
                 // first's at the second column
  blankBefore,   // the kind's extra blank row, where it comes before the computation
  computation,   // no row of its own: the decibels computed between the rows around it
  blankAfter,    // the kind's extra blank row, where it comes after the computation
  result,        // the result sentence at the column
  bottomBorder,  // the frame's lower edge
  pause,         // the prompt in column 1, the line ended after Enter
};

struct ConversionRow {
  Form form = Form::blank;
  int column = 2;
  int secondColumn = 2;
};

// From the row below the menu's separator down to the result pause, on the rows where the
// voltage and power conversions draw them; the current conversion, without an extra blank row,
// draws the rows from the blank one before the result one row higher.
constexpr ConversionRow conversionRows[] = {
    {Form::blank},          // 11
    {Form::heading, 28},    // 12
    {Form::blank},          // 13
    {Form::values, 5, 45},  // 14
    {Form::blankBefore},    // 15 (voltage)
    {Form::computation},    // (no row)
    {Form::blankAfter},     // 15 (power)
    {Form::blank},          // 16
    {Form::result, 17},     // 17
    {Form::blank},          // 18
    {Form::bottomBorder},   // 19
    {Form::pause},          // 20
};

constexpr std::string_view resultPrompt = "To Continue press <Enter>";

// Both replies on one framed row, each echoed right after its label's "? ".
void askValues(const ConversionKind& kind, const ConversionRow& row) {
  startTextRow(row.column);
  printString(kind.secondLabel);
  inputValues("", stayOnLine, secondValue);
  printString(kind.secondUnit);
  tabTo(row.secondColumn);
  printString(kind.firstLabel);
  inputValues("", stayOnLine, firstValue);
  printString(kind.firstUnit);
  closeTextRow();
}

// Each step is one Single operation, rounded before the next; the checks are the arithmetic's.
// Only the ratio and its logarithm can fault: the logarithm of a positive Single lies within
// +-89, so the steps after them stay far inside the range.
Single computeDecibels(const ConversionKind& kind, Single second, Single first) {
  const Single ratio = divide(second, first, kind.places.ratio);
  const Single ratioLog = naturalLog(ratio, kind.places.logarithm);
  const Single quotient = divide(ratioLog, tenLogarithm);
  return multiply(quotient, exactSingle(kind.multiplier));
}

// To hundredths, halfway cases upwards: x 100, + 0.5, floor, / 100.
Single roundToHundredths(Single value) {
  Single hundredths = multiply(value, exactSingle(100));
  hundredths = add(hundredths, exactSingle(0.5));
  hundredths = floorInt(hundredths);
  return divide(hundredths, exactSingle(100));
}

// The result sentence is issued in two runs that meet on the same row.
void printRatioPart(const ConversionKind& kind, int column) {
  startTextRow(column);
  printString("The ");
  printString(kind.kindLabel);
  printString(" Ratio ");
  printNumber(secondValue);
  printString("/");
  printNumber(firstValue);
}

void printEqualityPart() {
  printString("is Equal to ");
  printNumber(decibels);
  printString(" DB.");
  closeTextRow();
}

void drawRow(const ConversionKind& kind, const ConversionRow& row) {
  switch (row.form) {
    case Form::blank:
      return printBlankRow();
    case Form::heading:
      return printSunHeadingRow(row.column, kind.heading);
    case Form::values:
      return askValues(kind, row);
    case Form::blankBefore:
      if (kind.extraBlankRow == ExtraBlankRow::beforeComputation) printBlankRow();
      return;
    case Form::computation:
      // The rounding cannot fault (the decibels stay below 800 in size), so it may come before
      // the power conversion's blank row: the screen shows the same.
      decibels = conversionDecibels(kind, secondValue, firstValue);
      return;
    case Form::blankAfter:
      if (kind.extraBlankRow == ExtraBlankRow::afterComputation) printBlankRow();
      return;
    case Form::result:
      printRatioPart(kind, row.column);
      return printEqualityPart();
    case Form::bottomBorder:
      return printBottomBorder();
    case Form::pause:
      return inputValues(resultPrompt, 0, pauseReply);
  }
}

}  // namespace

Single conversionDecibels(const ConversionKind& kind, Single second, Single first) {
  return roundToHundredths(computeDecibels(kind, second, first));
}

void runConversion(const ConversionKind& kind) {
  for (const ConversionRow& row : conversionRows) drawRow(kind, row);
}

}  // namespace gainwise::app
