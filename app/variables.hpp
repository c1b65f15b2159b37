#pragma once
// The converter's program-wide variables, alive from start to end. Nothing is saved anywhere.

#include <string>

#include "core/single.hpp"

namespace gainwise::app {

extern Single choice;       // the menu answer, compared with 2, 3 and 4 only
extern Single secondValue;  // the numerator of the ratio, asked first
extern Single firstValue;   // the denominator of the ratio, asked second
extern Single decibels;     // as computed, then as rounded to hundredths
// The replies at the pauses, stored and never read. A pause still needs a string to take its
// reply: the target is what the reply is checked against, so a reply with a comma in it (two
// fields for one target) is asked again.
extern std::string pauseReply;  // at each "To Continue" pause
extern std::string finalReply;  // at the last pause

// Every Single to 0 and every string to empty: each run starts from the same state, also where
// one process runs the program many times (the tests, the fuzzer).
void clearApplicationVariables();

}  // namespace gainwise::app
