#pragma once
// The options of the program on every machine: --help (-h) with the machine's own text,
// --version, and any other argument refused.

#include <initializer_list>
#include <optional>
#include <string_view>

namespace gainwise {

// The parts of the help that read the same on every machine; each machine puts its own between
// and around them.
namespace help {
// How the program is called, between blank lines.
inline constexpr std::string_view calls =
    "\n"
    "  gainwise                           the calculator, full-screen\n"
    "  gainwise voltage|current|power V2 V1\n"
    "                                     print the decibels of V2 over V1\n"
    "  gainwise voltage|current|power     the same for each line V2,V1 of stdin\n"
    "\n";
// The screens from the title to the farewell, up to the machine's keys that break off.
inline constexpr std::string_view calculator =
    "The calculator shows its title and a notice (Enter goes on), then a menu: 1 Voltage,\n"
    "2 Current, 3 Power, 4 End Program. Type 1, 2 or 3 and Enter, then the second value (V2),\n"
    "Enter, and the first value (V1), Enter: it shows 20 x log10(V2/V1) decibels for voltage\n"
    "and current, 10 x log10(P2/P1) for power, rounded to hundredths. To quit, answer 4,\n"
    "Enter, and Enter once more at the farewell; ";
inline constexpr std::string_view options =
    "  -h, --help  print this text and exit\n"
    "  --version   print the version and exit\n";
}  // namespace help

// The exit status to leave with at once, after printing what the options print (the help is
// the machine's parts in order); nullopt without arguments: run the program.
std::optional<int> handleOptions(int argc, char** argv,
                                 std::initializer_list<std::string_view> help);

}  // namespace gainwise
