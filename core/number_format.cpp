#include "core/number_text.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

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
    // Up to 5^17 (exponents -31 and up: the values people type and the decibels) the product
    // fits in 64 bits, and so does the rounding.
    if (lowFive < std::uint64_t{1} << 40 && highFive == 0) {
      return static_cast<std::uint32_t>(shiftRoundingToEven(m.significand * lowFive, shift));
    }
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

// The rounded magnitude as digits x 10^exponent, digits 1 to 9999999.
struct Decimal {
  std::uint32_t digits;
  int exponent;
};

// Round N to 7 digits, a first dropped digit of 5 or more rounding up. Two digits dropped, or
// one: each a division by a constant, which is a multiplication.
Decimal roundToSevenDigits(std::uint32_t n, int scale) noexcept {
  Decimal d{};
  if (n >= 100000000u) {
    d = {n / 100u, -scale + 2};
    if (n % 100u >= 50u) ++d.digits;
  } else {
    d = {n / 10u, -scale + 1};
    if (n % 10u >= 5u) ++d.digits;
  }
  if (d.digits == 10000000u) {
    d.digits = 1000000u;
    ++d.exponent;
  }
  return d;
}

// "00" to "99": the digits of D two at a time.
constexpr auto digitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

void putPair(char* at, std::uint32_t pair) noexcept {
  std::memcpy(at, &digitPairs[2 * pair], 2);
}

// The significant digits of D, without the zeros before and after them, which the exponent
// takes: first[0] to first[n - 1].
struct Digits {
  char all[16];  // the seven, and room to copy any run of them as eight bytes
  const char* first;
  int n;
  int exponent;
};

// 5. Written out as seven digits, the trailing zeros are stripped by counting them.
Digits stripped(Decimal d) noexcept {
  Digits out{};
  out.all[0] = static_cast<char>('0' + d.digits / 1000000);
  const std::uint32_t low = d.digits % 1000000;
  putPair(out.all + 1, low / 10000);
  putPair(out.all + 3, low / 100 % 100);
  putPair(out.all + 5, low % 100);
  int lead = 0;
  while (out.all[lead] == '0') ++lead;  // D is at least 1
  int last = 6;
  while (out.all[last] == '0') --last;
  out.first = out.all + lead;
  out.n = last - lead + 1;
  out.exponent = d.exponent + 6 - last;
  return out;
}

// Writes at a cursor of its own, so that no store has to wait for a count kept in memory, and
// always eight bytes, one move (the text has room after its end), of which `count` (at most 7)
// are kept.
char* putChars(char* at, const char* chars, int count) noexcept {
  std::memcpy(at, chars, 8);
  return at + count;
}
char* putZeros(char* at, int count) noexcept {
  std::memset(at, '0', 8);
  return at + count;
}

// 6., 7., 8. The body after the sign position; the end of what was written.
char* putBody(char* at, const Digits& d) noexcept {
  const int n = d.n;
  const int before = d.exponent + n;  // digits before the decimal point
  if (d.exponent >= -7 && before <= 7) {
    if (before <= 0) {
      *at++ = '.';
      at = putZeros(at, -before);
      return putChars(at, d.first, n);
    }
    if (before < n) {
      at = putChars(at, d.first, before);
      *at++ = '.';
      return putChars(at, d.first + before, n - before);
    }
    at = putChars(at, d.first, n);
    return putZeros(at, before - n);
  }
  *at++ = d.first[0];
  if (n > 1) {
    *at++ = '.';
    at = putChars(at, d.first + 1, n - 1);
  }
  const int power = before - 1;
  const int magnitude = power < 0 ? -power : power;
  *at++ = 'E';
  *at++ = power < 0 ? '-' : '+';
  putPair(at, static_cast<std::uint32_t>(magnitude));
  return at + 2;
}

}  // namespace

// 1., 2. The sign position, and zero.
// 3. Scale the magnitude to the integer N of 8 or 9 digits.
// 4., 5. Round N to 7 digits and strip the trailing zeros.
// 6., 7., 8. Fixed or exponent notation.
NumberText formatNumber(Single value) noexcept {
  NumberText text;
  char* const start = text.chars.data();
  if (value == Single{}) {
    start[0] = ' ';
    start[1] = '0';
    text.length = 2;
    return text;
  }
  const SingleParts parts = decompose(value);
  start[0] = parts.negative ? '-' : ' ';
  const int scale = smallestDecimalScale(25 - parts.exponent);
  const char* const end =
      putBody(start + 1, stripped(roundToSevenDigits(scaleToInteger(parts, scale), scale)));
  text.length = static_cast<std::uint8_t>(end - start);
  return text;
}

}  // namespace gainwise
