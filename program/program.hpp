#pragma once
// The frame of one run of the program: start-up, the default error handler with its fatal
// report, and the end. It sits above the console, whose operations it calls, and the input,
// whose break ends the run here, and below the application, which it runs without knowing it.

#include "platform/platform.hpp"

namespace gainwise {

// Start-up: the default error handler current, initScreen, nothing sounding, the break key
// watched. runProgram does it before the application's first step; a test or fuzzer that drives
// a lower layer without an application starts the program with it.
void startProgram();

// The program from start to end on the machine: installs the machine for the run, starts the
// program, runs the application and handles its end. A fault that reaches the top is reported
// on the screen, its message and its place " at address "; then the line is ended, the tones
// silenced, the screen restored and the break key released. Returns the ending status:
// normalStatus, or failedStatus after a run-time error or the break key.
int runProgram(Platform& machine, void (*application)());

}  // namespace gainwise
