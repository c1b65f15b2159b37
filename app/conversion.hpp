#pragma once
// The three decibel conversions: two values asked on one framed row, 20 or 10 times the
// base-10 logarithm of their ratio, rounded to hundredths and shown in one result sentence.

#include <string_view>

#include "core/errors.hpp"

namespace gainwise::app {

enum class ExtraBlankRow { none, beforeComputation, afterComputation };

// Where each faulting step of a conversion stands in the program. Every conversion has its own,
// so a fault report tells the conversion and the step apart.
struct ComputationPlaces {
  Place ratio;
  Place ratioLog;
  Place tenLog;
  Place quotient;
  Place scaling;
  Place hundredfold;
  Place halfUp;
  Place hundredths;
};

// The fixed data of one conversion.
struct ConversionKind {
  std::string_view heading;  // between the two sun markers
  std::string_view secondLabel;
  std::string_view secondUnit;
  std::string_view firstLabel;
  std::string_view firstUnit;
  int multiplier = 20;
  std::string_view kindLabel;
  ExtraBlankRow extraBlankRow = ExtraBlankRow::none;
  ComputationPlaces places;
};

extern const ConversionKind voltageConversion;
extern const ConversionKind currentConversion;
extern const ConversionKind powerConversion;

// Draws from the row below the menu's separator down to the result pause and returns after
// Enter there, with the cursor at the start of the row below the pause.
void runConversion(const ConversionKind& kind);

}  // namespace gainwise::app
