#include "console/number_format.hpp"

#include <array>
#include <bit>
#include <cstdint>

namespace gainwise {
namespace {

__extension__ typedef unsigned __int128 Wide;

// The finest scale: 2^-128 needs 10^46 to reach eight digits.
constexpr int finestScale = 46;

// 10^k = 5^k x 2^k: the powers of two are shifts, so only the odd part needs a table.
constexpr auto powersOfFive = [] {
  std::array<Wide, finestScale + 1> table{};
  Wide power = 1;
  for (auto& entry : table) {
    entry = power;
    power *= 5;
  }
  return table;
}();

// |value| = significand x 2^(exponent - 24), 2^23 <= significand < 2^24, -127 <= exponent <= 127.
struct Magnitude {
  std::uint32_t significand;
  int exponent;
};

// Every member of the value set is a normal double whose low 29 significand bits are zero.
Magnitude splitMagnitude(double value) noexcept {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const auto fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  return {static_cast<std::uint32_t>((fraction | (std::uint64_t{1} << 52)) >> 29), biased - 1022};
}

// The smallest k with 10^k >= 2^twos; 78913 / 2^18 is log10(2), exact over the range used here.
int smallestDecimalScale(int twos) noexcept {
  return twos == 0 ? 0 : ((twos * 78913) >> 18) + 1;
}

// x / 2^shift rounded to the nearest integer, an exact half going to the even one. Bit 0 of x may
// carry a sticky bit for lower bits already dropped, as long as shift is at least 2.
std::uint32_t shiftRoundingToEven(Wide x, int shift) noexcept {
  if (shift <= 0) return static_cast<std::uint32_t>(x << -shift);
  const Wide quotient = x >> shift;
  const Wide remainder = x & ((Wide{1} << shift) - 1);
  const Wide half = Wide{1} << (shift - 1);
  const bool up = remainder > half || (remainder == half && (quotient & 1) != 0);
  return static_cast<std::uint32_t>(quotient + (up ? 1 : 0));
}

// N = significand x 2^(exponent - 24) x 10^scale, rounded exactly; it has 8 or 9 digits.
std::uint32_t scaleToInteger(Magnitude m, int scale) noexcept {
  if (scale >= 0) {
    // N = significand x 5^scale / 2^shift.
    const int shift = 24 - m.exponent - scale;
    const Wide five = powersOfFive[static_cast<std::size_t>(scale)];
    const auto lowFive = static_cast<std::uint64_t>(five);
    const auto highFive = static_cast<std::uint64_t>(five >> 64);
    if (highFive == 0) return shiftRoundingToEven(Wide{m.significand} * lowFive, shift);
    // The product can pass 128 bits here; its low 32 bits only matter as a sticky bit (the shift
    // is above 60 for every scale that reaches this branch).
    const Wide lowProduct = Wide{m.significand} * lowFive;
    const Wide highProduct = Wide{m.significand} * highFive + (lowProduct >> 64);
    const auto lowWord = static_cast<std::uint64_t>(lowProduct);
    const Wide condensed =
        (highProduct << 32) | (lowWord >> 32) | ((lowWord & 0xFFFFFFFFu) != 0 ? 1u : 0u);
    return shiftRoundingToEven(condensed, shift - 32);
  }
  // N = significand x 2^(exponent - 24 + scale) / 5^-scale; the power of two is never a divisor
  // here, and an odd divisor leaves no exact half.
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

// 1. Round N to 7 digits, a first dropped digit of 5 or more rounding up.
// 2. Strip trailing zeros into the exponent.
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

NumberText formatNumber(Single value) noexcept {
  TextBuilder out;
  out.put(value.value < 0 ? '-' : ' ');
  if (value.value == 0) {
    out.put('0');
    return out.text;
  }
  const Magnitude m = splitMagnitude(value.value);
  const int scale = smallestDecimalScale(25 - m.exponent);
  putBody(out, roundToSevenDigits(scaleToInteger(m, scale), scale));
  return out.text;
}

}  // namespace gainwise
