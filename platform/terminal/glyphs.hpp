#pragma once
// How a code page 437 character reaches the terminal: as its Unicode glyph in UTF-8, as the
// byte itself where the terminal speaks code page 437, or as a readable ASCII stand-in. None of
// the three ever sends a control byte.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gainwise::terminal {

enum class GlyphSet { utf8, cp437, ascii };

// The glyph set of a character set name as the C library reports it ("UTF-8", "IBM437" ...).
GlyphSet glyphSetOfCodeset(std::string_view codeset) noexcept;
// The locale variables that name the character type, as the environment holds them (nullptr:
// unset).
struct LocaleVariables {
  const char* all = nullptr;    // LC_ALL
  const char* ctype = nullptr;  // LC_CTYPE
  const char* lang = nullptr;   // LANG
};
// The locale name the C library would take for the character type: the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty, else "C".
std::string_view localeNameInForce(const LocaleVariables& variables) noexcept;
// The glyph set that a locale's name tells by itself (a UTF-8 or code page 437 character set,
// or the C locale); nullopt where only the installed locale knows its character set.
std::optional<GlyphSet> glyphSetOfLocaleName(std::string_view name) noexcept;

// The codes that show as a blank: the space, and code 0.
constexpr bool isBlank(std::uint8_t code) noexcept {
  return code == ' ' || code == 0;
}
// What the terminal is sent for one code: three bytes at most (every glyph of code page 437
// lies in Unicode's first plane).
struct GlyphBytes {
  std::array<char, 3> bytes{};
  std::uint8_t size = 0;
};
using GlyphTable = std::array<GlyphBytes, 256>;
// The bytes of every code in a glyph set, encoded once for the whole run.
const GlyphTable& glyphTable(GlyphSet glyphs);

// Appends what the terminal is sent for one code.
inline void appendGlyph(std::string& out, std::uint8_t code, const GlyphTable& table) {
  const GlyphBytes& glyph = table[code];
  out.append(glyph.bytes.data(), glyph.size);
}
inline void appendGlyph(std::string& out, std::uint8_t code, GlyphSet glyphs) {
  appendGlyph(out, code, glyphTable(glyphs));
}

}  // namespace gainwise::terminal
