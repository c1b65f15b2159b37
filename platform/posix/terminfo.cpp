// The terminfo database, through ncurses' low-level library. Its header defines a macro for
// every capability name, so it stays in this file alone and comes last.
#include "platform/posix/terminal_kind.hpp"

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <ucontext.h>

#include <array>
#include <cstdint>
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
// crashes under 128 kB): below this size it runs on a stack of its own, which has this size
// whatever the limit. Above it, the usual case, it runs here, saving the stack's mapping.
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

// The reader's context is given its lookup as two halves of the pointer: makecontext passes
// ints alone.
void readOnOwnStack(unsigned high, unsigned low) {
  const auto address = (static_cast<std::uintptr_t>(high) << 32) | low;
  auto& wanted = *reinterpret_cast<Lookup*>(address);
  try {
    wanted.entry = readEntry(wanted.term);
  } catch (...) {
    // No exception crosses into the context that switched here: no entry, as for no file.
  }
}

bool stackAmple() {
  rlimit stack{};
  return getrlimit(RLIMIT_STACK, &stack) == 0 &&
         (stack.rlim_cur == RLIM_INFINITY || stack.rlim_cur >= readerStack);
}

// A stack mapped for the reader, its lowest page left inaccessible so that an overflow faults
// rather than writes over other memory; only the pages used become resident.
class ReaderStack {
 public:
  ReaderStack()
      : base_(mmap(nullptr, readerStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1,
                   0)) {
    if (base_ == MAP_FAILED) return;
    if (mprotect(base_, guard, PROT_NONE) != 0) {
      munmap(base_, readerStack);
      base_ = MAP_FAILED;
    }
  }
  ~ReaderStack() {
    if (base_ != MAP_FAILED) munmap(base_, readerStack);
  }
  ReaderStack(const ReaderStack&) = delete;
  ReaderStack& operator=(const ReaderStack&) = delete;

  bool mapped() const { return base_ != MAP_FAILED; }
  void* base() const { return base_; }

 private:
  static constexpr std::size_t guard = 4096;
  void* base_;
};

// The entry read on a stack of its own, in this thread: a second thread would bring the
// thread library's start-up and exit code into the program, and more of its pages into memory
// on every run, for a case that is rare.
std::optional<TerminfoEntry> readOnReaderStack(const char* term) {
  const ReaderStack stack;
  // Where no stack can be had, the terminal is taken as one without an entry.
  if (!stack.mapped()) return std::nullopt;
  Lookup lookup{term, std::nullopt};
  ucontext_t caller{};
  ucontext_t reader{};
  if (getcontext(&reader) != 0) return std::nullopt;
  reader.uc_stack.ss_sp = stack.base();
  reader.uc_stack.ss_size = readerStack;
  reader.uc_link = &caller;
  const auto address = reinterpret_cast<std::uintptr_t>(&lookup);
  makecontext(&reader, reinterpret_cast<void (*)()>(&readOnOwnStack), 2,
              static_cast<unsigned>(address >> 32), static_cast<unsigned>(address));
  if (swapcontext(&caller, &reader) != 0) return std::nullopt;
  return lookup.entry;
}

}  // namespace

std::optional<TerminfoEntry> lookUpTerminfo(const char* term) {
  // An entry that is no plain file is not read: the terminal is taken as one without an entry.
  if (!entryReadable(term)) return std::nullopt;
  if (stackAmple()) return readEntry(term);
  return readOnReaderStack(term);
}

#else

// Built without the database: every terminal is taken as xterm-compatible.
std::optional<TerminfoEntry> lookUpTerminfo(const char*) {
  return std::nullopt;
}

#endif

}  // namespace gainwise::posix
