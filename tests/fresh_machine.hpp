#pragma once
// A fresh in-memory machine installed as the one the program runs on, with a fresh screen and
// no tone left over from an earlier machine's clock. The one start of every test that drives
// the console or the input directly.

#include <string>

#include "console/text_screen.hpp"
#include "console/tones.hpp"
#include "platform/memory_machine.hpp"

namespace gainwise::testing {

struct FreshMachine {
  FreshMachine() {
    installPlatform(&machine);
    silenceTones();
    initScreen();
  }
  ~FreshMachine() { installPlatform(nullptr); }
  FreshMachine(const FreshMachine&) = delete;
  FreshMachine& operator=(const FreshMachine&) = delete;

  MemoryMachine machine;
};

// One row (from 1) of the screen as UTF-8, trailing blanks trimmed.
inline std::string screenRow(int row) {
  return rowPicture(textScreen().cells, row);
}

// The rows from first to last, one per line.
inline std::string screenRowRange(int first, int last) {
  std::string picture;
  for (int row = first; row <= last; ++row) {
    if (row > first) picture += '\n';
    picture += screenRow(row);
  }
  return picture;
}

}  // namespace gainwise::testing
