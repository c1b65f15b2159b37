#include "platform/posix/locale_glyphs.hpp"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace gainwise::posix {

namespace {

// The character set of an installed locale, from the C library; the name's own guess where
// the locale is not installed, as the terminal was still set up for it.
terminal::GlyphSet glyphSetOfInstalledLocale(std::string_view name) {
  const char* before = std::setlocale(LC_CTYPE, nullptr);
  const std::string kept = before != nullptr ? before : "C";
  terminal::GlyphSet glyphs = terminal::glyphSetOfCodeset(name);
  if (std::setlocale(LC_CTYPE, "") != nullptr)
    glyphs = terminal::glyphSetOfCodeset(nl_langinfo(CODESET));
  std::setlocale(LC_CTYPE, kept.c_str());
  return glyphs;
}

}  // namespace

terminal::GlyphSet glyphSetOfEnvironment() {
  // Most names say their character set; asking the C library instead would load the locale's
  // tables and the converter modules for nothing.
  const std::string_view name = terminal::localeNameInForce(
      {std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")});
  if (const std::optional<terminal::GlyphSet> named = terminal::glyphSetOfLocaleName(name))
    return *named;
  return glyphSetOfInstalledLocale(name);
}

}  // namespace gainwise::posix
