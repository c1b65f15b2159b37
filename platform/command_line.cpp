/*
 * Answers a command line that asks for help or the version or holds something unexpected, and
 * otherwise lets the program run. The help is joined from text pieces, some shared and some chosen
 * by machine, whose line breaks fit one joining order. Output the user asked for goes to stdout
 * and its flush decides the exit status; a refusal goes to stderr and has a fixed status.
 */
#include "platform/command_line.hpp"

#include <cstdio>

#include "platform/echoed_text.hpp"
#include "platform/exit_status.hpp"

#ifndef GAINWISE_VERSION
// A build that defines this must give a quoted string, since it is joined to the literals around
// it when the version is printed.
#define GAINWISE_VERSION "unknown"
#endif

namespace gainwise {

namespace {

// Serves twice: as the head of the help and alone after a refused argument, so it has to make
// sense without the text that follows it in the help.
constexpr std::string_view usage =
    "Usage: gainwise [voltage|current|power [V2 V1] | -h | --help | --version]\n";

// The help's parts, each written once: those of both machines, and for each machine what
// differs (its name, its keys, its break, the signals of its system, its environment).
namespace help {

// How the program is called, between blank lines.
constexpr std::string_view calls =
    "\n"
    "  gainwise                           the calculator, full-screen\n"
    "  gainwise voltage|current|power V2 V1\n"
    "                                     print the decibels of V2 over V1\n"
    "  gainwise voltage|current|power     the same for each line V2,V1 of stdin\n"
    "\n";
// The screens from the title to the farewell, up to the machine's keys that break off.
constexpr std::string_view calculator =
    "The calculator shows its title and a notice (Enter goes on), then a menu: 1 Voltage,\n"
    "2 Current, 3 Power, 4 End Program. Type 1, 2 or 3 and Enter, then the second value (V2),\n"
    "Enter, and the first value (V1), Enter: it shows 20 x log10(V2/V1) decibels for voltage\n"
    "and current, 10 x log10(P2/P1) for power, rounded to hundredths. To quit, answer 4,\n"
    "Enter, and Enter once more at the farewell; ";
constexpr std::string_view scripts =
    "In scripts the values are read as the calculator reads them (1.5E3, &H1F, blanks inside a\n"
    "number) and the result is printed as it shows it: 'gainwise voltage 10 1' prints 20 and\n"
    "'gainwise power 2 1' prints 3.01. On stdin, one pair a line with a comma between (2,1);\n"
    "it stops at the first line that fails.\n"
    "\n";
// Ends without a blank line because it closes the console's help; the terminal's environment part
// brings its own blank line.
constexpr std::string_view options =
    "  -h, --help  print this text and exit\n"
    "  --version   print the version and exit\n";

constexpr std::string_view terminalIntro =
    "gainwise: a decibel calculator for the text terminal.\n";
// Begins in mid-line: it finishes the sentence that the calculator part leaves open after
// "farewell; ". The console's keys do the same.
constexpr std::string_view terminalKeys =
    "Ctrl-C breaks off at once.\n"
    "\n"
    "Keys while typing: Left, Right and End move; Backspace and Del delete; Ins switches\n"
    "between overwrite and insert; Esc erases the line, Ctrl-End the rest of it; Ctrl-Z\n"
    "suspends. It needs a terminal of at least 80 x 25; with stdin or stdout not a terminal\n"
    "it reads the keys from stdin and writes the screens as plain lines.\n"
    "\n";
constexpr std::string_view terminalStatus =
    "Exit status: 0 after a normal end, every result printed, or this text; 1 when stdin\n"
    "cannot be read or stdout cannot be written (a closed pipe too, in every form: quietly,\n"
    "never a signal); 2 for a wrong argument (an unknown option or word, one value or more\n"
    "than two), a value that is not a number or is out of range, or a line longer than 255\n"
    "characters; 3 for a run-time error (Division by zero, Illegal function call, Overflow)\n"
    "or the break (Ctrl-C, SIGINT, the end of the keys on stdin); 70 for a fault of the\n"
    "program itself, said on stderr. SIGTERM, SIGHUP and any other signal that ends a\n"
    "process end it by that signal, but SIGXFSZ: a file too large is a failed write.\n"
    "\n";
constexpr std::string_view terminalEnvironment =
    "\n"
    "Environment: NO_COLOR (non-empty: no colours), LC_ALL, LC_CTYPE, LANG (the glyphs).\n"
    "The manual: man gainwise (in the source tree: man ./docs/gainwise.1).\n";

constexpr std::string_view consoleIntro = "gainwise: a decibel calculator for the console.\n";
constexpr std::string_view consoleKeys =
    "Ctrl+C or Ctrl+Break breaks off at once.\n"
    "\n"
    "Keys while typing: Left, Right and End move; Backspace and Del delete; Ins switches\n"
    "between overwrite and insert; Esc erases the line, Ctrl+End the rest of it. It needs a\n"
    "console window of at least 80 x 25; with stdin not a console it reads the keys from\n"
    "stdin, and with stdout not a console it writes the screens as plain lines there.\n"
    "\n";
constexpr std::string_view consoleStatus =
    "Exit status: 0 after a normal end, every result printed, or this text; 1 when stdin\n"
    "cannot be read or stdout cannot be written (a closed pipe too); 2 for a wrong argument\n"
    "(an unknown option or word, one value or more than two), a value that is not a number\n"
    "or is out of range, or a line longer than 255 characters; 3 for a run-time error\n"
    "(Division by zero, Illegal function call, Overflow) or the break (Ctrl+C, Ctrl+Break,\n"
    "the end of the keys on stdin); 70 for a fault of the program itself, said on stderr.\n"
    "\n";

// What a machine's help says of its own, in the order it comes.
struct OwnParts {
  // The views point at string literals, so copying them is cheap and they stay valid for the whole
  // run. All four have one type: the compiler will not notice two swapped in the lists below.
  std::string_view intro, keys, status, environment;
};
constexpr OwnParts terminal{terminalIntro, terminalKeys, terminalStatus, terminalEnvironment};
// The empty last part adds nothing when the help is joined.
constexpr OwnParts console{consoleIntro, consoleKeys, consoleStatus, {}};

}  // namespace help

bool isHelp(std::string_view argument) {
  return argument == "-h" || argument == "--help";
}

bool isOption(std::string_view argument) {
  return isHelp(argument) || argument == "--version";
}

// The result of the write is not looked at here; for stdout, flushed finds a failure afterwards
// through the stream's error flag.
void print(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// The status of a normal end when everything was written, of a failed stream otherwise (a
// closed pipe, a full disk).
int flushed(std::FILE* stream) {
  // Both tests are needed: a short text may sit in the buffer until fflush, which then reports the
  // failure, while an earlier failed write may leave nothing to flush and shows in ferror alone.
  return std::fflush(stream) == 0 && std::ferror(stream) == 0 ? normalStatus : streamFailedStatus;
}

}  // namespace

std::string helpText(HelpMachine machine) {
  const help::OwnParts& own = machine == HelpMachine::terminal ? help::terminal : help::console;
  std::string text;
  // The order matters: own.keys must come straight after help::calculator, whose last line it
  // completes, and own.environment must come last.
  for (const std::string_view part : {usage, own.intro, help::calls, help::calculator, own.keys,
                                      help::scripts, own.status, help::options, own.environment}) {
    text += part;
  }
  return text;
}

std::optional<int> handleCommandLine(int argc, char** argv, HelpMachine machine) {
  // A count of 0 is possible too, so this test also guards the read of argv[1] below.
  if (argc <= 1) return std::nullopt;
  const std::string_view argument = argv[1];
  // An option counts when it is the sole argument; "--help extra" falls through to the refusal.
  if (argc == 2 && isHelp(argument)) {
    print(stdout, helpText(machine));
    return flushed(stdout);
  }
  if (argc == 2 && argument == "--version") {
    print(stdout, "gainwise " GAINWISE_VERSION "\n");
    return flushed(stdout);
  }
  // The first argument that is not an option, or the second of two options.
  std::string_view wrong = argv[argc > 2 ? 2 : 1];
  // With "--help extra" the second argument is named, with "extra --help" the first, and with
  // "--help --version" the second. A lone argument that gets here is no option, so it is named
  // itself.
  if (!isOption(argument)) wrong = argument;
  print(stderr, "gainwise: unexpected argument ");
  // Escaped, because the argument may hold bytes that would act on the terminal.
  print(stderr, echoed(wrong));
  print(stderr, "\n");
  print(stderr, usage);
  // Returned whether or not the message could be written to stderr.
  return refusedStatus;
}

}  // namespace gainwise
