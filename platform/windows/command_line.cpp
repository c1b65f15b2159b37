#include "platform/command_line.hpp"
#include "platform/windows/windows_platform.hpp"

namespace gainwise::windows {

namespace {

constexpr std::string_view help =
    "gainwise: a decibel calculator for the console.\n"
    "\n"
    "  gainwise                           the calculator, full-screen\n"
    "  gainwise voltage|current|power V2 V1\n"
    "                                     print the decibels of V2 over V1\n"
    "  gainwise voltage|current|power     the same for each line V2,V1 of stdin\n"
    "\n"
    "The calculator shows its title and a notice (Enter goes on), then a menu: 1 Voltage,\n"
    "2 Current, 3 Power, 4 End Program. Type 1, 2 or 3 and Enter, then the second value (V2),\n"
    "Enter, and the first value (V1), Enter: it shows 20 x log10(V2/V1) decibels for voltage\n"
    "and current, 10 x log10(P2/P1) for power, rounded to hundredths. To quit, answer 4,\n"
    "Enter, and Enter once more at the farewell; Ctrl+C or Ctrl+Break breaks off at once.\n"
    "\n"
    "Keys while typing: Left, Right and End move; Backspace and Del delete; Ins switches\n"
    "between overwrite and insert; Esc erases the line, Ctrl+End the rest of it. It needs a\n"
    "console window of at least 80 x 25.\n"
    "\n"
    "Exit status: 0 after a normal end, every result printed, or this text; 1 when stdin\n"
    "cannot be read or stdout cannot be written (a closed pipe too); 2 for a wrong argument\n"
    "(an unknown option or word, one value or more than two), a value that is not a number\n"
    "or is out of range, or a line longer than 255 characters; 3 for a run-time error\n"
    "(Division by zero, Illegal function call, Overflow) or the break (Ctrl+C, Ctrl+Break,\n"
    "the end of the keys on stdin); 70 for a fault of the program itself, said on stderr.\n"
    "\n"
    "  -h, --help  print this text and exit\n"
    "  --version   print the version and exit\n";

}  // namespace

std::optional<int> handleCommandLine(int argc, char** argv) {
  return handleOptions(argc, argv, help);
}

}  // namespace gainwise::windows
