#pragma once
// The three decibel conversions: two values asked on one framed row, 20 or 10 times the
// base-10 logarithm of their ratio, rounded to hundredths and shown in one result sentence.

#include <array>
#include <string_view>

#include "core/errors.hpp"
#include "core/single.hpp"

namespace gainwise::app {

enum class ExtraBlankRow { none, beforeComputation, afterComputation };

// The two steps of a conversion that can fault, each with the second group its report prints.
// Every conversion has its own pair, so a report tells the conversion and the step apart; the
// other steps cannot fault on what these two let through.
struct ConversionFaultPlaces {
  FaultPlace ratio;      // the division: a zero first value, or a ratio beyond the range
  FaultPlace logarithm;  // the logarithm of a ratio that is not positive
};

// The fixed data of one conversion: how the menu and a script pick it, the texts of its rows,
// its multiplier and the places of its faults.
struct ConversionKind {
  int menuAnswer = 0;           // the number the menu shows it with
  std::string_view scriptName;  // the word that picks it on the command line
  std::string_view heading;     // between the two sun markers
  std::string_view secondLabel;
  std::string_view secondUnit;
  std::string_view firstLabel;
  std::string_view firstUnit;
  int multiplier = 20;
  std::string_view kindLabel;
  ExtraBlankRow extraBlankRow = ExtraBlankRow::none;
  ConversionFaultPlaces places;
};

// The three conversions, voltage first: the menu picks it for every answer that names no other
// (0, 5, 1.5 ...).
extern const std::array<ConversionKind, 3> conversionKinds;

// naturalLog of 10, the divisor of every conversion's logarithm.
extern const Single tenLogarithm;

// The decibels of second over first, rounded to hundredths, step by step as the result row
// shows them. Faults as the conversion does (divisionByZero, illegalFunctionCall,
// overflowError).
Single conversionDecibels(const ConversionKind& kind, Single second, Single first);

// Draws from the row below the menu's separator down to the result pause and returns after
// Enter there, with the cursor at the start of the row below the pause.
void runConversion(const ConversionKind& kind);

}  // namespace gainwise::app
