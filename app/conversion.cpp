#include "app/conversion.hpp"

#include "app/frame.hpp"
#include "app/variables.hpp"
#include "console/print.hpp"
#include "core/single.hpp"
#include "input/input_values.hpp"

namespace gainwise::app {

const ConversionKind voltageConversion{
    .heading = " Voltage Convertion ",
    .secondLabel = "Voltage 2 (V2) = ",
    .secondUnit = " Volts ",
    .firstLabel = "Voltage 1 (V1) = ",
    .firstUnit = "Volts",
    .multiplier = 20,
    .kindLabel = " Voltage",
    .extraBlankRow = ExtraBlankRow::beforeComputation,
    .places = {.ratio = FaultPlace{0x0310}, .logarithm = FaultPlace{0x393A}},
};

const ConversionKind currentConversion{
    .heading = " Current Convertion ",
    .secondLabel = "Current 2 (I2) = ",
    .secondUnit = " Amps",
    .firstLabel = "Current 1 (I1) = ",
    .firstUnit = " Amps",
    .multiplier = 20,
    .kindLabel = " Current",
    .extraBlankRow = ExtraBlankRow::none,
    .places = {.ratio = FaultPlace{0x5682}, .logarithm = FaultPlace{0x5592}},
};

const ConversionKind powerConversion{
    .heading = " Power Convertion ",
    .secondLabel = "Power 2 (W1) =  ",
    .secondUnit = " Watts",
    .firstLabel = "Power 1 (W1) = ",
    .firstUnit = " Watts",
    .multiplier = 10,
    .kindLabel = "Power",
    .extraBlankRow = ExtraBlankRow::afterComputation,
    .places = {.ratio = FaultPlace{0x0CD7}, .logarithm = FaultPlace{0x3588}},
};

namespace {

// Both replies on one framed row, each echoed right after its label's "? ".
void askValues(const ConversionKind& kind) {
  startTextRow(5);
  printString(kind.secondLabel);
  inputValues("", stayOnLine, secondValue);
  printString(kind.secondUnit);
  tabTo(45);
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
  // The logarithm of 10 is taken by the same routine every time, not kept as a constant.
  const Single tenLog = naturalLog(exactSingle(10));
  const Single quotient = divide(ratioLog, tenLog);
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
void printRatioPart(const ConversionKind& kind) {
  startTextRow(17);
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

}  // namespace

Single conversionDecibels(const ConversionKind& kind, Single second, Single first) {
  return roundToHundredths(computeDecibels(kind, second, first));
}

void runConversion(const ConversionKind& kind) {
  printBlankRow();
  printSunHeadingRow(28, kind.heading);
  printBlankRow();
  askValues(kind);
  if (kind.extraBlankRow == ExtraBlankRow::beforeComputation) printBlankRow();
  // The rounding cannot fault (the decibels stay below 800 in size), so it may come before
  // the power conversion's blank row: the screen shows the same.
  decibels = conversionDecibels(kind, secondValue, firstValue);
  if (kind.extraBlankRow == ExtraBlankRow::afterComputation) printBlankRow();
  printBlankRow();
  printRatioPart(kind);
  printEqualityPart();
  printBlankRow();
  printBottomBorder();
  inputValues("To Continue press <Enter>", 0, pauseReply);
}

}  // namespace gainwise::app
