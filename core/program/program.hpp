#pragma once
// Start-up, the default error handler and the end of the program. This is the frame of the
// whole run, so unlike the rest of core/ it sits above the console and the input.

#include "platform/platform.hpp"

namespace gainwise {

// The application's first step: default error handler, initScreen, break key watched.
void startProgram();

// Runs the application on the machine and handles its end: a fault that reaches the top is
// reported on the screen ("Division by zero at address 1F4A:xxxx"), then the line is ended, the
// tones silenced, the screen restored and the break key released. Returns the ending status:
// 0 after a normal end, 3 after a run-time error or the break key.
int runProgram(Platform& machine, void (*application)());

}  // namespace gainwise
