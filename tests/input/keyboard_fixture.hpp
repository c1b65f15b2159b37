#pragma once
// A program started on a fresh in-memory machine, and a short way to script its keys.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "program/program.hpp"
#include "tests/fresh_machine.hpp"

namespace gainwise::testing {

// One step of a script: typed text, an extended key, or the break key.
struct Key {
  std::string_view text;
  std::uint8_t scanCode = scan::none;
  bool breakKey = false;
};

inline Key type(std::string_view text) {
  return {text};
}
inline Key press(std::uint8_t scanCode) {
  return {{}, scanCode};
}
inline Key breakKey() {
  return {{}, scan::none, true};
}

inline void play(MemoryMachine& machine, std::initializer_list<Key> keys) {
  for (const Key& key : keys) {
    if (key.breakKey) {
      machine.pressBreak();
    } else if (key.scanCode != scan::none) {
      machine.pressExtended(key.scanCode);
    } else {
      machine.typeText(key.text);
    }
  }
}

inline std::vector<int> toneHertz(const MemoryMachine& machine) {
  std::vector<int> hertz;
  for (const ToneRecord& tone : machine.tones()) hertz.push_back(tone.hertz);
  return hertz;
}

// A program just started on its own fresh machine.
struct FreshProgram : FreshMachine {
  FreshProgram() { startProgram(); }
};

}  // namespace gainwise::testing
