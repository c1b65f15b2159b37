// The rounding shift and the powers of five that the number texts are built on.

#include "core/decimal.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace gainwise {
namespace {

TEST(ShiftRoundingToEven, RoundsToNearestAndTiesToEven) {
  const struct {
    const char* what;
    std::uint64_t x;
    int shift;
    bool sticky;
    std::uint64_t expected;
  } cases[] = {
      {"below a half: down", 0b10'011, 3, false, 0b10},
      {"above a half: up", 0b10'101, 3, false, 0b11},
      {"a half, even kept: down", 0b10'100, 3, false, 0b10},
      {"a half, odd kept: up", 0b11'100, 3, false, 0b100},
      {"a half with sticky bits below: up", 0b10'100, 3, true, 0b11},
      {"sticky bits below less than a half: down", 0b10'011, 3, true, 0b10},
      {"a shift of one, a half", 0b101, 1, false, 0b10},
      {"up into the next power of two", 0xFF'80, 8, false, 0x100},
      {"no shift", 0b1011, 0, true, 0b1011},
      {"a negative shift is exact", 0b1011, -2, false, 0b101100},
      {"the whole width but one", std::uint64_t{3} << 62, 63, false, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shiftRoundingToEven(c.x, c.shift, c.sticky), c.expected) << c.what;
  }
}

TEST(ShiftRoundingToEven, WorksOnTheWideInteger) {
  EXPECT_EQ(shiftRoundingToEven(Wide{11} << 100, 101), Wide{6});  // 5.5 to 6
  EXPECT_EQ(shiftRoundingToEven(Wide{9} << 100, 101), Wide{4});   // 4.5 to 4
  EXPECT_EQ(shiftRoundingToEven(Wide{9} << 100, 101, true), Wide{5});
}

TEST(BitLength, CountsTheBitsInBothHalves) {
  EXPECT_EQ(bitLength(0), 0);
  EXPECT_EQ(bitLength(1), 1);
  EXPECT_EQ(bitLength(Wide{1} << 63), 64);
  EXPECT_EQ(bitLength(Wide{1} << 64), 65);
  EXPECT_EQ(bitLength(~Wide{0}), 128);
}

// The largest of the table fills all 128 bits; the number format splits its products where a
// power passes 64 bits, from 5^28 on.
TEST(PowersOfFive, EndsAtTheLargestThatFits) {
  const Wide largest = powersOfFive[largestPowerOfFive];
  EXPECT_EQ(static_cast<std::uint64_t>(largest >> 64), 0xD0CF4B50CFE20765u);
  EXPECT_EQ(static_cast<std::uint64_t>(largest), 0xFFF4B4E3F741CF6Du);
  EXPECT_EQ(powersOfFive[27] >> 64, 0);
  EXPECT_NE(powersOfFive[28] >> 64, 0);
}

}  // namespace
}  // namespace gainwise
