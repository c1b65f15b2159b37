#include "platform/posix/terminal_kind.hpp"

#include <sys/ioctl.h>

#include <array>
#include <string_view>

#if defined(__linux__)
#include <linux/kd.h>
#endif

namespace gainwise::posix {

namespace {

// Families that take the cursor-shape codes although their entries do not list Ss.
constexpr std::array<std::string_view, 8> cursorShapeFamilies = {
    "xterm", "tmux", "screen", "rxvt-unicode", "vte", "gnome", "konsole", "foot"};

// Families that do not say their cursor's style and take style 0 for a blinking block, while
// their own cursor is steady unless the user asked otherwise.
constexpr std::array<std::string_view, 1> steadyCursorFamilies = {"rxvt"};
constexpr int steadyBlock = 2;

template <std::size_t size>
bool startsWithFamily(std::string_view term, const std::array<std::string_view, size>& families) {
  for (const std::string_view family : families) {
    if (term.substr(0, family.size()) == family) return true;
  }
  return false;
}

}  // namespace

std::optional<terminal::RenderStyle> drawingStyleOf(const char* term, TerminfoLookup lookup) {
  if (term == nullptr || *term == '\0') return terminal::RenderStyle{};
  const std::optional<TerminfoEntry> entry = lookup(term);
  if (!entry) return terminal::RenderStyle{};
  if (!entry->addressesCursor) return std::nullopt;
  terminal::RenderStyle style;
  style.colours = entry->colours >= 8;
  style.cursorShapes = entry->cursorStyles || startsWithFamily(term, cursorShapeFamilies);
  if (startsWithFamily(term, steadyCursorFamilies)) style.cursorStyleUnknown = steadyBlock;
  style.erases = entry->backColourErase && entry->eraseCharacters;
  style.repeats = entry->backColourErase && entry->repeatCharacter;
  return style;
}

bool isInsideMultiplexer(const char* term, const char* tmux, const char* sty) {
  const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
  if (set(tmux) || set(sty)) return true;
  if (!set(term)) return false;
  const std::string_view name(term);
  return name.starts_with("screen") || name.starts_with("tmux");
}

bool isLinuxConsole(int fd) noexcept {
#if defined(__linux__)
  char type = 0;
  return fd >= 0 && ioctl(fd, KDGKBTYPE, &type) == 0;
#else
  (void)fd;
  return false;
#endif
}

}  // namespace gainwise::posix
