#pragma once
// The real machine on Windows: the console, or pipes and files when stdin or stdout is not one.

#include <optional>

#include "platform/platform.hpp"

namespace gainwise::windows {

// stdin, stdout and stderr as bytes, as on the other systems: lines end with LF alone, and a
// Ctrl-Z byte does not end the input.
void useBinaryStandardStreams();

// --help, --version and wrong arguments: the exit status to leave with at once, after printing
// what they print. No arguments: nullopt, run the program.
std::optional<int> handleCommandLine(int argc, char** argv);

// The whole process: takes over the console, runs the session on it and puts the console back
// on every way out (the end, a fault, the break, a closed window). Returns the exit status.
int runProcess(int (*session)(Platform& machine));

}  // namespace gainwise::windows
