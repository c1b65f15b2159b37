#include <array>
#include <optional>

#include "console/text_screen.hpp"
#include "console/tones.hpp"
#include "input/line_entry.hpp"
#include "platform/platform.hpp"

namespace gainwise {

namespace {

constexpr int breakCode = 3;

struct ExtendedKey {
  std::uint8_t scanCode;
  int code;
};

// Extended keys that mean something to line entry, as the control codes it acts on.
constexpr std::array<ExtendedKey, 14> extendedKeys{{
    {0x4B, 29},   // Left
    {0x4D, 28},   // Right
    {0x1C, 10},   // Enter reported without a character
    {0x74, 6},    // Ctrl-Right
    {0x73, 2},    // Ctrl-Left
    {0x76, 1},    // Ctrl-PgDn
    {0x52, 18},   // Ins
    {0x53, 127},  // Del
    {0x4F, 14},   // End
    {0x75, 5},    // Ctrl-End
    {0x47, 11},   // Home
    {0x77, 12},   // Ctrl-Home
    {0x48, 30},   // Up
    {0x50, 31},   // Down
}};

std::optional<int> translateExtendedKey(std::uint8_t scanCode) {
  for (const ExtendedKey& key : extendedKeys) {
    if (key.scanCode == scanCode) return key.code;
  }
  return std::nullopt;
}

// One key as a code, or nothing for an extended key without a meaning.
std::optional<int> waitForCode() {
  // 1. The cursor shows, and the machine shows the screen, only while we wait.
  showCursor();
  Platform& machine = platform();
  machine.showScreen(screenView());
  // 2. Wait for a key or the break; asking whether a key waits may itself deliver a break.
  while (!breakPending() && !machine.keyWaiting()) machine.waitForKey();
  // 3. A break wins over a key typed after it; the key stays for the next read.
  std::optional<KeyPress> key;
  if (breakPending()) {
    breakPending() = false;
  } else {
    key = machine.takeKey();
  }
  hideCursor();
  if (!key) return breakCode;
  if (key->charCode != 0) return key->charCode;
  return translateExtendedKey(key->scanCode);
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

bool& breakPending() {
  static bool pending = false;
  return pending;
}

void noticeBreak() {
  silenceTones();
  breakPending() = true;
}

}  // namespace gainwise
