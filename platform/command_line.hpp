#pragma once
// The options of the program on every machine: --help (-h) with the machine's own text,
// --version, and any other argument refused.

#include <optional>
#include <string>

namespace gainwise {

// The machines whose help differs: the terminal's (POSIX) and the console's (Windows), each with
// its own keys, break and needs.
enum class HelpMachine { terminal, console };

// The text --help prints on that machine, the usage line first.
std::string helpText(HelpMachine machine);

// The exit status to leave with at once, after printing what the options print; nullopt
// without arguments: run the program.
std::optional<int> handleCommandLine(int argc, char** argv, HelpMachine machine);

}  // namespace gainwise
