#pragma once
// A fresh screen on the in-memory machine, and pictures of its rows.

#include <gtest/gtest.h>

#include <string>

#include "console/text_screen.hpp"
#include "console/tones.hpp"
#include "platform/memory_platform.hpp"

namespace gainwise {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installPlatform(&machine);
    silenceTones();  // no tone left over from an earlier machine's clock
    initScreen();
  }

  // The rows from first to last, one per line, trailing blanks trimmed.
  static std::string rows(int first, int last) {
    std::string picture;
    for (int row = first; row <= last; ++row) {
      if (row > first) picture += '\n';
      picture += rowPicture(textScreen().cells, row);
    }
    return picture;
  }

  // A row as its picture shows it: trailing blanks are not drawn.
  static std::string trimmed(std::string row) {
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
  }

  static void write(std::string_view text) {
    for (const char c : text) putChar(static_cast<std::uint8_t>(c));
  }

  // Fills a whole row with one character, leaving the cursor where it is.
  static void fillRow(int row, char c) {
    for (int column = 1; column <= screenWidth(); ++column) {
      textScreen().cells[static_cast<std::size_t>((row - 1) * screenWidth() + column - 1)].code =
          static_cast<std::uint8_t>(c);
    }
  }

  MemoryPlatform machine;
};

}  // namespace gainwise
