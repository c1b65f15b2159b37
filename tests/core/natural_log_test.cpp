// The logarithm's coefficients and its results to the last bit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "core/natural_log.hpp"
#include "tests/core/single_support.hpp"

namespace gainwise::testing {
namespace {

// The decimal digits as an integer and a power of ten, so that nearness is decided exactly.
struct Decimal {
  std::int64_t digits;
  int tenths;  // value = digits / 10^tenths
};

// |x - decimal| scaled by 10^tenths x 2^(24 - exponent), exactly: at most 24 + 30 bits here.
std::uint64_t scaledDistance(Single x, Decimal decimal) {
  const SingleParts parts = decompose(x);
  const int shift = 24 - parts.exponent;  // x = significand / 2^shift
  std::int64_t pow10 = 1;
  for (int i = 0; i < decimal.tenths; ++i) pow10 *= 10;
  const std::int64_t significand = parts.significand;
  const std::int64_t difference =
      (parts.negative ? -significand : significand) * pow10 - decimal.digits * (1ll << shift);
  return static_cast<std::uint64_t>(difference < 0 ? -difference : difference);
}

// The next Single of larger (step +1) or smaller (step -1) magnitude.
Single neighbour(Single x, int step) {
  SingleParts parts = decompose(x);
  parts.significand = static_cast<std::uint32_t>(static_cast<int>(parts.significand) + step);
  if (parts.significand < (1u << 23)) {
    parts.significand = (1u << 24) - 1;
    --parts.exponent;
  } else if (parts.significand == (1u << 24)) {
    parts.significand = 1u << 23;
    ++parts.exponent;
  }
  return compose(parts);
}

TEST(LogCoefficients, EachIsTheNearestSingleToItsDecimal) {
  const LogCoefficients& k = logCoefficients;
  const struct {
    Single coefficient;
    Decimal decimal;
  } cases[] = {
      {k.numerator[0], {48114748, 7}},
      {k.numerator[1], {610585213, 8}},
      {k.numerator[2], {-886266041, 8}},
      {k.numerator[3], {-205466676, 8}},
      {k.denominator[0], {1, 0}},
      {k.denominator[1], {642784214, 8}},
      {k.denominator[2], {454517078, 8}},
      {k.denominator[3], {353553414, 9}},
      {k.ln2, {693147182, 9}},
  };
  for (const auto& c : cases) {
    const auto own = scaledDistance(c.coefficient, c.decimal);
    EXPECT_LT(own, scaledDistance(neighbour(c.coefficient, -1), c.decimal)) << c.decimal.digits;
    EXPECT_LT(own, scaledDistance(neighbour(c.coefficient, +1), c.decimal)) << c.decimal.digits;
  }
}

TEST(NaturalLog, ResultsToTheLastBit) {
  const struct {
    float x;
    float expected;  // nine digits name one Single exactly
  } cases[] = {
      {1.0f, 0.0f},
      {10.0f, 2.30258512f},
      {100.0f, 4.60517025f},
      {2.0f, 0.693147123f},
      {0.5f, -0.693147242f},
      {4.0f, 1.38629425f},
      {0.99999994f, -1.34067491E-07f},
      {15.999999f, 2.77258873f},
      {16.0f, 2.77258873f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(value(toDouble(naturalLog(single(c.x)))), value(c.expected)) << c.x;
  }
  EXPECT_EQ(toDouble(divide(naturalLog(single(100)), naturalLog(single(10)))), 2.0);
}

TEST(NaturalLog, EndsOfTheRange) {
  EXPECT_NEAR(toDouble(naturalLog(single(smallest))), -88.7228394, 1e-5);
  EXPECT_NEAR(toDouble(naturalLog(single(largest))), 88.0296936, 1e-5);
}

TEST(NaturalLog, ZeroAndNegativeAreIllegal) {
  constexpr FaultPlace here{0x1234};
  for (const double x : {0.0, -1.0, -smallest, -largest}) {
    try {
      naturalLog(single(x), here);
      ADD_FAILURE() << x;
    } catch (const RuntimeFault& raised) {
      EXPECT_EQ(raised.error, illegalFunctionCall) << x;
      EXPECT_EQ(raised.place, here) << x;
    }
  }
}

}  // namespace
}  // namespace gainwise::testing
