#pragma once
// Code page 437: the glyph of every character code as Unicode, and back.

#include <cstdint>
#include <optional>
#include <string>

namespace gainwise {

// The glyph that the PC display draws for a code; code 0 draws as a blank.
char32_t cp437ToUnicode(std::uint8_t code);
// The code whose glyph this is, if any (a blank is code 32).
std::optional<std::uint8_t> unicodeToCp437(char32_t glyph);
// Appends the UTF-8 form of a Unicode scalar value.
void appendUtf8(std::string& out, char32_t glyph);

}  // namespace gainwise
