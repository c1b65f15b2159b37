#include "input/number_value.hpp"

#include <array>
#include <bit>
#include <cstdint>

namespace gainwise {
namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr int tablePowers = 56;  // 10^0 to 10^55

constexpr int bitLength(Wide x) {
  int length = 0;
  for (; x != 0; x >>= 1) ++length;
  return length;
}

int bitLengthFast(Wide x) noexcept {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  if (high != 0) return 128 - std::countl_zero(high);
  return 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

// x / 2^drop rounded to the nearest integer, ties to even; sticky stands for non-zero bits below x.
constexpr Wide dropRoundingToEven(Wide x, int drop, bool sticky) {
  if (drop <= 0) return x;
  const Wide kept = x >> drop;
  const Wide rest = x & ((Wide{1} << drop) - 1);
  const Wide half = Wide{1} << (drop - 1);
  const bool up = rest > half || (rest == half && (sticky || (kept & 1) != 0));
  return kept + (up ? 1 : 0);
}

// The long path's intermediate: significand x 2^exponent, 2^55 <= significand < 2^56.
struct Extended {
  std::uint64_t significand;
  int exponent;
};

constexpr Extended roundTo56Bits(Wide x, int exponent, bool sticky, int length) {
  if (length <= 56)
    return {static_cast<std::uint64_t>(x << (56 - length)), exponent - (56 - length)};
  Wide kept = dropRoundingToEven(x, length - 56, sticky);
  exponent += length - 56;
  if (kept == (Wide{1} << 56)) {
    kept >>= 1;
    ++exponent;
  }
  return {static_cast<std::uint64_t>(kept), exponent};
}

Extended roundTo56Bits(Wide x, int exponent, bool sticky) noexcept {
  return roundTo56Bits(x, exponent, sticky, bitLengthFast(x));
}

constexpr Wide powerOfFive(int n) {
  Wide power = 1;
  for (int i = 0; i < n; ++i) power *= 5;
  return power;
}

// P24(n): 10^n with its significand rounded to 24 bits, held exactly in a double.
constexpr auto powersOfTen24 = [] {
  std::array<double, tablePowers> table{};
  for (int n = 0; n < tablePowers; ++n) {
    const Wide five = powerOfFive(n);
    const int length = bitLength(five);
    const int drop = length > 24 ? length - 24 : 0;
    double value =
        static_cast<double>(static_cast<std::uint64_t>(dropRoundingToEven(five, drop, false)));
    for (int i = 0; i < n + drop; ++i) value *= 2;
    table[static_cast<std::size_t>(n)] = value;
  }
  return table;
}();

// P56(n): 10^n rounded to 56 bits, exact up to 10^24.
constexpr auto powersOfTen56 = [] {
  std::array<Extended, tablePowers> table{};
  for (int n = 0; n < tablePowers; ++n) {
    const Wide five = powerOfFive(n);
    table[static_cast<std::size_t>(n)] = roundTo56Bits(five, n, false, bitLength(five));
  }
  return table;
}();

constexpr double smallestMagnitude = 0x1p-128;
constexpr double largestMagnitude = 0x0.ffffffp127;

// A positive normal double rounded to 24 significant bits, ties to even.
double roundTo24Bits(double x) noexcept {
  auto bits = std::bit_cast<std::uint64_t>(x);
  bits += ((std::uint64_t{1} << 28) - 1) + ((bits >> 29) & 1);
  bits &= ~((std::uint64_t{1} << 29) - 1);
  return std::bit_cast<double>(bits);
}

// I is exact as a Single, and so is P24(n); their product is exact in a double, and their quotient
// rounded first to 53 bits and then to 24 is still the correctly rounded quotient.
NumberValue shortPathValue(double digits, std::int64_t exponent) noexcept {
  if (exponent == 0) return {Single{digits}};
  if (exponent > 0) {
    const double product =
        roundTo24Bits(digits * powersOfTen24[static_cast<std::size_t>(exponent)]);
    if (product > largestMagnitude) return {Single{}, true};
    return {Single{product}};
  }
  const double quotient = digits / powersOfTen24[static_cast<std::size_t>(-exponent)];
  // Only a divisor beyond 10^38 can take a whole number below 2^-128.
  if (exponent < -38 && quotient < smallestMagnitude) return {Single{}};
  return {Single{roundTo24Bits(quotient)}};
}

// x x 2^power for a result inside the double range, built from the exponent bits.
double scaleByPowerOfTwo(double x, int power) noexcept {
  return x * std::bit_cast<double>(static_cast<std::uint64_t>(1023 + power) << 52);
}

enum class Range { inside, overflow, zero };

Range rangeOf(Extended x) noexcept {
  const int top = x.exponent + 55;  // x lies in [2^top, 2^(top + 1))
  if (top > 126 || (top == 126 && x.significand > (std::uint64_t{0xFFFFFF} << 32))) {
    return Range::overflow;
  }
  return top < -128 ? Range::zero : Range::inside;
}

// 1. Fold the dropped digits into the lowest bit of I and round I to 56 bits.
// 2. Scale by P56(|K|), rounding the product or quotient to 56 bits.
// 3. Round that to 24 bits.
NumberValue longPathValue(std::uint64_t digits, bool sticky, std::int64_t exponent) noexcept {
  if (sticky) digits |= 1;
  Extended x = roundTo56Bits(Wide{digits}, 0, false);
  if (exponent > 0) {
    const Extended power = powersOfTen56[static_cast<std::size_t>(exponent)];
    x = roundTo56Bits(Wide{x.significand} * power.significand, x.exponent + power.exponent, false);
  } else if (exponent < 0) {
    const Extended power = powersOfTen56[static_cast<std::size_t>(-exponent)];
    const Wide dividend = Wide{x.significand} << 64;
    const Wide quotient = dividend / power.significand;
    const bool inexact = dividend % power.significand != 0;
    x = roundTo56Bits(quotient, x.exponent - 64 - power.exponent, inexact);
  }
  const Range range = rangeOf(x);
  if (range == Range::overflow) return {Single{}, true};
  if (range == Range::zero) return {Single{}};
  // Within the range a 24-bit rounding of a 56-bit value stays within it.
  const auto rounded = static_cast<std::uint64_t>(dropRoundingToEven(x.significand, 32, false));
  return {Single{scaleByPowerOfTwo(static_cast<double>(rounded), x.exponent + 32)}};
}

}  // namespace

NumberValue decimalValue(const DecimalNumber& number) noexcept {
  if (number.exponent > largestDecimalExponent) return {Single{}, true};
  if (number.exponent < smallestDecimalExponent || number.digits == 0) return {Single{}};
  NumberValue result = number.longPath
                           ? longPathValue(number.digits, number.sticky, number.exponent)
                           : shortPathValue(static_cast<double>(number.digits), number.exponent);
  if (number.negative && result.value.value != 0) result.value.value = -result.value.value;
  return result;
}

}  // namespace gainwise
