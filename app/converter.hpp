#pragma once
// The decibel converter: title and notice screens, the menu loop, the three conversions and
// the closing block.

namespace gainwise {

// The converter's whole dialogue with the user, from the first screen to the end after the last
// pause. The application that runProgram runs, after its start-up.
void runConverterDialogue();

}  // namespace gainwise
