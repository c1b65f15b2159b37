/*
 * Settles which glyph set a terminal gets from locale or codeset names, and encodes all 256 codes
 * for each set. The name functions work on text alone and keep no state. The tables are built
 * together on the first call of glyphTable, each code passing through bytesOfGlyph, and are then
 * shared read-only.
 */
#include "platform/terminal/glyphs.hpp"

#include <algorithm>
#include <cctype>

#include "platform/cp437.hpp"

namespace gainwise::terminal {

namespace {

// Codes 0..31, then 128..255.
constexpr std::string_view lowStandIns = " @@v***.#o#mfdd*><|!PS_|^v><L-^v";
// Indexed by code minus 128: code 196 gives index 68, a '-'. Joining the third and fourth pieces
// would form a trigraph in language modes that have them, shortening the table and shifting later
// entries.
constexpr std::string_view highStandIns =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--?"
    "?!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";

bool containsNoCase(std::string_view text, std::string_view part) {
  // Adding on the left avoids the unsigned wrap that a subtraction would give when part is longer
  // than text.
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
    bool same = true;
    for (std::size_t i = 0; i < part.size() && same; ++i) {
      // tolower is undefined for negative values, which a plain char above 127 can have.
      same = std::tolower(static_cast<unsigned char>(text[at + i])) ==
             std::tolower(static_cast<unsigned char>(part[i]));
    }
    if (same) return true;
  }
  return false;
}

// The ASCII character that stands in for a code: box lines as + - = |, letters without their
// accents, the pictures of 1..31 as a similar sign.
char asciiStandIn(std::uint8_t code) noexcept {
  if (code < 32) return lowStandIns[code];
  if (code == 127) return '^';
  if (code < 128) return static_cast<char>(code);
  return highStandIns[code - 128u];
}

// What the terminal is sent for one code.
std::string bytesOfGlyph(std::uint8_t code, GlyphSet glyphs) {
  std::string bytes;
  switch (glyphs) {
    case GlyphSet::utf8:
      if (code >= 32 && code < 127) {
        bytes.push_back(static_cast<char>(code));
      } else {
        appendUtf8(bytes, cp437ToUnicode(code));
      }
      break;
    case GlyphSet::cp437:
      // Below 32, DEL and 128..159 a terminal may act on the byte as a control.
      if (code < 32 || (code >= 127 && code < 160)) {
        bytes.push_back(asciiStandIn(code));
      } else {
        bytes.push_back(static_cast<char>(code));
      }
      break;
    case GlyphSet::ascii:
      bytes.push_back(asciiStandIn(code));
      break;
  }
  return bytes;
}

GlyphTable tableOf(GlyphSet glyphs) {
  GlyphTable table{};
  for (std::size_t code = 0; code < table.size(); ++code) {
    const std::string bytes = bytesOfGlyph(static_cast<std::uint8_t>(code), glyphs);
    GlyphBytes& glyph = table[code];
    // The clamp keeps the copy inside the three-byte array.
    glyph.size = static_cast<std::uint8_t>(std::min(bytes.size(), glyph.bytes.size()));
    std::copy_n(bytes.begin(), glyph.size, glyph.bytes.begin());
  }
  return table;
}

}  // namespace

GlyphSet glyphSetOfCodeset(std::string_view codeset) noexcept {
  if (containsNoCase(codeset, "utf-8") || containsNoCase(codeset, "utf8")) return GlyphSet::utf8;
  if (containsNoCase(codeset, "437")) return GlyphSet::cp437;
  return GlyphSet::ascii;
}

// The view points into the caller's strings, so it lasts no longer than they do.
std::string_view localeNameInForce(const LocaleVariables& variables) noexcept {
  for (const char* value : {variables.all, variables.ctype, variables.lang}) {
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

std::optional<GlyphSet> glyphSetOfLocaleName(std::string_view name) noexcept {
  if (name == "C" || name == "POSIX") return GlyphSet::ascii;
  const GlyphSet named = glyphSetOfCodeset(name);
  // Here ascii means no known set was named: "de_DE" gives nullopt, while "C.UTF-8" gives utf8.
  if (named != GlyphSet::ascii) return named;
  return std::nullopt;
}

const GlyphTable& glyphTable(GlyphSet glyphs) {
  // In the order of GlyphSet.
  static const std::array<GlyphTable, 3> tables = {
      tableOf(GlyphSet::utf8), tableOf(GlyphSet::cp437), tableOf(GlyphSet::ascii)};
  // The enumerator's value is the index, so a new glyph set needs its table at the matching place.
  return tables[static_cast<std::size_t>(glyphs)];
}

}  // namespace gainwise::terminal
