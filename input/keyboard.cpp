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

struct BeepTone {
  int hertz;
  Duration length;
};
constexpr std::array<BeepTone, 2> errorBeepTones{{{1000, toneLength(32)}, {500, toneLength(32)}}};
constexpr std::array<Duration, 2> errorBeepLengths{errorBeepTones[0].length,
                                                   errorBeepTones[1].length};

std::optional<int> codeOfExtendedKey(std::uint8_t scanCode) {
  for (const EditKey& key : editKeys) {
    if (key.scanCode == scanCode) return key.code;
  }
  return std::nullopt;
}

// One key as a code, or nothing for an extended key without a meaning.
std::optional<int> waitForCode() {
  // The cursor shows, and the machine shows the screen, only while we wait.
  showCursor();
  Platform& machine = platform();
  machine.showScreen(screenView());
  const KeyOrBreak next = machine.nextKey();
  hideCursor();
  if (next.isBreak()) return editCode::breakKey;
  if (next.key->charCode != 0) return next.key->charCode;
  return codeOfExtendedKey(next.key->scanCode);
}

}  // namespace

int readKey() {
  for (;;) {
    if (const std::optional<int> code = waitForCode()) return *code;
    errorBeep();
  }
}

void errorBeep() {
  for (const BeepTone& tone : errorBeepTones) playTone(tone.hertz, tone.length);
}

void refuseTypedCharacters() {
  takeRefusedCharacters(errorBeepLengths);
}

}  // namespace gainwise
