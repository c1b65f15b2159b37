// The help of each machine: the same calls and script form on both, each machine's own keys
// and break, and lines that fit a terminal of 80 columns and more.
#include "platform/command_line.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <sstream>
#include <string>
#include <vector>

#include "platform/exit_status.hpp"

namespace gainwise {
namespace {

TEST(CommandLine, EachMachineHelpSaysTheScriptFormAndOnlyItsOwnKeys) {
  struct Row {
    HelpMachine machine;
    std::vector<std::string> says;
    std::vector<std::string> saysNot;
  };
  // The script form reads stdin on both machines: its pairs and where it stops.
  const std::vector<std::string> scriptForm = {
      "Usage: gainwise", "the same for each line V2,V1 of stdin",
      "On stdin, one pair a line with a comma between (2,1);\nit stops at the first line that "
      "fails.",
      "writes the screens as plain lines", "-h, --help"};
  const std::vector<Row> rows = {
      {HelpMachine::terminal,
       {"text terminal", "Ctrl-C breaks off", "Ctrl-Z\nsuspends", "SIGTERM", "NO_COLOR"},
       {"Ctrl+", "console"}},
      {HelpMachine::console,
       {"for the console", "Ctrl+C or Ctrl+Break", "Ctrl+End", "not a console"},
       {"Ctrl-", "SIG", "NO_COLOR", "terminal"}},
  };
  for (const Row& row : rows) {
    const std::string text = helpText(row.machine);
    for (const std::string& part : scriptForm)
      EXPECT_NE(text.find(part), std::string::npos) << part;
    for (const std::string& part : row.says) EXPECT_NE(text.find(part), std::string::npos) << part;
    for (const std::string& part : row.saysNot) {
      EXPECT_EQ(text.find(part), std::string::npos) << part;
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 90U) << line;
  }
}

// A terminal's stdout is written line by line: a write that failed leaves nothing for the last
// flush, and the status still tells the failure.
TEST(CommandLine, HelpAndVersionIntoAFailingLineByLineStreamEndWithItsStatus) {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full == nullptr) GTEST_SKIP() << "no device that is always full";
  std::fclose(full);
  for (const char* option : {"--help", "--version"}) {
    const auto run = [option] {
      if (std::freopen("/dev/full", "w", stdout) == nullptr) std::_Exit(99);
      std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
      char program[] = "gainwise";
      std::string argument = option;
      char* argv[] = {program, argument.data(), nullptr};
      std::_Exit(handleCommandLine(2, argv, HelpMachine::terminal).value_or(98));
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(streamFailedStatus), "") << option;
  }
}

}  // namespace
}  // namespace gainwise
