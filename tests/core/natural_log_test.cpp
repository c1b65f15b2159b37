// The logarithm's coefficients and its results to the last bit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "core/natural_log.hpp"
#include "tests/core/significand_sweep.hpp"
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

// The logarithm computed from its rules alone: every step an operation of the exact path, and
// beside each step the same operation in float, which naturalLog uses for steps 4 to 6.
struct StepByStep {
  long steps = 0;
  long floatDisagreements = 0;  // a float step that is not the Single step
  long logDisagreements = 0;    // a result of the program's logarithm that is not the reference
  std::uint32_t first = 0;      // the significand of the first disagreement

  void disagree(long& count, std::uint32_t significand) {
    if (floatDisagreements + logDisagreements == 0) first = significand;
    ++count;
  }
  void merge(const StepByStep& other) {
    if (floatDisagreements + logDisagreements == 0) first = other.first;
    steps += other.steps;
    floatDisagreements += other.floatDisagreements;
    logDisagreements += other.logDisagreements;
  }
};

float asFloat(Single x) {
  return static_cast<float>(toDouble(x));
}

struct Stepper {
  StepByStep& findings;
  std::uint32_t significand;

  Single step(Single exact, float inFloat) {
    ++findings.steps;
    if (toDouble(exact) != static_cast<double>(inFloat)) {
      findings.disagree(findings.floatDisagreements, significand);
    }
    return exact;
  }
  Single terms(const Single (&c)[4], Single t) {
    Single sum = c[0];
    for (int i = 1; i < 4; ++i) {
      const Single product =
          step(singleExact::multiply(sum, t, unmarkedPlace), asFloat(sum) * asFloat(t));
      sum = step(singleExact::add(product, c[i], unmarkedPlace), asFloat(product) + asFloat(c[i]));
    }
    return sum;
  }
  Single quotient(Single t) {
    const Single p = terms(logCoefficients.numerator, t);
    const Single q = terms(logCoefficients.denominator, t);
    return step(singleExact::divide(p, q, unmarkedPlace), asFloat(p) / asFloat(q));
  }
};

Single referenceLog(Single r, int exponent) {
  const Single s = singleExact::add(exactSingle(exponent), r, unmarkedPlace);
  return singleExact::multiply(s, logCoefficients.ln2, unmarkedPlace);
}

// Steps 4 to 6 depend on the significand alone, so every significand shows that float rounding
// is Single rounding at each of them; the program's logarithm is then held to the reference at
// three exponents of each significand, every exponent among them.
TEST(NaturalLog, EverySignificandBitForBitAgainstTheCheckedSteps) {
  const StepByStep findings =
      sweepSignificands<StepByStep>(1, [](std::uint32_t s, StepByStep& found) {
        Stepper stepper{found, s};
        const Single t = compose({false, s, 0});
        const Single r = stepper.quotient(t);
        if (log2OfSignificand(t) != r) found.disagree(found.logDisagreements, s);
        for (const int exponent : {-127 + static_cast<int>(s % 255), 0, 1}) {
          const Single x = compose({false, s, exponent});
          const Single expected = x == single(1) ? Single{} : referenceLog(r, exponent);
          if (naturalLog(x) != expected) found.disagree(found.logDisagreements, s);
        }
      });
  EXPECT_EQ(findings.steps, 13l << 23);  // six steps for p, six for q, the quotient
  EXPECT_EQ(findings.floatDisagreements, 0) << "first at significand " << findings.first;
  EXPECT_EQ(findings.logDisagreements, 0) << "first at significand " << findings.first;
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
