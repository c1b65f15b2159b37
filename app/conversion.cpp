#include "app/conversion.hpp"

#include "app/frame.hpp"
#include "app/variables.hpp"
#include "console/print.hpp"
#include "core/single.hpp"
#include "input/input_values.hpp"

namespace gainwise::app {

// Every Place::current() below marks a spot of its own in the program, so each step of each
// conversion reports its own place when it faults.
const ConversionKind voltageConversion{
    .heading = " Voltage Convertion ",
    .secondLabel = "Voltage 2 (V2) = ",
    .secondUnit = " Volts ",
    .firstLabel = "Voltage 1 (V1) = ",
    .firstUnit = "Volts",
    .multiplier = 20,
    .kindLabel = " Voltage",
    .extraBlankRow = ExtraBlankRow::beforeComputation,
    .places = {Place::current(), Place::current(), Place::current(), Place::current(),
               Place::current(), Place::current(), Place::current(), Place::current()},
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
    .places = {Place::current(), Place::current(), Place::current(), Place::current(),
               Place::current(), Place::current(), Place::current(), Place::current()},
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
    .places = {Place::current(), Place::current(), Place::current(), Place::current(),
               Place::current(), Place::current(), Place::current(), Place::current()},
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
void computeDecibels(const ConversionKind& kind) {
  const ComputationPlaces& at = kind.places;
  // 1. The ratio; a zero first value or an overflowing ratio faults here.
  const Single ratio = divide(secondValue, firstValue, at.ratio);
  // 2. Its logarithm; a ratio that is not positive faults here.
  const Single ratioLog = naturalLog(ratio, at.ratioLog);
  // 3. The logarithm of 10, taken by the same routine every time.
  const Single tenLog = naturalLog(exactSingle(10), at.tenLog);
  // 4. The base-10 logarithm, 5. times 20 or 10.
  const Single quotient = divide(ratioLog, tenLog, at.quotient);
  decibels = multiply(quotient, exactSingle(kind.multiplier), at.scaling);
}

// To hundredths, halfway cases upwards: x 100, + 0.5, floor, / 100.
void roundDecibels(const ComputationPlaces& at) {
  Single hundredths = multiply(decibels, exactSingle(100), at.hundredfold);
  hundredths = add(hundredths, exactSingle(0.5), at.halfUp);
  hundredths = floorInt(hundredths);
  hundredths = divide(hundredths, exactSingle(100), at.hundredths);
  decibels = hundredths;
}

// The result sentence is issued in two runs that meet on the same row.
void printRatioPart() {
  startTextRow(17);
  printString("The ");
  printString(kindLabel);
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

void runConversion(const ConversionKind& kind) {
  printBlankRow();
  printSunHeadingRow(28, kind.heading);
  printBlankRow();
  askValues(kind);
  if (kind.extraBlankRow == ExtraBlankRow::beforeComputation) printBlankRow();
  computeDecibels(kind);
  kindLabel = kind.kindLabel;
  if (kind.extraBlankRow == ExtraBlankRow::afterComputation) printBlankRow();
  roundDecibels(kind.places);
  printBlankRow();
  printRatioPart();
  printEqualityPart();
  printBlankRow();
  printBottomBorder(RightEnd::afterRun);
  inputValues("To Continue press <Enter>", 0, pauseReply);
}

}  // namespace gainwise::app
