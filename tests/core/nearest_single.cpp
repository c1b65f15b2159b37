#include "tests/core/nearest_single.hpp"

#include <array>
#include <cmath>

#include "core/decimal.hpp"  // the Wide type only: the reference has arithmetic of its own

namespace gainwise::testing {
namespace {

// An unsigned integer of 256 bits, little end first: room for M x 5^45 x 2^shift.
struct Big {
  std::array<std::uint64_t, 4> limbs{};
};

Big times(Big a, std::uint64_t factor) noexcept {
  Wide carry = 0;
  for (auto& limb : a.limbs) {
    const Wide product = Wide{limb} * factor + carry;
    limb = static_cast<std::uint64_t>(product);
    carry = product >> 64;
  }
  return a;
}

Big shiftedLeft(Big a, int shift) noexcept {
  for (; shift >= 64; shift -= 64) {
    for (int i = 3; i > 0; --i)
      a.limbs[static_cast<std::size_t>(i)] = a.limbs[static_cast<std::size_t>(i - 1)];
    a.limbs[0] = 0;
  }
  if (shift == 0) return a;
  for (int i = 3; i > 0; --i) {
    const auto at = static_cast<std::size_t>(i);
    a.limbs[at] = (a.limbs[at] << shift) | (a.limbs[at - 1] >> (64 - shift));
  }
  a.limbs[0] <<= shift;
  return a;
}

int compare(const Big& a, const Big& b) noexcept {
  for (int i = 3; i >= 0; --i) {
    const auto at = static_cast<std::size_t>(i);
    if (a.limbs[at] != b.limbs[at]) return a.limbs[at] < b.limbs[at] ? -1 : 1;
  }
  return 0;
}

Big powerOfFive(int n) noexcept {
  Big power;
  power.limbs[0] = 1;
  for (int i = 0; i < n; ++i) power = times(power, 5);
  return power;
}

const std::array<Big, 64> powersOfFive = [] {
  std::array<Big, 64> table{};
  for (int n = 0; n < 64; ++n) table[static_cast<std::size_t>(n)] = powerOfFive(n);
  return table;
}();

// The sign of D x 10^x - M x 2^t: 10^x = 5^x 2^x, and the powers of two move to one side.
int compareWithDyadic(Decimal d, std::uint64_t m, int t) noexcept {
  Big left =
      times(powersOfFive[static_cast<std::size_t>(d.exponent > 0 ? d.exponent : 0)], d.digits);
  Big right = times(powersOfFive[static_cast<std::size_t>(d.exponent < 0 ? -d.exponent : 0)], m);
  const int twos = d.exponent - t;
  if (twos >= 0) {
    left = shiftedLeft(left, twos);
  } else {
    right = shiftedLeft(right, -twos);
  }
  return compare(left, right);
}

constexpr std::uint32_t leading = 1u << 23;
constexpr std::uint32_t beyond = 1u << 24;

Binary following(Binary b) noexcept {
  return b.significand + 1 == beyond ? Binary{leading, b.exponent + 1}
                                     : Binary{b.significand + 1, b.exponent};
}

Binary preceding(Binary b) noexcept {
  return b.significand == leading ? Binary{beyond - 1, b.exponent - 1}
                                  : Binary{b.significand - 1, b.exponent};
}

}  // namespace

std::int64_t rankOf(Binary b) noexcept {
  if (b.significand == 0) return 0;
  return std::int64_t{b.exponent + 127} * leading + (b.significand - leading) + 1;
}

Binary binaryOf(double magnitude) noexcept {
  if (magnitude == 0) return {};
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);
  return {static_cast<std::uint32_t>(std::ldexp(fraction, 24)), exponent};
}

std::optional<Decimal> readPrintedDecimal(std::string_view text) noexcept {
  Decimal d;
  int fractionDigits = 0;
  bool point = false;
  std::size_t at = 1;
  for (; at < text.size() && text[at] != 'E'; ++at) {
    const char c = text[at];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9' && d.digits < 100000000u) {
      d.digits = d.digits * 10 + static_cast<std::uint32_t>(c - '0');
      if (point) ++fractionDigits;
    } else {
      return std::nullopt;
    }
  }
  int power = 0;
  if (at < text.size()) {
    if (text.size() - at != 4 || (text[at + 1] != '+' && text[at + 1] != '-')) return std::nullopt;
    power = (text[at + 2] - '0') * 10 + (text[at + 3] - '0');
    if (text[at + 1] == '-') power = -power;
  }
  d.exponent = power - fractionDigits;
  return d;
}

// 1. A first guess from long double, at most a step or two off.
// 2. Walk until the decimal lies between the midpoints to both neighbours, each comparison
//    exact; on a midpoint the even significand wins.
Binary nearestSingle(Decimal d) noexcept {
  if (d.digits == 0) return {};
  Binary b = binaryOf(static_cast<double>(approximate(d)));
  for (;;) {
    // The midpoint below is (2s - 1) x 2^(e - 25), or (4s - 1) x 2^(e - 26) at the binade's foot.
    const bool foot = b.significand == leading;
    const int below = foot ? compareWithDyadic(d, 4ull * b.significand - 1, b.exponent - 26)
                           : compareWithDyadic(d, 2ull * b.significand - 1, b.exponent - 25);
    if (below < 0 || (below == 0 && b.significand % 2 != 0)) {
      b = preceding(b);
      continue;
    }
    const int above = compareWithDyadic(d, 2ull * b.significand + 1, b.exponent - 25);
    if (above > 0 || (above == 0 && b.significand % 2 != 0)) {
      b = following(b);
      continue;
    }
    break;
  }
  if (b.exponent < -127) return {};
  if (b.exponent > 127) return {1u << 23, 128};
  return b;
}

long double approximate(Decimal d) noexcept {
  const long double power = std::pow(10.0L, d.exponent < 0 ? -d.exponent : d.exponent);
  return d.exponent < 0 ? d.digits / power : d.digits * power;
}

}  // namespace gainwise::testing
