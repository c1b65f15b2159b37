#pragma once
// A key event of the Windows console as the PC keyboard reports it. The console passes on the
// PC's own scan codes and the character the layout makes of the key; the control state says
// which of Ctrl, Alt and Shift are down. No console is called here, so recorded events test it.

#include <windows.h>

#include <optional>

#include "platform/platform.hpp"

namespace gainwise::windows {

// What one key event is to the program.
struct ConsoleKey {
  enum class Kind {
    none,      // a key released, a modifier alone, a key the PC has no code for
    key,       // a PC key, typed as often as the event repeats it
    breakKey,  // Ctrl+Break that reached the input as a key (the control handler has it too)
  };
  Kind kind = Kind::none;
  KeyPress press;
  friend bool operator==(const ConsoleKey&, const ConsoleKey&) = default;
};

ConsoleKey pcKeyOf(const KEY_EVENT_RECORD& event);

}  // namespace gainwise::windows
