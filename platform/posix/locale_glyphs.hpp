#pragma once
// The glyphs that the user's locale asks for, from its name or, where only the installed locale
// knows its character set, from the C library.

#include "platform/terminal/glyphs.hpp"

namespace gainwise::posix {

// The glyph set of the user's locale; the program's own locale is left as it was.
terminal::GlyphSet glyphSetOfEnvironment();

}  // namespace gainwise::posix
