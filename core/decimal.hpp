#pragma once
// The integer arithmetic that the number format and the number parser share: a 128-bit whole
// number, the one rounding shift of every conversion, and the powers of five (10^k = 5^k x 2^k,
// and a power of two is a shift, so only the odd part needs a table). All of it is constexpr, so
// that the tables built from it are built by the compiler.

#include <array>
#include <bit>
#include <cstdint>

namespace gainwise {

__extension__ typedef unsigned __int128 Wide;

// The number of bits x needs; 0 for 0.
constexpr int bitLength(Wide x) noexcept {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  if (high != 0) return 128 - std::countl_zero(high);
  return 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

// x / 2^shift rounded to the nearest whole number, an exact half going to the even one. `sticky`
// says that non-zero bits were dropped below x before, so that what looks like an exact half is
// more than a half. A shift of zero or less loses nothing: x x 2^-shift. The shift must stay
// below the width of the type.
template <class Unsigned>
constexpr Unsigned shiftRoundingToEven(Unsigned x, int shift, bool sticky = false) noexcept {
  if (shift <= 0) return x << -shift;
  const Unsigned kept = x >> shift;
  const Unsigned rest = x & ((Unsigned{1} << shift) - 1);
  const Unsigned half = Unsigned{1} << (shift - 1);
  const bool up = rest > half || (rest == half && (sticky || (kept & 1) != 0));
  return kept + (up ? 1 : 0);
}

// 5^55 < 2^128 is the largest power of five a Wide holds, and it is as far as the conversions go:
// the parser scales by 10^0 to 10^55 (its decimal exponents run from -55 to 38), the number
// format by 10^-30 to 10^46.
inline constexpr int largestPowerOfFive = 55;

inline constexpr std::array<Wide, largestPowerOfFive + 1> powersOfFive = [] {
  std::array<Wide, largestPowerOfFive + 1> table{};
  Wide power = 1;
  for (auto& entry : table) {
    entry = power;
    power *= 5;
  }
  return table;
}();

static_assert(powersOfFive[largestPowerOfFive] / 5 == powersOfFive[largestPowerOfFive - 1],
              "5^55 fits in a Wide");

}  // namespace gainwise
