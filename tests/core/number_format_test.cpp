#include "core/number_text.hpp"

#include "tests/core/number_grammar.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

namespace gainwise {
namespace {

// The Single nearest to a decimal in the range where it agrees with float.
double nearest(float value) {
  return static_cast<double>(value);
}

constexpr double largestSingle = 0x0.ffffffp127;
constexpr double smallestSingle = 0x1p-128;

struct FormatCase {
  double value;
  const char* text;
};

TEST(FormatNumber, PrintsTheTableOfValues) {
  const FormatCase cases[] = {
      {0, " 0"},
      {1, " 1"},
      {-1, "-1"},
      {0.5, " .5"},
      {-0.5, "-.5"},
      {nearest(6.02f), " 6.02"},
      {nearest(-6.02f), "-6.02"},
      {nearest(3.01f), " 3.01"},
      {20, " 20"},
      {100, " 100"},
      {nearest(0.1f), " .1"},
      {nearest(0.001f), " .001"},
      {nearest(0.00001f), " .00001"},
      {nearest(0.0000001f), " .0000001"},
      {nearest(0.00000015f), " 1.5E-07"},
      {nearest(0.00000005f), " 5E-08"},
      {nearest(0.00000001f), " 1E-08"},
      {nearest(0.000123f), " .000123"},
      {nearest(0.0123456f), " .0123456"},
      {nearest(0.01234567f), " 1.234567E-02"},
      {nearest(1.0f / 3.0f), " .3333333"},
      {nearest(2.0f / 3.0f), " .6666667"},
      {nearest(3.14159265f), " 3.141593"},
      {nearest(123.456f), " 123.456"},
      {nearest(999999.9f), " 999999.9"},
      {1234566.5, " 1234567"},
      {1234567, " 1234567"},
      {9999999, " 9999999"},
      {10000000, " 1E+07"},
      {12345678, " 1.234568E+07"},
      {100000000, " 1E+08"},
      {nearest(1E20f), " 1E+20"},
      {nearest(-1E20f), "-1E+20"},
      // The first rounding to N lands just above a half of the seventh digit.
      {nearest(8.487f), " 8.487001"},
      {nearest(0.65791655f), " .6579166"},
      // N = 99999998 rounds up to ten million and is stripped back to one digit.
      {nearest(0.01f), " .01"},
      {1.0 - 0x1p-24, " .9999999"},
      // Both ends of the range need more than 64 bits for N.
      {largestSingle, " 1.701412E+38"},
      {-largestSingle, "-1.701412E+38"},
      {smallestSingle, " 2.938736E-39"},
      {3 * smallestSingle, " 8.816208E-39"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatNumber(exactSingle(c.value)).view(), c.text) << "value " << c.value;
  }
}

// The digits and exponent of a printed text, or nothing when the text breaks the format.
struct PrintedDecimal {
  bool negative;
  std::uint64_t digits;
  int exponent;
};

std::optional<PrintedDecimal> readPrinted(const std::string& text) {
  if (!keepsNumberFormat(text)) return std::nullopt;
  PrintedDecimal d{text[0] == '-', 0, 0};
  bool afterPoint = false;
  std::size_t i = 1;
  for (; i < text.size() && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      afterPoint = true;
      continue;
    }
    d.digits = d.digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (afterPoint) --d.exponent;
  }
  if (i < text.size()) d.exponent += std::stoi(text.substr(i + 1));
  while (d.digits != 0 && d.digits % 10 == 0) {
    d.digits /= 10;
    ++d.exponent;
  }
  return d;
}

// The expected digits, worked out on the exact decimal expansion that the C library prints
// for a double (every Single is one): N by rounding that digit string half to even, then the
// seven-digit rounding of N.
PrintedDecimal expectedDecimal(double value) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%.200e", std::fabs(value));
  const std::string text = buffer;
  const std::size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  const int leadingPower = std::stoi(text.substr(e + 1));
  int binaryExponent = 0;
  std::frexp(value, &binaryExponent);
  const int scale = static_cast<int>(std::ceil((25 - binaryExponent) * std::log10(2.0)));
  const auto kept = static_cast<std::size_t>(leadingPower + scale + 1);
  EXPECT_TRUE(kept == 8 || kept == 9) << value;
  std::uint64_t n = std::stoull(digits.substr(0, kept));
  const std::string rest = digits.substr(kept);
  const std::size_t lastNonZero = rest.find_last_not_of('0');
  const bool tie = rest[0] == '5' && lastNonZero == 0;
  if (rest[0] > '5' || (rest[0] == '5' && !tie) || (tie && n % 2 == 1)) ++n;
  const std::uint64_t drop = n >= 100000000 ? 100 : 10;
  PrintedDecimal d{value < 0, n / drop, -scale + (drop == 100 ? 2 : 1)};
  if ((n % drop) / (drop / 10) >= 5) ++d.digits;
  while (d.digits % 10 == 0) {
    d.digits /= 10;
    ++d.exponent;
  }
  return d;
}

// Random Singles over the whole exponent range, checked against the exact decimal expansion;
// every text must also keep to the format.
TEST(FormatNumber, MatchesTheExactExpansionAndTheFormat) {
  std::mt19937_64 random(20240517);
  std::uniform_int_distribution<std::uint32_t> significands(1u << 23, (1u << 24) - 1);
  std::uniform_int_distribution<int> exponents(-127, 127);
  for (int i = 0; i < 200000; ++i) {
    const int exponent = exponents(random);
    double value = std::ldexp(significands(random), exponent - 24);
    if (i % 2 == 1) value = -value;
    const std::string text{formatNumber(exactSingle(value)).view()};
    const auto printed = readPrinted(text);
    ASSERT_TRUE(printed.has_value()) << "value " << value << " text \"" << text << '"';
    const PrintedDecimal expected = expectedDecimal(value);
    ASSERT_EQ(printed->negative, expected.negative) << text;
    ASSERT_EQ(printed->digits, expected.digits) << "value " << value << " text " << text;
    ASSERT_EQ(printed->exponent, expected.exponent) << "value " << value << " text " << text;
  }
}

// Fixed notation wherever the digits end within seven places and there are at most seven
// before the point; exponent notation everywhere else.
TEST(FormatNumber, ChoosesFixedOrExponentNotation) {
  const FormatCase cases[] = {
      {nearest(0.0000001f), " .0000001"},  // six zeros, the digit in place 7
      {nearest(0.00000012f), " 1.2E-07"},  // the 2 would stand in place 8
      {nearest(0.0012345f), " .0012345"}, {nearest(0.00123456f), " 1.23456E-03"},
      {nearest(1000000.0f), " 1000000"},  {nearest(1e-10f), " 1E-10"},
      {nearest(2.5e25f), " 2.5E+25"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatNumber(exactSingle(c.value)).view(), c.text) << "value " << c.value;
  }
}

}  // namespace
}  // namespace gainwise
