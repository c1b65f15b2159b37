/*
 * Gives the shared option handling the console program's own help texts. The pieces go to
 * handleOptions in a fixed order, the introduction first and the text on breaking off just before
 * the options, and its optional result is passed back unchanged.
 */
#include "platform/command_line.hpp"
#include "platform/windows/windows_platform.hpp"

namespace gainwise::windows {

namespace {

constexpr std::string_view intro = "gainwise: a decibel calculator for the console.\n";

// Each line carries its own line end, and the empty one at the end parts this text from the piece
// after it.
constexpr std::string_view breakingOff =
    "Ctrl+C or Ctrl+Break breaks off at once.\n"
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
    "\n";

}  // namespace

std::optional<int> handleCommandLine(int argc, char** argv) {
  return handleOptions(argc, argv,
                       {intro, help::calls, help::calculator, breakingOff, help::options});
}

}  // namespace gainwise::windows
