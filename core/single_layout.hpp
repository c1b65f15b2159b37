#pragma once
// How a Single is held in the 32 bits of a float. From 2^-126 up a Single is the float itself
// (exponent fields 1 to 253). The two binades below, which a float holds only with fewer bits,
// take the fields that no Single needs, with the sign and the 23 fraction bits as usual: 254
// (above the largest Single) for 2^-128 up to 2^-127, and 255 (infinity and not-a-number as a
// float) for 2^-127 up to 2^-126. Zero is +0.0f. Those two fields never reach float
// arithmetic: the fast path takes only operands at least 2^-126 and below 2^127 in magnitude,
// and the rest is read through the bits.

#include <cstdint>

namespace gainwise::singleLayout {

inline constexpr std::uint32_t signBit = std::uint32_t{1} << 31;
inline constexpr int fractionCount = 23;
inline constexpr std::uint32_t leadingBit = std::uint32_t{1} << fractionCount;
inline constexpr std::uint32_t fractionBits = leadingBit - 1;
inline constexpr int largestFloatField = 253;  // 2^126 up to 2^127

// The field of exponent e (0.5 <= m < 1, m x 2^e), -127 <= e <= 127, and back.
constexpr std::uint32_t fieldOf(int exponent) noexcept {
  return static_cast<std::uint32_t>(exponent >= -125 ? exponent + 126 : exponent + 381);
}
constexpr int exponentOf(std::uint32_t field) noexcept {
  const int f = static_cast<int>(field);
  return f <= largestFloatField ? f - 126 : f - 381;
}

static_assert(fieldOf(-125) == 1 && fieldOf(127) == largestFloatField);
static_assert(fieldOf(-127) == 254 && fieldOf(-126) == 255);

}  // namespace gainwise::singleLayout
