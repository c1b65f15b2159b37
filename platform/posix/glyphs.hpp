#pragma once
// How a code page 437 character reaches the terminal: as its Unicode glyph in UTF-8, as the
// byte itself where the terminal speaks code page 437, or as a readable ASCII stand-in. None of
// the three ever sends a control byte.

#include <cstdint>
#include <string>
#include <string_view>

namespace gainwise::posix {

enum class GlyphSet { utf8, cp437, ascii };

// The glyph set of a character set name as the C library reports it ("UTF-8", "IBM437" ...).
GlyphSet glyphSetOfCodeset(std::string_view codeset) noexcept;
// The glyph set of the user's locale (LC_ALL, LC_CTYPE, LANG); the program's own locale is
// left as it was.
GlyphSet glyphSetOfEnvironment();

// The codes that show as a blank: the space, and code 0.
constexpr bool isBlank(std::uint8_t code) noexcept {
  return code == ' ' || code == 0;
}
// Appends what the terminal is sent for one code.
void appendGlyph(std::string& out, std::uint8_t code, GlyphSet glyphs);

}  // namespace gainwise::posix
