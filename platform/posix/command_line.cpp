/*
 * Supplies the POSIX program's help text and hands the command line to the shared option handling.
 * Three pieces written here are interleaved with three from help::, and the optional status that
 * handleOptions returns goes back to the caller unchanged.
 */
#include "platform/command_line.hpp"
#include "platform/posix/posix_platform.hpp"

namespace gainwise::posix {

namespace {

constexpr std::string_view intro = "gainwise: a decibel calculator for the text terminal.\n";

// The numbers are typed into the text, so a change to the screen size or an exit status must be
// repeated here. The sample results follow from the decibel formulas: 20 * log10(10 / 1) = 20 for
// voltage, 10 * log10(2 / 1) = 3.0103, shown as 3.01, for power.
constexpr std::string_view breakingOff =
    "Ctrl-C breaks off at once.\n"
    "\n"
    "Keys while typing: Left, Right and End move; Backspace and Del delete; Ins switches\n"
    "between overwrite and insert; Esc erases the line, Ctrl-End the rest of it; Ctrl-Z\n"
    "suspends. It needs a terminal of at least 80 x 25; with stdin or stdout not a terminal\n"
    "it reads the keys from stdin and writes the screens as plain lines.\n"
    "\n"
    "In scripts the values are read as the calculator reads them (1.5E3, &H1F, blanks inside a\n"
    "number) and the result is printed as it shows it: 'gainwise voltage 10 1' prints 20 and\n"
    "'gainwise power 2 1' prints 3.01. On stdin, one pair a line with a comma between (2,1);\n"
    "it stops at the first line that fails.\n"
    "\n"
    "Exit status: 0 after a normal end, every result printed, or this text; 1 when stdin\n"
    "cannot be read or stdout cannot be written (a closed pipe too, in every form: quietly,\n"
    "never a signal); 2 for a wrong argument (an unknown option or word, one value or more\n"
    "than two), a value that is not a number or is out of range, or a line longer than 255\n"
    "characters; 3 for a run-time error (Division by zero, Illegal function call, Overflow)\n"
    "or the break (Ctrl-C, SIGINT, the end of the keys on stdin); 70 for a fault of the\n"
    "program itself, said on stderr. SIGTERM, SIGHUP and any other signal that ends a\n"
    "process end it by that signal, but SIGXFSZ: a file too large is a failed write.\n"
    "\n";

constexpr std::string_view environment =
    "\n"
    "Environment: NO_COLOR (non-empty: no colours), LC_ALL, LC_CTYPE, LANG (the glyphs).\n"
    "The manual: man gainwise (in the source tree: man ./docs/gainwise.1).\n";

}  // namespace

std::optional<int> handleCommandLine(int argc, char** argv) {
  // The order matters to the layout: breakingOff ends with a blank line to set off help::options,
  // and environment opens with a newline of its own to follow them.
  return handleOptions(
      argc, argv, {intro, help::calls, help::calculator, breakingOff, help::options, environment});
}

}  // namespace gainwise::posix
