#pragma once
// The screens the byte counts are taken on, shared by our renderer's benchmark and the
// comparison that draws the same screens through ncurses: every screen a scripted session
// shows, the whole session's keys, and the edit keys at a reply.

#include <array>
#include <string_view>
#include <vector>

#include "app/converter.hpp"
#include "platform/memory_machine.hpp"
#include "platform/pc_keys.hpp"
#include "program/program.hpp"

namespace gainwise::bench {

// Every screen a scripted session shows, in order.
class SessionScreens final : public MemoryMachine {
 public:
  std::vector<std::vector<Cell>> frames;
  std::vector<ScreenView> views;
  void showScreen(const ScreenView& shown) override {
    frames.emplace_back(shown.cells.begin(), shown.cells.end());
    views.push_back(shown);
    MemoryMachine::showScreen(shown);
  }
  // Screen i, its cells its own.
  ScreenView view(std::size_t i) const {
    ScreenView shown = views[i];
    shown.cells = frames[i];
    return shown;
  }
};

// The title, the notice, a conversion of each kind with its typing, and the farewell.
inline constexpr std::string_view wholeSessionKeys =
    "\r\r1\r2\r1\r\r2\r1\r10\r\r3\r100\r1\r\r4\r\r";
// The screens of that session where the menu is drawn again on a cleared screen: after the
// notice, and after the first conversion.
inline constexpr std::array<std::size_t, 2> menuRedraws = {2, 9};

// An edit key at the menu's reply "12 345": at its end, or with the cursor three cells back
// from it (inside). oneCell: the key changes one cell at most or only moves the cursor; the
// others rewrite the cells they shift or blank.
struct EditKey {
  const char* name;
  KeyPress key;
  bool inside;
  bool oneCell;
};

inline std::vector<EditKey> editKeys() {
  const auto extended = [](ExtendedKey key, Modifier modifier = Modifier::none) {
    return extendedKeyPress(key, modifier);
  };
  return {
      {"backspace", backspaceKey, false, true},
      {"left", extended(ExtendedKey::left), false, true},
      {"insert", extended(ExtendedKey::insert), false, true},
      {"typed", plainKeyPress('7'), false, true},
      {"right", extended(ExtendedKey::right), true, true},
      {"end", extended(ExtendedKey::end), true, true},
      {"deleteInside", extended(ExtendedKey::del), true, false},
      {"ctrlEndInside", extended(ExtendedKey::end, Modifier::ctrl), true, false},
      {"backspaceInside", backspaceKey, true, false},
      {"escape", escapeKey, false, false},
  };
}

// The screens up to the edit key's. The script's end after the key is the break, so the
// screen that waits for the next key is the last but one.
inline void runEditKey(SessionScreens& session, const EditKey& edit) {
  session.typeText("\r\r12 345");
  if (edit.inside) session.typeText("\x1d\x1d\x1d");
  session.pressKey(edit.key);
  runProgram(session, runConverterDialogue);
}

}  // namespace gainwise::bench
