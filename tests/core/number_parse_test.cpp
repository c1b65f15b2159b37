#include "core/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

namespace gainwise {
namespace {

constexpr double largestSingle = 0x0.ffffffp127;
constexpr double smallestSingle = 0x1p-128;

// The Single nearest to a decimal in the range where it agrees with float.
double nearest(float value) {
  return static_cast<double>(value);
}

struct ParseCase {
  std::string text;
  double value;
  std::size_t stop;  // the position returned
};

void expectParses(const ParseCase& c) {
  const ParseResult result = parseNumber(c.text, 0);
  EXPECT_FALSE(result.overflow) << '"' << c.text << '"';
  EXPECT_EQ(toDouble(result.value), c.value) << '"' << c.text << '"';
  if (c.value == 0) {
    EXPECT_EQ(result.value, Single{}) << '"' << c.text << "\" gave another zero";
  }
  EXPECT_EQ(result.position, c.stop) << '"' << c.text << '"';
}

TEST(ParseNumber, ReadsEmptyAndMarkOnlyFieldsAsZero) {
  const ParseCase cases[] = {
      {"", 0, 0},    {"-", 0, 1},  {"+", 0, 1},     {".", 0, 1}, {"E", 0, 1},
      {"d", 0, 1},   {"%", 0, 1},  {"#", 0, 1},     {"!", 0, 1}, {"&", 0, 1},
      {"   ", 0, 3}, {"-0", 0, 2}, {"-.0E5", 0, 5},
  };
  for (const auto& c : cases) expectParses(c);
}

TEST(ParseNumber, SkipsBlanksAndStopsWhereTheNumberEnds) {
  const ParseCase cases[] = {
      {"- 5", -5, 3},
      {"1 E 5", 100000, 5},
      {"1\t2\n3", 123, 5},
      {" . 5 ", 0.5, 5},
      {"2.7%", nearest(2.7f), 4},
      {"1.5!", 1.5, 4},
      {"1.5#", 1.5, 4},
      {"1E5%", 100000, 3},  // no mark after an exponent
      {"1%E5", 1, 2},
      {"1.2.3", nearest(1.2f), 3},
      {"12abc", 12, 2},
      {"+-1", 0, 1},
      {"--1", 0, 1},
      {"1E5.5", 100000, 3},
      {"1E--", 1, 3},
      {"1E", 1, 2},
      {"1e-", 1, 3},
      {"1D2", 100, 3},
      {"1E+2", 100, 4},
      {"-&H10", 0, 1},  // the ampersand ends an empty decimal mantissa
      {"7,8", 7, 1},
  };
  for (const auto& c : cases) expectParses(c);
}

TEST(ParseNumber, StartsAtTheGivenPosition) {
  EXPECT_EQ(toDouble(parseNumber("1, -2.5", 2).value), -2.5);
  EXPECT_EQ(parseNumber("1, -2.5", 2).position, 7u);
  EXPECT_EQ(parseNumber("12", 9).position, 2u);  // beyond the end: nothing is read
}

TEST(ParseNumber, RoundsOnTheShortAndTheLongPath) {
  const ParseCase cases[] = {
      {"16777217", 16777216, 8},  // a tie, to even
      {"16777219", 16777220, 8},  // a tie, to even upwards
      {"123456789", 123456792, 9},
      {"0.1", nearest(0.1f), 3},
      {"8.487", nearest(8.487f), 5},
      {"3.14159265", nearest(3.14159265f), 10},
      {"1.70141E38", nearest(1.70141E38f), 10},
      {"3E-39", std::ldexp(std::nearbyint(std::ldexp(3e-39, 151)), -151), 5},
      {"2.9387359E-39", smallestSingle, 13},
      {"5000000000000000000E-55", nearest(5E-37f), 23},
      // Digits beyond the accumulation limit only move the exponent and the sticky bit.
      {"12345678901234567890123456789", nearest(1.2345679e28f), 29},
      {".000000000000000000000000000000000000001E39", 1, 43},
      // (2^24 + 1) x 2^39 + 128: rounding to 56 bits lands on a 24-bit tie, which goes to even,
      // while a dropped non-zero digit keeps the value above the tie.
      {"9223372586610589824", 0x1p63, 19},
      {"9223372586610589824.1", 0x1.000002p63, 21},
      {"9223372586610589824.0000", 0x1p63, 24},
      // Accumulation stops at 0x1999000000000000: the last digit only sets the sticky bit.
      {"18446098110628233345", 0x1.fffb68p63, 20},
      // 2^60 - 1: rounding to 56 bits carries into a 57th.
      {"1152921504606846975", 0x1p60, 19},
      // A quotient whose dropped bits are exactly a half, with a remainder: rounded up.
      {"43495258732055044E-30", 0x1.87c53ep-45, 21},
  };
  for (const auto& c : cases) expectParses(c);
}

TEST(ParseNumber, UnderflowsToZero) {
  const ParseCase cases[] = {
      {"1E-39", 0, 5},
      {"1E-99999", 0, 8},
      {"5000000000000000000E-56", 0, 23},
      {"0E-40", 0, 5},
      {"0E38", 0, 4},
      {"-1E-40", 0, 6},
      {"." + std::string(40, '0'), 0, 41},
      {"." + std::string(200, '0') + "1E-32767", 0, 209},
      {"1" + std::string(250, '0') + "E-32767", 0, 258},
  };
  for (const auto& c : cases) expectParses(c);
}

TEST(ParseNumber, ReportsOverflow) {
  const std::string texts[] = {
      "1.70142E38",
      "1E39",
      "0E39",
      "1E99999",
      "-1E39",
      "170141183460469231731687303715884105727",  // 2^127 - 1
      std::string(200, '9') + "E99999",
      std::string(255, '9'),
      std::string(246, '1') + "E32767",
      "." + std::string(240, '0') + "1E32767",
      "&H10000",
      "&O200000",
  };
  for (const auto& text : texts) {
    EXPECT_TRUE(parseNumber(text, 0).overflow) << '"' << text << '"';
  }
}

TEST(ParseNumber, ReadsRadixNumbersAsSixteenBitWholeNumbers) {
  const ParseCase cases[] = {
      {"&HFFFF", -1, 6},  {"&H7FFF", 32767, 6}, {"&H8000", -32768, 6}, {"&h1f", 31, 4},
      {"&17", 15, 3},     {"&O17", 15, 4},      {"&O17E2", 1500, 6},   {"&H1E2", 482, 5},
      {"&H", 0, 2},       {"&O", 0, 2},         {"&18", 1, 2},         {"&H1G", 1, 3},
      {"& H 1 0", 16, 7}, {"&O17%", 15, 5},
  };
  for (const auto& c : cases) expectParses(c);
}

// The value of a random short decimal text against the correctly rounded conversion of the C
// library. While I stays below 2^24 and the power of ten is exact as a Single (10^0 to 10^10),
// one rounding happens and the two must agree. The long path rounds twice (to 56, then 24 bits)
// and larger powers of ten are themselves rounded, so there the value may be one unit in the
// last place away, never more.
TEST(ParseNumber, AgreesWithCorrectRounding) {
  std::mt19937_64 random(77);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int i = 0; i < 200000; ++i) {
    const bool shortText = i % 2 == 0;
    const int digitCount = shortText ? 1 + below(7) : 8 + below(18);
    std::string digits;
    for (int d = 0; d < digitCount; ++d) digits += static_cast<char>('0' + below(10));
    const int point = below(digitCount + 1);
    const int exponent = shortText ? below(21) - 10 + (digitCount - point) : below(67) - 30 - point;
    const std::string text = digits.substr(0, static_cast<std::size_t>(point)) + "." +
                             digits.substr(static_cast<std::size_t>(point)) + "E" +
                             std::to_string(exponent);
    const float expected = std::strtof(text.c_str(), nullptr);
    if (!std::isnormal(expected) || expected > largestSingle) continue;
    const ParseResult result = parseNumber(text, 0);
    ASSERT_FALSE(result.overflow) << text;
    ASSERT_EQ(result.position, text.size()) << text;
    const auto got = static_cast<float>(toDouble(result.value));
    ASSERT_EQ(static_cast<double>(got), toDouble(result.value)) << text;
    const bool shortPath = digitCount <= 7;  // below 2^24
    const int k = exponent - (digitCount - point);
    if (shortPath && k >= -10 && k <= 10) {
      ASSERT_EQ(got, expected) << text;
    } else {
      ASSERT_TRUE(got == expected || got == std::nextafter(expected, 0.0f) ||
                  got == std::nextafter(expected, 1e38f))
          << text << " gave " << got << " instead of " << expected;
    }
  }
}

// A field of the common form (sign, up to seven digits with a point, an exponent of one or two
// digits) is
// read without the whole grammar's steps; the same field with a blank after every character
// can only be read by them. Both must give the same value and stop at the same place.
TEST(ParseNumber, CommonFieldsReadAsTheWholeGrammarReadsThem) {
  const auto spaced = [](std::string_view text) {
    std::string out;
    for (const char c : text) (out += c) += ' ';
    return out;
  };
  const auto compare = [&](const std::string& text) {
    const ParseResult plain = parseNumber(text + ",1", 0);
    const std::string blanks = spaced(text);
    const ParseResult whole = parseNumber(blanks + ",1", 0);
    EXPECT_EQ(plain.overflow, whole.overflow) << text;
    EXPECT_EQ(plain.value, whole.value) << text << " read as " << toDouble(plain.value);
    EXPECT_EQ(plain.position, text.size()) << text;
    EXPECT_EQ(whole.position, blanks.size()) << text;
  };
  for (const char* text :
       {"22E-4",    "-3.25e+2",    "1.5D3",      "9999999E9",  ".0000001E-9", "-.5",
        "16777215", "0.1",         "7.",         "+0E9",       "-",           "",
        ".",        "1234567.E-9", "1.70141E38", "1.70142E38", "1E39",        "0E39",
        "3E-39",    "1E-39",       "5E-55",      "5E-56"}) {
    compare(text);
  }
  std::mt19937 random(3);
  for (int i = 0; i < 200'000; ++i) {
    std::string text = random() % 2 ? "-" : "";
    const int digits = static_cast<int>(random() % 8);
    const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 2));
    for (int d = 0; d <= digits; ++d) {
      if (d == point) text += '.';
      if (d < digits) text += static_cast<char>('0' + random() % 10);
    }
    if (random() % 2) {
      text += std::string("E") + "+-"[random() % 2] + std::to_string(random() % 60);
    }
    compare(text);
  }
}

}  // namespace
}  // namespace gainwise
