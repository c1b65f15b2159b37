#pragma once
// A fresh program on the in-memory machine, and a short way to script its keys.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/text_screen.hpp"
#include "console/tones.hpp"
#include "input/line_entry.hpp"
#include "platform/memory_platform.hpp"
#include "program/program.hpp"

namespace gainwise::testing {

// One step of a script: typed text, an extended key, or the break key.
struct Key {
  std::string_view text;
  std::uint8_t scanCode = 0;
  bool breakKey = false;
};

inline Key type(std::string_view text) {
  return {text};
}
inline Key press(std::uint8_t scanCode) {
  return {{}, scanCode};
}
inline Key breakKey() {
  return {{}, 0, true};
}

inline void play(MemoryPlatform& machine, std::initializer_list<Key> keys) {
  for (const Key& key : keys) {
    if (key.breakKey) {
      machine.pressBreak();
    } else if (key.scanCode != 0) {
      machine.pressExtended(key.scanCode);
    } else {
      machine.typeText(key.text);
    }
  }
}

inline std::vector<int> toneHertz(const MemoryPlatform& machine) {
  std::vector<int> hertz;
  for (const ToneRecord& tone : machine.tones()) hertz.push_back(tone.hertz);
  return hertz;
}

inline std::string screenRow(int row) {
  return rowPicture(textScreen().cells, row);
}

// A program just started on its own in-memory machine.
struct FreshProgram {
  FreshProgram() {
    installPlatform(&machine);
    startProgram();
    breakPending() = false;
    silenceTones();  // a tone of an earlier test's machine is not waited for
  }
  ~FreshProgram() { installPlatform(nullptr); }
  FreshProgram(const FreshProgram&) = delete;
  FreshProgram& operator=(const FreshProgram&) = delete;

  MemoryPlatform machine;
};

}  // namespace gainwise::testing
