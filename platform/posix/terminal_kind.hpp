#pragma once
// What kind of terminal the program draws on: what TERM's terminfo entry says it can do, and
// whether the kernel says it is the Linux console. Guessing from the name alone is left to
// the names that have no entry.

#include <optional>

#include "platform/terminal/renderer.hpp"

namespace gainwise::posix {

// The capabilities of one terminfo entry that the drawing depends on.
struct TerminfoEntry {
  bool addressesCursor = true;   // cup: the cursor can be placed anywhere
  int colours = 8;               // colors; below 8 (or none): no colours
  bool cursorStyles = false;     // Ss: sets the cursor's shape
  bool backColourErase = false;  // bce: erased cells take the current colours
  bool eraseCharacters = false;  // ech, as CSI n X
  bool repeatCharacter = false;  // rep, as the character and CSI n b
};

// The entry of a terminal name, or nullopt where the database has none.
using TerminfoLookup = std::optional<TerminfoEntry> (*)(const char* term);

// The terminfo database of this system.
std::optional<TerminfoEntry> lookUpTerminfo(const char* term);

// How the screen is drawn on the terminal named term (nullptr: TERM is unset), as its entry
// and its family say; the glyphs and the Linux console's cursor are the caller's to set.
// nullopt where it cannot place its cursor: it gets the screens as lines. A name without an
// entry is taken for the xterm-compatible terminal nearly every emulator is. Where the
// terminal does not answer the question for its cursor style, the one put back is 0 (its
// own) in most, a steady block (2) where 0 means a blinking one.
std::optional<terminal::RenderStyle> drawingStyleOf(const char* term, TerminfoLookup lookup);

// A terminal multiplexer (screen, tmux) runs the program, by TERM or by the variables each sets
// in its windows: it holds an Esc until the next key and sends the two together.
bool isInsideMultiplexer(const char* term, const char* tmux, const char* sty);

// The Linux console, as its kernel says: it sets its cursor size its own way and sounds real
// tones. Asked by ioctl, so that TERM=linux in an emulator gets none of it.
bool isLinuxConsole(int fd) noexcept;

}  // namespace gainwise::posix
