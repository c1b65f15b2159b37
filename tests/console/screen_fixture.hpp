#pragma once
// The console's tests on a fresh machine, and ways to fill and read its rows.

#include <gtest/gtest.h>

#include <string>

#include "console/print.hpp"
#include "tests/fresh_machine.hpp"

namespace gainwise::testing {

class ScreenTest : public ::testing::Test {
 protected:
  // A row as its picture shows it: trailing blanks are not drawn.
  static std::string trimmed(std::string row) {
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
  }

  // Fills a whole row with one character, leaving the cursor where it is.
  static void fillRow(int row, char c) {
    for (int column = 1; column <= screenWidth(); ++column) {
      textScreen().cells[cellIndex(row, column, screenWidth())].code = static_cast<std::uint8_t>(c);
    }
  }

  FreshMachine fresh;
  MemoryMachine& machine = fresh.machine;
};

}  // namespace gainwise::testing
