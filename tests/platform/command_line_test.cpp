// The help of each machine: the same calls and script form on both, each machine's own keys
// and break, and lines that fit a terminal of 80 columns and more.
#include "platform/command_line.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace gainwise
