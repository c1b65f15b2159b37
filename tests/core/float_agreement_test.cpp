// Where operands and results are at least 2^-126 and below 2^127, Single arithmetic rounds as
// the machine's binary32 float does; the one exception is the shift rule of addition, which
// keeps a power of two when the correctly rounded sum lies just below it. Random operands are
// drawn to hit ties, carries, cancellation, the shift rule and both ends of the range.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "tests/core/single_support.hpp"

namespace gainwise::testing {
namespace {

struct OperandSource {
  std::mt19937_64 random{2024};

  int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

  // Uniform bits, a power of two, trailing zeros (ties), or all ones near the top (carries).
  std::uint32_t significand() {
    const auto bits = static_cast<std::uint32_t>(random()) & 0xFFFFFFu;
    switch (uniform(0, 3)) {
      case 0:
        return 0x800000u | bits;
      case 1:
        return 0x800000u;
      case 2:
        return (0x800000u | bits) & ~((1u << uniform(0, 23)) - 1);
      default:
        return 0xFFFFFFu - (bits & 0xFu);
    }
  }

  // An exponent that keeps the value a normal float: 2^-126 <= |x| < 2^127.
  Single operand(int exponent) {
    return compose({(random() & 1) != 0, significand(), std::clamp(exponent, -125, 127)});
  }
};

bool isOneStepTwoCase(Single a, Single b) {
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

enum class Operation { add, multiply, divide };

Tally compareWithFloat(Operation operation, int pairs) {
  OperandSource source;
  Tally tally;
  for (int i = 0; i < pairs; ++i) {
    const int ea = source.uniform(-125, 127);
    // Near exponents for sums, where the rounding happens; anything for products and quotients.
    const int eb =
        operation == Operation::add ? ea + source.uniform(-30, 30) : source.uniform(-125, 127);
    const Single a = source.operand(ea);
    const Single b = source.operand(eb);
    const float fa = static_cast<float>(a.value);
    const float fb = static_cast<float>(b.value);
    double wide = 0.0;  // the exact result or a double rounding of it
    float expected = 0.0f;
    switch (operation) {
      case Operation::add:
        wide = a.value + b.value;
        expected = fa + fb;
        break;
      case Operation::multiply:
        wide = a.value * b.value;
        expected = fa * fb;
        break;
      case Operation::divide:
        wide = a.value / b.value;
        expected = fa / fb;
        break;
    }
    // Rounding is monotonic and both limits are doubles: a rounded magnitude above 2^-126 means
    // an exact one above it.
    if (!(std::fabs(wide) > pow2(-126)) || !(std::fabs(expected) < 0x1p127f)) continue;
    ++tally.compared;
    const Single own = operation == Operation::add        ? add(a, b)
                       : operation == Operation::multiply ? multiply(a, b)
                                                          : divide(a, b);
    if (operation == Operation::add && isOneStepTwoCase(a, b)) {
      ++tally.shiftRuleCases;
      const Single larger = std::fabs(a.value) > std::fabs(b.value) ? a : b;
      EXPECT_EQ(value(own.value), value(larger.value)) << a.value << " + " << b.value;
      EXPECT_EQ(std::fabs(expected),
                std::nextafter(std::fabs(static_cast<float>(larger.value)), 0.f));
      continue;
    }
    if (own.value != static_cast<double>(expected) && ++tally.disagreements <= 5) {
      ADD_FAILURE() << std::hexfloat << a.value << " and " << b.value << ": " << own.value
                    << " but float gives " << expected;
    }
  }
  return tally;
}

TEST(FloatAgreement, RoundsAsBinary32InItsRange) {
  const struct {
    Operation operation;
    const char* name;
  } operations[] = {
      {Operation::add, "add"},
      {Operation::multiply, "multiply"},
      {Operation::divide, "divide"},
  };
  constexpr int pairs = 1'000'000;
  for (const auto& op : operations) {
    const Tally tally = compareWithFloat(op.operation, pairs);
    EXPECT_EQ(tally.disagreements, 0) << op.name;
    EXPECT_GT(tally.compared, pairs / 3) << op.name;
    if (op.operation == Operation::add) {
      EXPECT_GT(tally.shiftRuleCases, 100) << "too few draws of the shift rule's exception";
    }
    std::printf("%s: %d pairs compared, %d under the shift rule\n", op.name, tally.compared,
                tally.shiftRuleCases);
  }
}

}  // namespace
}  // namespace gainwise::testing
