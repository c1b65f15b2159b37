#pragma once
// The decibel converter: title and notice screens, the menu loop, the three conversions and
// the closing block.

namespace gainwise {

// The whole run, from startProgram to endProgram. Pass it to runProgram.
void runConverter();

}  // namespace gainwise
