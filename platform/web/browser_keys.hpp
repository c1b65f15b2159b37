#pragma once
// A key press in the browser as the PC keyboard reports it. The browser names its keys (its
// `key`: what the key means with the current layout and modifiers; its `code`: which key it
// is); the PC has a character code and a scan code. This part knows no browser, so any
// machine can test it.

#include <string_view>

#include "platform/platform.hpp"

namespace gainwise::web {

// What a keydown event says.
struct BrowserKey {
  std::string_view key;   // "a", "A", "é", "ArrowLeft", "F1", "Enter", "Control" ...
  std::string_view code;  // "KeyA", "ArrowLeft", "Pause", "NumpadEnter" ...
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool meta = false;
};

// What the page does with it.
struct KeyAction {
  enum class Kind {
    browser,   // the browser's own: a modifier alone, a system shortcut, copying a selection
    key,       // a PC key, for the program; the browser does nothing with it
    breakKey,  // Ctrl-Break (or Ctrl-C with no selection), latched for the program
  };
  Kind kind = Kind::browser;
  KeyPress press;
  friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

// textSelected: the reader has selected text on the page, so Ctrl-C copies it.
KeyAction pcKeyOf(const BrowserKey& key, bool textSelected);

// A character that comes as text rather than as a key (from a touch keyboard or a paste): its
// PC key. A line end is Enter; a character that code page 437 lacks is a key the PC does not
// have, which line entry refuses with the error beep.
KeyPress pcKeyOfCharacter(char32_t character);

}  // namespace gainwise::web
