#pragma once
// What kind of terminal the program draws on: what TERM's terminfo entry says it can do, and
// whether the kernel says it is the Linux console. Guessing from the name alone is left to
// the names that have no entry.

#include <optional>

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

struct TerminalTraits {
  bool draws = true;  // false: it gets the plain transcript, as a pipe does
  bool colours = true;
  bool cursorShapes = true;  // the cursor shape codes are understood
  // The cursor style to put back where the terminal does not answer the question for it: 0,
  // the terminal's own, in most; a steady block (2) where 0 means a blinking one.
  int cursorStyleUnknown = 0;
  // Back-colour erase with the erase and repeat codes: runs of cells may be sent shorter.
  bool erases = false;
  bool repeats = false;
};

// The traits of the terminal named term (nullptr: TERM is unset). A name without an entry is
// taken for the xterm-compatible terminal nearly every emulator is.
TerminalTraits traitsOfTerminal(const char* term, TerminfoLookup lookup);

// A terminal multiplexer (screen, tmux) runs the program, by TERM or by the variables each sets
// in its windows: it holds an Esc until the next key and sends the two together.
bool isInsideMultiplexer(const char* term, const char* tmux, const char* sty);

// The Linux console, as its kernel says: it sets its cursor size its own way and sounds real
// tones. Asked by ioctl, so that TERM=linux in an emulator gets none of it.
bool isLinuxConsole(int fd) noexcept;

}  // namespace gainwise::posix
