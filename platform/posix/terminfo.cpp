// The terminfo database, through ncurses' low-level library. Its header defines a macro for
// every capability name, so it stays in this file alone and comes last.
#include "platform/posix/terminal_kind.hpp"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <string>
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

// The database's reader needs more stack than a small limit (ulimit -s) leaves the program (it
// crashes under 128 kB): below this size it runs on a thread of its own, whose stack has this
// size whatever the limit. Above it, the usual case, it runs here, saving the thread's start.
constexpr std::size_t readerStack = std::size_t{1} << 20;

// What a place the user names may hold for term, in either of the database's layouts: a
// directory named by the first letter, or by its code in hexadecimal.
bool holdsOnlyFiles(std::string_view place, std::string_view term) {
  if (place.empty()) return true;
  constexpr std::string_view hexDigits = "0123456789abcdef";
  const auto first = static_cast<unsigned char>(term.front());
  const std::string letter(1, term.front());
  const std::string code{hexDigits[first >> 4], hexDigits[first & 0xF]};
  for (const std::string& directory : {letter, code}) {
    const std::string path = std::string(place) + "/" + directory + "/" + std::string(term);
    struct stat found {};
    // A FIFO would hold the reader for ever, a device could be anything.
    if (stat(path.c_str(), &found) == 0 && !S_ISREG(found.st_mode)) return false;
  }
  return true;
}

std::string_view environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Every place outside the system's own where the reader looks for term holds a plain file for
// it, or nothing: TERMINFO, ~/.terminfo and each of TERMINFO_DIRS.
bool entryReadable(const char* term) {
  if (term == nullptr || *term == '\0') return true;
  const std::string_view home = environmentValue("HOME");
  if (!holdsOnlyFiles(environmentValue("TERMINFO"), term) ||
      (!home.empty() && !holdsOnlyFiles(std::string(home) + "/.terminfo", term))) {
    return false;
  }
  // Places between colons; an empty one stands for the system's own.
  const std::string_view directories = environmentValue("TERMINFO_DIRS");
  std::size_t start = 0;
  while (start <= directories.size()) {
    const std::size_t end = std::min(directories.find(':', start), directories.size());
    if (!holdsOnlyFiles(directories.substr(start, end - start), term)) return false;
    start = end + 1;
  }
  return true;
}

std::optional<TerminfoEntry> readEntry(const char* term) {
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

struct Lookup {
  const char* term;
  std::optional<TerminfoEntry> entry;
};

void* readOnThread(void* lookup) {
  auto& wanted = *static_cast<Lookup*>(lookup);
  wanted.entry = readEntry(wanted.term);
  return nullptr;
}

bool stackAmple() {
  rlimit stack{};
  return getrlimit(RLIMIT_STACK, &stack) == 0 &&
         (stack.rlim_cur == RLIM_INFINITY || stack.rlim_cur >= readerStack);
}

}  // namespace

std::optional<TerminfoEntry> lookUpTerminfo(const char* term) {
  // An entry that is no plain file is not read: the terminal is taken as one without an entry.
  if (!entryReadable(term)) return std::nullopt;
  if (stackAmple()) return readEntry(term);
  Lookup lookup{term, std::nullopt};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, readerStack);
  // The reader takes no signal: each goes to the program's own thread.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  pthread_t reader{};
  const bool started = pthread_create(&reader, &attributes, readOnThread, &lookup) == 0;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  pthread_attr_destroy(&attributes);
  // Where no thread can be had, the terminal is taken as one without an entry.
  if (started) pthread_join(reader, nullptr);
  return lookup.entry;
}

#else

// Built without the database: every terminal is taken as xterm-compatible.
std::optional<TerminfoEntry> lookUpTerminfo(const char*) {
  return std::nullopt;
}

#endif

}  // namespace gainwise::posix
