#include "core/number_value.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/decimal.hpp"

namespace gainwise {
namespace {

// Above 38 the value overflows whatever the digits, below -55 it is zero whatever the digits;
// the tables hold the powers of ten in between, 10^0 to 10^55.
constexpr std::int64_t largestDecimalExponent = 38;
constexpr std::int64_t smallestDecimalExponent = -55;
constexpr int tablePowers = -smallestDecimalExponent + 1;
static_assert(tablePowers - 1 <= largestPowerOfFive);

// 10^n with its significand rounded to 24 bits, held exactly in a double.
constexpr auto powersOfTenIn24Bits = [] {
  std::array<double, tablePowers> table{};
  for (int n = 0; n < tablePowers; ++n) {
    const Wide five = powersOfFive[static_cast<std::size_t>(n)];
    const int drop = std::max(bitLength(five) - 24, 0);
    double value = static_cast<double>(static_cast<std::uint64_t>(shiftRoundingToEven(five, drop)));
    for (int i = 0; i < n + drop; ++i) value *= 2;
    table[static_cast<std::size_t>(n)] = value;
  }
  return table;
}();

// The long path's intermediate: significand x 2^exponent, 2^55 <= significand < 2^56.
struct Extended {
  std::uint64_t significand;
  int exponent;
};

// A non-zero x x 2^exponent rounded to 56 bits; sticky stands for non-zero bits below x.
constexpr Extended roundTo56Bits(Wide x, int exponent, bool sticky) noexcept {
  const int drop = bitLength(x) - 56;
  const Wide kept = shiftRoundingToEven(x, drop, sticky);
  // Rounding up can carry into a 57th bit.
  if (kept == Wide{1} << 56) return {std::uint64_t{1} << 55, exponent + drop + 1};
  return {static_cast<std::uint64_t>(kept), exponent + drop};
}

// 10^n rounded to 56 bits, exact up to 10^24.
constexpr auto powersOfTenIn56Bits = [] {
  std::array<Extended, tablePowers> table{};
  for (int n = 0; n < tablePowers; ++n) {
    table[static_cast<std::size_t>(n)] =
        roundTo56Bits(powersOfFive[static_cast<std::size_t>(n)], n, false);
  }
  return table;
}();

// The digits are exact as a Single, and so is the 24-bit power of ten: their product is exact in a
// double, and their quotient, rounded first to 53 bits and then to 24, is still the correctly
// rounded quotient (a quotient of two 24-bit significands cannot lie within 2^-53 of a rounding
// boundary without lying on it).
NumberValue shortPathValue(std::uint64_t digits, std::int64_t exponent, bool negative) noexcept {
  const double signedDigits = negative ? -static_cast<double>(digits) : static_cast<double>(digits);
  const double exact =
      exponent >= 0 ? signedDigits * powersOfTenIn24Bits[static_cast<std::size_t>(exponent)]
                    : signedDigits / powersOfTenIn24Bits[static_cast<std::size_t>(-exponent)];
  const std::optional<Single> value = roundToSingleInRange(exact);
  return value ? NumberValue{*value} : NumberValue{Single{}, true};
}

enum class Range { inside, overflow, zero };

Range rangeOf(Extended x) noexcept {
  const int top = x.exponent + 55;  // x lies in [2^top, 2^(top + 1))
  if (top > 126 || (top == 126 && x.significand > (std::uint64_t{0xFFFFFF} << 32))) {
    return Range::overflow;
  }
  return top < -128 ? Range::zero : Range::inside;
}

// 1. Fold the dropped digits into the lowest bit of the digits and round them to 56 bits.
// 2. Scale by the 56-bit power of ten of the exponent, rounding the product or quotient to 56 bits.
// 3. Round that to 24 bits.
NumberValue longPathValue(std::uint64_t digits, bool sticky, std::int64_t exponent,
                          bool negative) noexcept {
  if (sticky) digits |= 1;
  Extended x = roundTo56Bits(Wide{digits}, 0, false);
  if (exponent > 0) {
    const Extended power = powersOfTenIn56Bits[static_cast<std::size_t>(exponent)];
    x = roundTo56Bits(Wide{x.significand} * power.significand, x.exponent + power.exponent, false);
  } else if (exponent < 0) {
    const Extended power = powersOfTenIn56Bits[static_cast<std::size_t>(-exponent)];
    const Wide dividend = Wide{x.significand} << 64;
    const Wide quotient = dividend / power.significand;
    const bool inexact = dividend % power.significand != 0;
    x = roundTo56Bits(quotient, x.exponent - 64 - power.exponent, inexact);
  }
  const Range range = rangeOf(x);
  if (range == Range::overflow) return {Single{}, true};
  if (range == Range::zero) return {Single{}};
  // Inside the range the 24-bit rounding stays inside it: 2^-128 <= value < 2^127.
  const auto rounded = static_cast<std::uint32_t>(shiftRoundingToEven(x.significand, 32));
  const int exponentOfHalf = x.exponent + 32 + 24;  // value = rounded x 2^(that - 24)
  if (rounded == std::uint32_t{1} << 24) {
    return {
        compose({.negative = negative, .significand = 1u << 23, .exponent = exponentOfHalf + 1})};
  }
  return {compose({.negative = negative, .significand = rounded, .exponent = exponentOfHalf})};
}

}  // namespace

Single plainDecimalValue(std::uint32_t digits, int exponent, bool negative) noexcept {
  // The short path's own steps, with the same powers of ten; the value lies between 10^-16 and
  // 10^16, far inside the range where the float conversion is the rounding to a Single.
  if (digits == 0) return Single{};
  const double whole = static_cast<double>(digits);
  const double magnitude = exponent >= 0
                               ? whole * powersOfTenIn24Bits[static_cast<std::size_t>(exponent)]
                               : whole / powersOfTenIn24Bits[static_cast<std::size_t>(-exponent)];
  const auto rounded = static_cast<float>(magnitude);
  return Single{negative ? -rounded : rounded};
}

NumberValue decimalValue(const DecimalNumber& number) noexcept {
  if (number.exponent > largestDecimalExponent) return {Single{}, true};
  if (number.exponent < smallestDecimalExponent || number.digits == 0) return {Single{}};
  if (number.longPath) {
    return longPathValue(number.digits, number.sticky, number.exponent, number.negative);
  }
  return shortPathValue(number.digits, number.exponent, number.negative);
}

}  // namespace gainwise
