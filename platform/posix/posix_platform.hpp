#pragma once
// The real machine: a POSIX terminal (raw mode, rendering, key decoding, signals, tones), or
// plain pipes when stdin or stdout is not a terminal.

#include <optional>

#include "platform/platform.hpp"

namespace gainwise::posix {

// A write to a pipe whose reader has gone, or past the limit on the size of a file, fails as
// any failed write does, in every form of the program (the status of a lost output, 1),
// instead of killing the process.
void failWritesInsteadOfSignals();

// --help, --version and wrong arguments: the exit status to leave with at once, after printing
// what they print. No arguments: nullopt, run the program.
std::optional<int> handleCommandLine(int argc, char** argv);

// The whole process: takes over the terminal (or the pipes), runs the session on it and hands
// everything back on every path out. Returns the process exit status.
int runProcess(int (*session)(Platform& machine));

}  // namespace gainwise::posix
