#include "console/number_format.hpp"

#include <cstddef>
#include <cstdint>

#include "core/decimal.hpp"

namespace gainwise {
namespace {

// A Single's exponent runs from -127 to 127, so the scale is asked for 2^(25 - exponent) with
// 25 - exponent from -102 to 152.
constexpr int fewestTwos = 25 - 127;
constexpr int mostTwos = 25 + 127;

// The smallest k with 10^k >= 2^twos, that is the ceiling of twos x log10 2, with 78913 / 2^18
// standing for log10 2. The product is whole only for twos = 0; elsewhere the ceiling is the
// floor plus one, and the approximation gives the right floor over the range above (checked
// below).
constexpr int smallestDecimalScale(int twos) noexcept {
  return twos == 0 ? 0 : ((twos * 78913) >> 18) + 1;
}

// 10^k >= 2^twos, exactly: 5^k >= 2^(twos - k) for k >= 0, 2^(k - twos) >= 5^-k for k < 0.
constexpr bool powerOfTenReaches(int k, int twos) noexcept {
  if (k >= 0) {
    return twos - k < 0 || powersOfFive[static_cast<std::size_t>(k)] >= Wide{1} << (twos - k);
  }
  return k - twos >= 0 && Wide{1} << (k - twos) >= powersOfFive[static_cast<std::size_t>(-k)];
}

static_assert(
    [] {
      for (int twos = fewestTwos; twos <= mostTwos; ++twos) {
        const int k = smallestDecimalScale(twos);
        if (!powerOfTenReaches(k, twos) || powerOfTenReaches(k - 1, twos)) return false;
      }
      return true;
    }(),
    "smallestDecimalScale is exact for every exponent of a Single");

// N = significand x 2^(exponent - 24) x 10^scale, rounded exactly; it has 8 or 9 digits.
std::uint32_t scaleToInteger(SingleParts m, int scale) noexcept {
  if (scale >= 0) {
    // N = significand x 5^scale / 2^shift; the shift is -4 at the least (exponent 28).
    const int shift = 24 - m.exponent - scale;
    const Wide five = powersOfFive[static_cast<std::size_t>(scale)];
    const auto lowFive = static_cast<std::uint64_t>(five);
    const auto highFive = static_cast<std::uint64_t>(five >> 64);
    if (highFive == 0) {
      return static_cast<std::uint32_t>(shiftRoundingToEven(Wide{m.significand} * lowFive, shift));
    }
    // From 5^28 on (exponents -65 and below) the product can pass 128 bits, and the shift is 61
    // at the least: the product's low 32 bits only matter as sticky bits.
    const Wide lowProduct = Wide{m.significand} * lowFive;
    const Wide highProduct = Wide{m.significand} * highFive + (lowProduct >> 64);
    const auto lowWord = static_cast<std::uint64_t>(lowProduct);
    const Wide condensed = (highProduct << 32) | (lowWord >> 32);
    return static_cast<std::uint32_t>(
        shiftRoundingToEven(condensed, shift - 32, (lowWord & 0xFFFFFFFFu) != 0));
  }
  // N = significand x 2^(exponent - 24 + scale) / 5^-scale: from exponent 29 on, where the scale
  // turns negative, the power of two is never a divisor (it reaches 2^73 at the most), and an
  // odd divisor leaves no exact half.
  const Wide five = powersOfFive[static_cast<std::size_t>(-scale)];
  const Wide dividend = Wide{m.significand} << (m.exponent - 24 + scale);
  const Wide quotient = dividend / five;
  const Wide remainder = dividend % five;
  return static_cast<std::uint32_t>(quotient + (2 * remainder > five ? 1 : 0));
}

// The rounded magnitude as digits x 10^exponent, digits 1 to 9999999 without a trailing zero.
struct Decimal {
  std::uint32_t digits;
  int exponent;
};

// Round N to 7 digits, a first dropped digit of 5 or more rounding up, then strip trailing zeros
// into the exponent.
Decimal roundToSevenDigits(std::uint32_t n, int scale) noexcept {
  const bool nineDigits = n >= 100000000u;
  const std::uint32_t divisor = nineDigits ? 100u : 10u;
  Decimal d{n / divisor, -scale + (nineDigits ? 2 : 1)};
  if ((n % divisor) / (divisor / 10) >= 5) ++d.digits;
  if (d.digits == 10000000u) {
    d.digits = 1000000u;
    ++d.exponent;
  }
  while (d.digits >= 10 && d.digits % 10 == 0) {
    d.digits /= 10;
    ++d.exponent;
  }
  return d;
}

struct TextBuilder {
  NumberText text;
  void put(char c) noexcept { text.chars[text.length++] = c; }
  void putZeros(int count) noexcept {
    for (int i = 0; i < count; ++i) put('0');
  }
  void putDigits(const char* digits, int count) noexcept {
    for (int i = 0; i < count; ++i) put(digits[i]);
  }
};

void putBody(TextBuilder& out, Decimal d) noexcept {
  char digits[7];
  int n = 0;
  for (std::uint32_t rest = d.digits; rest != 0; rest /= 10) {
    digits[6 - n++] = static_cast<char>('0' + rest % 10);
  }
  const char* first = digits + 7 - n;
  const int before = d.exponent + n;  // digits before the decimal point
  if (d.exponent >= -7 && before <= 7) {
    if (before <= 0) {
      out.put('.');
      out.putZeros(-before);
      out.putDigits(first, n);
    } else if (before < n) {
      out.putDigits(first, before);
      out.put('.');
      out.putDigits(first + before, n - before);
    } else {
      out.putDigits(first, n);
      out.putZeros(before - n);
    }
    return;
  }
  out.put(first[0]);
  if (n > 1) {
    out.put('.');
    out.putDigits(first + 1, n - 1);
  }
  const int power = before - 1;
  const int magnitude = power < 0 ? -power : power;
  out.put('E');
  out.put(power < 0 ? '-' : '+');
  out.put(static_cast<char>('0' + magnitude / 10));
  out.put(static_cast<char>('0' + magnitude % 10));
}

}  // namespace

// 1., 2. The sign position, and zero.
// 3. Scale the magnitude to the integer N of 8 or 9 digits.
// 4., 5. Round N to 7 digits and strip the trailing zeros.
// 6., 7. Fixed or exponent notation.
NumberText formatNumber(Single value) noexcept {
  TextBuilder out;
  if (value == Single{}) {
    out.put(' ');
    out.put('0');
    return out.text;
  }
  const SingleParts parts = decompose(value);
  out.put(parts.negative ? '-' : ' ');
  const int scale = smallestDecimalScale(25 - parts.exponent);
  putBody(out, roundToSevenDigits(scaleToInteger(parts, scale), scale));
  return out.text;
}

}  // namespace gainwise
