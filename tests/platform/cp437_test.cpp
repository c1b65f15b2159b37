// Code page 437 and Unicode: every code's glyph leads back to the code, so that whatever the
// screen shows can be typed or pasted back as the same character.
#include "platform/cp437.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace gainwise
