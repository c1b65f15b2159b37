// Where operands and results are at least 2^-126 and below 2^127, Single arithmetic rounds as
// the machine's binary32 float does; the one exception is the shift rule of addition, which
// keeps a power of two when the correctly rounded sum lies just below it. Random operands are
// drawn to hit ties, carries, cancellation, the shift rule and both ends of the range.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "tests/core/operand_source.hpp"
#include "tests/core/single_support.hpp"

namespace gainwise::testing {
namespace {

// Exponents from here up keep a value a normal float: 2^-126 <= |x| < 2^127.
constexpr int normalFloatExponent = -125;

bool isShiftRuleCase(Single a, Single b) {
  const SingleParts pa = decompose(a);
  const SingleParts pb = decompose(b);
  const auto& larger = pa.exponent > pb.exponent ? pa : pb;
  const auto& smaller = pa.exponent > pb.exponent ? pb : pa;
  return larger.exponent - smaller.exponent == 25 && larger.significand == 0x800000u &&
         larger.negative != smaller.negative && smaller.significand > 0x800000u;
}

struct Tally {
  int compared = 0;
  int shiftRuleCases = 0;
  int disagreements = 0;
};

using SingleOperation = Single (*)(Single, Single, FaultPlace);

struct Operation {
  const char* name;
  SingleOperation own;
  float (*peer)(float, float);
  double (*wide)(double, double);  // the exact result, or a double rounding of it
  bool isSum;
};

Tally compareWithFloat(const Operation& operation, int pairs) {
  OperandSource source(2024);
  Tally tally;
  for (int i = 0; i < pairs; ++i) {
    const int ea = source.uniform(-125, 127);
    // Near exponents for sums, where the rounding happens; anything for products and quotients.
    const int eb = operation.isSum ? ea + source.uniform(-30, 30) : source.uniform(-125, 127);
    const Single a = source.operand(ea, normalFloatExponent);
    const Single b = source.operand(eb, normalFloatExponent);
    const float expected =
        operation.peer(static_cast<float>(toDouble(a)), static_cast<float>(toDouble(b)));
    // Rounding is monotonic and both limits are doubles: a rounded magnitude above 2^-126 means
    // an exact one above it.
    const double wide = operation.wide(toDouble(a), toDouble(b));
    if (!(std::fabs(wide) > pow2(-126)) || !(std::fabs(expected) < 0x1p127f)) continue;
    ++tally.compared;
    const Single own = operation.own(a, b, unmarkedPlace);
    if (operation.isSum && isShiftRuleCase(a, b)) {
      ++tally.shiftRuleCases;
      const Single larger = std::fabs(toDouble(a)) > std::fabs(toDouble(b)) ? a : b;
      EXPECT_EQ(value(toDouble(own)), value(toDouble(larger)))
          << toDouble(a) << " + " << toDouble(b);
      EXPECT_EQ(std::fabs(expected),
                std::nextafter(std::fabs(static_cast<float>(toDouble(larger))), 0.f));
      continue;
    }
    if (toDouble(own) != static_cast<double>(expected) && ++tally.disagreements <= 5) {
      ADD_FAILURE() << operation.name << std::hexfloat << ": " << toDouble(a) << " and "
                    << toDouble(b) << " give " << toDouble(own) << " but float gives " << expected;
    }
  }
  return tally;
}

// Both the operations and their exact path on doubles, which the operations take only at the
// range's ends.
TEST(FloatAgreement, RoundsAsBinary32InItsRange) {
  const auto sum = [](auto x, auto y) { return x + y; };
  const auto product = [](auto x, auto y) { return x * y; };
  const auto quotient = [](auto x, auto y) { return x / y; };
  const Operation operations[] = {
      {"add", add, sum, sum, true},
      {"exact add", singleExact::add, sum, sum, true},
      {"multiply", multiply, product, product, false},
      {"exact multiply", singleExact::multiply, product, product, false},
      {"divide", divide, quotient, quotient, false},
      {"exact divide", singleExact::divide, quotient, quotient, false},
  };
  constexpr int pairs = 500'000;
  for (const auto& operation : operations) {
    const Tally tally = compareWithFloat(operation, pairs);
    EXPECT_EQ(tally.disagreements, 0) << operation.name;
    EXPECT_GT(tally.compared, pairs / 3) << operation.name;
    if (operation.isSum) {
      EXPECT_GT(tally.shiftRuleCases, 100) << "too few draws of the shift rule's exception";
    }
    std::printf("%s: %d pairs compared, %d under the shift rule\n", operation.name, tally.compared,
                tally.shiftRuleCases);
  }
}

}  // namespace
}  // namespace gainwise::testing
