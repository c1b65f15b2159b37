// The terminfo database, through ncurses' low-level library. Its header defines a macro for
// every capability name, so it stays in this file alone and comes last.
#include "platform/posix/terminal_kind.hpp"

#include <string_view>

#include "platform/terminal/control_codes.hpp"

#if defined(GAINWISE_HAVE_TERMINFO)
#include <term.h>
#endif

namespace gainwise::posix {

#if defined(GAINWISE_HAVE_TERMINFO)

namespace {

bool hasString(const char* name) {
  const char* value = tigetstr(name);
  // (char*)-1 marks a name that is not a string capability.
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

// A capability that is there in the one form the renderer sends.
bool hasStringAs(const char* name, std::string_view form) {
  return hasString(name) && std::string_view(tigetstr(name)) == form;
}

}  // namespace

std::optional<TerminfoEntry> lookUpTerminfo(const char* term) {
  int status = 0;
  // fd -1: the entry only, without touching any terminal.
  if (setupterm(term, -1, &status) != 0) return std::nullopt;
  TerminfoEntry entry;
  entry.addressesCursor = hasString("cup");
  entry.colours = tigetnum("colors");
  entry.cursorStyles = hasString("Ss");
  entry.backColourErase = tigetflag("bce") > 0;
  entry.eraseCharacters = hasStringAs("ech", terminal::sequence::eraseCharactersEntry);
  entry.repeatCharacter = hasStringAs("rep", terminal::sequence::repeatEntry);
  del_curterm(cur_term);
  return entry;
}

#else

// Built without the database: every terminal is taken as xterm-compatible.
std::optional<TerminfoEntry> lookUpTerminfo(const char*) {
  return std::nullopt;
}

#endif

}  // namespace gainwise::posix
