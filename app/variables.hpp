#pragma once
// The converter's program-wide variables, alive from start to end. Nothing is saved anywhere.

#include <string>

#include "core/single.hpp"

namespace gainwise::app {

extern Single choice;           // the menu answer, compared with 2, 3 and 4 only
extern std::string pauseReply;  // the reply at each "To Continue" pause, never read
extern std::string finalReply;  // the reply at the last pause, never read
extern Single secondValue;      // the numerator of the ratio, asked first
extern Single firstValue;       // the denominator of the ratio, asked second
extern Single decibels;         // as computed, then as rounded to hundredths
extern std::string kindLabel;   // the quantity's name in the result row

// Every Single to 0, every string (the box glyphs included) to empty: the state at start.
void clearApplicationVariables();

}  // namespace gainwise::app
