#include "input/keyboard.hpp"

#include <array>
#include <optional>

#include "console/tones.hpp"
#include "platform/pc_keys.hpp"
#include "platform/platform.hpp"

namespace gainwise {

namespace {

// An extended key that line entry acts on, and the code it becomes.
struct EditKey {
  std::uint8_t scanCode;
  int code;
};

constexpr std::array<EditKey, 14> editKeys{{
    {scan::left, editCode::left},
    {scan::right, editCode::right},
    {scan::enter, editCode::ctrlEnter},  // Enter reported without a character
    {scan::ctrlRight, editCode::ctrlRight},
    {scan::ctrlLeft, editCode::ctrlLeft},
    {scan::ctrlPageDown, editCode::ctrlPageDown},
    {scan::insert, editCode::insert},
    {scan::del, editCode::del},
    {scan::end, editCode::end},
    {scan::ctrlEnd, editCode::ctrlEnd},
    {scan::home, editCode::home},
    {scan::ctrlHome, editCode::ctrlHome},
    {scan::up, editCode::up},
    {scan::down, editCode::down},
}};

std::optional<int> codeOfExtendedKey(std::uint8_t scanCode) {
  for (const EditKey& key : editKeys) {
    if (key.scanCode == scanCode) return key.code;
  }
  return std::nullopt;
}

// The next key, or nullopt for a break press. The pending break is the machine's latch: it
// holds a press made at any moment, also while the program was printing, until asked here.
std::optional<KeyPress> nextKeyOrBreak(Platform& machine) {
  for (;;) {
    const bool keyWaiting = machine.keyWaiting();  // the break may come first
    // A break wins over a key typed after it; the key stays for the next read.
    if (machine.takeBreak()) return std::nullopt;
    if (keyWaiting) return machine.takeKey();
    machine.waitForKey();
  }
}

// One key as a code, or nothing for an extended key without a meaning.
std::optional<int> waitForCode() {
  // The cursor shows, and the machine shows the screen, only while we wait.
  showCursor();
  Platform& machine = platform();
  machine.showScreen(screenView());
  const std::optional<KeyPress> key = nextKeyOrBreak(machine);
  hideCursor();
  if (!key) return editCode::breakKey;
  if (key->charCode != 0) return key->charCode;
  return codeOfExtendedKey(key->scanCode);
}

}  // namespace

int readKey() {
  for (;;) {
    if (const std::optional<int> code = waitForCode()) return *code;
    errorBeep();
  }
}

void errorBeep() {
  playTone(1000, 32);
  playTone(500, 32);
}

}  // namespace gainwise
