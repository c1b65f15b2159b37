#pragma once
// The options of the program on every machine: --help (-h) with the machine's own text,
// --version, and any other argument refused.

#include <optional>
#include <string_view>

namespace gainwise {

// The exit status to leave with at once, after printing what the options print; nullopt
// without arguments: run the program.
std::optional<int> handleOptions(int argc, char** argv, std::string_view help);

}  // namespace gainwise
