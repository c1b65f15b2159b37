// Code page 437 and Unicode: every code's glyph leads back to the code, so that whatever the
// screen shows can be typed or pasted back as the same character.
#include "platform/cp437.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace gainwise {
namespace {

TEST(Cp437, EveryGlyphShownIsReadBackAsItsCode) {
  for (int code = 1; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(byte)), byte) << "code " << code;
  }
  EXPECT_EQ(unicodeToCp437(U'\u2302'), 127);           // the house, not DEL's control
  EXPECT_EQ(unicodeToCp437(U'\u20AC'), std::nullopt);  // the euro sign has no code
}

// UTF-8 at the edges of each length.
TEST(Cp437, WritesUtf8OfEachLength) {
  const std::vector<std::pair<char32_t, std::string>> rows = {
      {U'\u007F', "\x7F"},         {U'\u0080', "\xC2\x80"},     {U'\u07FF', "\xDF\xBF"},
      {U'\u0800', "\xE0\xA0\x80"}, {U'\uFFFF', "\xEF\xBF\xBF"}, {U'\U00010000', "\xF0\x90\x80\x80"},
  };
  for (const auto& [glyph, bytes] : rows) {
    std::string out;
    appendUtf8(out, glyph);
    EXPECT_EQ(out, bytes) << static_cast<unsigned>(glyph);
  }
}

}  // namespace
}  // namespace gainwise
