// The Single value set, its rounding and the four operations at their edges.

#include "core/single.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <optional>
#include <random>

#include "tests/core/single_support.hpp"

namespace gainwise::testing {
namespace {

// The significand is 0xAAAAAB, rounded up, so three times this value is 1 + 2^-25 exactly. That is
// a quarter of a unit above 1, which is why the multiplication case below expects exactly 1.0.
const double third = 0x1.555556p-2;  // 0.333333343, the Single nearest to 1/3

struct RoundingCase {
  const char* what;
  double exact;
  Outcome expected;
};

// Singles just above 1 are 2^-23 apart, so 1 + 2^-24 is a tie and goes to 1.0, whose last bit is
// even. 1 + 3 * 2^-24 is the next tie, and its even neighbour is the upper one, 1 + 2^-22. Values
// below 2^-128 become zero before any rounding, so (1 - 2^-30) 2^-128 must not be lifted to the
// smallest value. At the top, (1 - 2^-25) 2^127 lies midway between the largest value and 2^127,
// and the tie goes up and out of range.
TEST(RoundToSingle, RoundsTheExactValueOnce) {
  const RoundingCase cases[] = {
      {"zero", 0.0, value(0.0)},
      {"negative zero becomes the one zero", -0.0, value(0.0)},
      {"just below 2^-128 is zero, not rounded up", std::ldexp(1.0 - pow2(-30), -128), value(0)},
      {"2^-129 is zero", pow2(-129), value(0.0)},
      {"the smallest value", smallest, value(smallest)},
      {"half a unit above 1: tie to even", 1.0 + pow2(-24), value(1.0)},
      {"a hair above the tie rounds up", 1.0 + pow2(-24) + pow2(-50), value(1.0 + pow2(-23))},
      {"one and a half units: tie to even upwards", 1.0 + 3 * pow2(-24), value(1.0 + pow2(-22))},
      {"carry into the exponent", 2.0 - pow2(-25), value(2.0)},
      {"the sign is kept", -(1.0 + 3 * pow2(-24)), value(-(1.0 + pow2(-22)))},
      {"a hair below the top tie gives the largest", std::ldexp(1 - pow2(-25) - pow2(-40), 127),
       value(largest)},
      {"the tie below 2^127 rounds up and overflows", std::ldexp(1 - pow2(-25), 127),
       fault(overflowError)},
      {"2^127 overflows", pow2(127), fault(overflowError)},
      {"a negative overflow", -pow2(130), fault(overflowError)},
  };
  for (const auto& c : cases) {
    // The lambda delays the call until outcomeOf can catch its fault. Outcome compares sign bits
    // too, so a result of -0.0 would fail against the expected 0.0.
    EXPECT_EQ(outcomeOf([&] { return roundToSingle(c.exact); }), c.expected) << c.what;
  }
}

// The parser's rounding converts to float where a float has 24 bits; it must round every
// double as the rule on the bits does: ties, carries, both ends of the range and beyond.
TEST(RoundToSingle, TheFloatConversionRoundsAsTheRuleOnTheBits) {
  // The fixed seed repeats the same million values on every run, so a mismatch can be reproduced.
  std::mt19937_64 random(5);
  // Nonzero results have exponents from -128 to 126 in this scale; the extra ones on each side
  // give values that must become zero or overflow.
  std::uniform_int_distribution<int> exponent(-132, 131);
  for (int i = 0; i < 1'000'000; ++i) {
    // These are the 52 fraction bits of a double. A Single keeps the upper 23, so the lower 29
    // decide the rounding.
    std::uint64_t fraction = random() & ((std::uint64_t{1} << 52) - 1);
    // Clearing the low 29 bits and setting bit 28 leaves exactly half a unit. Bit 29 stays random,
    // so ties occur with both an even and an odd last kept bit.
    if (i % 3 == 1) fraction = (fraction & ~((std::uint64_t{1} << 29) - 1)) | (1u << 28);  // a tie
    // This sets bits 25 to 51: all 23 kept bits and the top of the dropped ones. The value always
    // rounds up, and the carry runs through the whole fraction into the exponent.
    if (i % 3 == 2) fraction |= (std::uint64_t{1} << 52) - (std::uint64_t{1} << 25);  // a carry
    const double exact =
        std::ldexp(1.0 + std::ldexp(static_cast<double>(fraction), -52), exponent(random)) *
        (i % 2 == 0 ? 1 : -1);
    const std::optional<Single> converted = roundToSingleInRange(exact);
    const std::optional<Single> onTheBits = singleExact::roundOnTheBits(exact);
    // Both results must agree on being in range before either optional is dereferenced. ASSERT
    // stops at the first mismatch instead of reporting up to a million.
    ASSERT_EQ(converted.has_value(), onTheBits.has_value()) << std::hexfloat << exact;
    if (converted) {
      ASSERT_EQ(*converted, *onTheBits) << std::hexfloat << exact;
    }
  }
}

enum class Operation { add, multiply, divide };

struct ArithmeticCase {
  const char* what;
  Operation operation;
  double a;
  double b;
  Outcome expected;
};

// Both operands and the operation are evaluated inside outcomeOf, so a fault comes back as its
// number. The enumerators are qualified here because the same plain names call the arithmetic
// functions.
Outcome apply(Operation operation, double a, double b) {
  return outcomeOf([&] {
    switch (operation) {
      case Operation::add:
        return add(single(a), single(b));
      case Operation::multiply:
        return multiply(single(a), single(b));
      case Operation::divide:
        return divide(single(a), single(b));
    }
    // The switch returns for each enumerator; this return gives the lambda a result on the
    // remaining path.
    return Single{};
  });
}

TEST(Arithmetic, EdgeCases) {
  using enum Operation;
  // Singles just below 1 are 2^-24 apart, so 1 minus this amount is nearer to 1 - 2^-24 than to 1.
  // The sum is still expected to be 1.0: with operands 25 binades apart the larger one is returned
  // unrounded.
  const double quarterUnitBelow1 = 0.75 * pow2(-24);
  // At 24 binades apart rounding applies again: 1 - 1.5 * 2^-24 is a tie and goes to the even 1 -
  // 2^-23. The last unit of the largest value is 2^103, so adding 2^102 makes a tie that rounds up
  // to 2^127 and overflows. Products keep all 24 bits down to 2^-128, unlike IEEE floats, which
  // lose bits below 2^-126. The product tie is (1 + 2^-12)^2 = 1 + 2^-11 + 2^-24. Zero divided by
  // zero raises the same fault as five by zero.
  const ArithmeticCase cases[] = {
      {"zero plus a value", add, 0.0, -3.0, value(-3.0)},
      {"a value plus zero", add, smallest, 0.0, value(smallest)},
      {"a value plus its negative is the one zero", add, 1.5, -1.5, value(0.0)},
      {"largest plus half its last unit overflows", add, largest, pow2(102), fault(overflowError)},
      {"2^126 + 2^126 overflows", add, pow2(126), pow2(126), fault(overflowError)},
      {"25 binades apart: the larger, though nearer below", add, 1.0, -quarterUnitBelow1,
       value(1.0)},
      {"25 binades apart, a tie", add, 1.0, -0.5 * pow2(-24), value(1.0)},
      {"24 binades apart: rounded, tie to even", add, 1.0, -0.75 * pow2(-23),
       value(1.0 - pow2(-23))},
      {"24 binades apart upwards", add, 1.0, 0.75 * pow2(-23), value(1.0 + pow2(-23))},
      {"25 binades apart from 2", add, 2.0, -0.75 * pow2(-23), value(2.0)},
      {"a sum below 2^-128 is zero", add, 1.5 * smallest, -smallest, value(0.0)},
      {"a sum of exactly 2^-128", add, 2 * smallest, -smallest, value(smallest)},
      {"one third times three", multiply, third, 3.0, value(1.0)},
      {"largest times one", multiply, largest, 1.0, value(largest)},
      {"2^64 x 2^63 overflows", multiply, pow2(64), pow2(63), fault(overflowError)},
      {"2^-64 x 2^-64 is the smallest", multiply, pow2(-64), pow2(-64), value(smallest)},
      {"2^-65 x 2^-64 is zero", multiply, pow2(-65), pow2(-64), value(0.0)},
      {"below 2^-128 before rounding", multiply, smallest, 1.0 - pow2(-24), value(0.0)},
      {"full precision just above 2^-128", multiply, (1 + pow2(-23)) * pow2(-64), pow2(-64),
       value((1 + pow2(-23)) * smallest)},
      {"full precision just below 2^-126", multiply, (1 - pow2(-24)) * pow2(-63), pow2(-63),
       value((1 - pow2(-24)) * pow2(-126))},
      {"zero times largest", multiply, 0.0, largest, value(0.0)},
      {"a negative times zero is the one zero", multiply, -3.0, 0.0, value(0.0)},
      {"a product on a tie goes to even", multiply, -(1 + pow2(-12)), 1 + pow2(-12),
       value(-(1 + pow2(-11)))},
      {"one by three", divide, 1.0, 3.0, value(third)},
      {"minus one by three", divide, -1.0, 3.0, value(-third)},
      {"one by minus three", divide, 1.0, -3.0, value(-third)},
      {"zero by zero", divide, 0.0, 0.0, fault(divisionByZero)},
      {"five by zero", divide, 5.0, 0.0, fault(divisionByZero)},
      {"zero by five", divide, 0.0, 5.0, value(0.0)},
      {"2^-64 / 2^64 is the smallest", divide, pow2(-64), pow2(64), value(smallest)},
      {"exactly the smallest, negative", divide, 3 * pow2(-64), -3 * pow2(64), value(-smallest)},
      {"half the smallest is zero", divide, smallest, 2.0, value(0.0)},
      {"a quotient of 2^127 overflows", divide, pow2(126), 0.5, fault(overflowError)},
      {"largest by a value just below one overflows", divide, largest, 1 - pow2(-24),
       fault(overflowError)},
      {"largest by one", divide, largest, 1.0, value(largest)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(apply(c.operation, c.a, c.b), c.expected) << c.what;
  }
}

TEST(Arithmetic, FaultsNameTheCallersPlace) {
  constexpr FaultPlace here{0x1234};
  // The unary plus turns each captureless lambda into a plain function pointer. Without it the
  // four lambdas would have four different types and the braced list could not be deduced.
  for (const auto& operation : {+[](FaultPlace p) { divide(single(1), Single{}, p); },
                                +[](FaultPlace p) { add(single(largest), single(largest), p); },
                                +[](FaultPlace p) { multiply(single(largest), single(2), p); },
                                +[](FaultPlace p) { roundToSingle(pow2(127), p); }}) {
    try {
      operation(here);
      // Reached only if the operation returned; without it an operation that raises nothing would
      // pass unnoticed.
      ADD_FAILURE() << "no fault";
    } catch (const RuntimeFault& raised) {
      EXPECT_EQ(raised.place, here);
    }
  }
}

// The exact path rests on these: every sum of operands at most 24 binades apart, and every
// product, of two Singles is exact in a double, so it is rounded only once.
TEST(Arithmetic, SumsAndProductsAreExactInADouble) {
  std::mt19937_64 random(7);
  // The top bit of the 24 is set in every drawn significand, as compose is given normalized parts
  // here.
  std::uniform_int_distribution<std::uint32_t> significand(1u << 23, (1u << 24) - 1);
  std::uniform_int_distribution<int> exponent(-127, 127);
  // With exponents at most 24 apart, two 24-bit significands span at most 48 bits, plus one for a
  // carry. That fits the 53 bits of a double, and so does a 48-bit product. Widening this range
  // much further would make sums inexact.
  std::uniform_int_distribution<int> apart(-24, 24);
  for (int i = 0; i < 200000; ++i) {
    const int ea = exponent(random);
    // Clamping keeps the second exponent in range and can only bring it nearer to the first, so
    // the limit of 24 still holds.
    const int eb = std::clamp(ea + apart(random), -127, 127);
    // Bits 0 and 1 of the counter choose the signs, so four successive rounds cover all four
    // combinations.
    const double a = toDouble(compose({bool(i & 1), significand(random), ea}));
    const double b = toDouble(compose({bool(i & 2), significand(random), eb}));
    const double sum = a + b;
    const double bPart = sum - a;  // the two-sum error terms: both zero when sum is exact
    ASSERT_EQ((a - (sum - bPart)) + (b - bPart), 0.0) << a << " + " << b;
    // fma rounds only once, so it returns the rounding error of a * b itself; zero means the
    // product was exact.
    ASSERT_EQ(std::fma(a, b, -(a * b)), 0.0) << a << " x " << b;
  }
}

TEST(Comparison, OrdersByValue) {
  struct Case {
    double a;
    double b;
    std::strong_ordering expected;
  };
  // The pairs sit where an ordering could break: across zero, between neighbouring binades and
  // between adjacent values. (1 - 2^-24) 2^-126 and 2^-126 are adjacent but differ in exponent.
  // Among negative values the larger magnitude must come first.
  const Case cases[] = {
      {-largest, -smallest, std::strong_ordering::less},
      {-smallest, 0.0, std::strong_ordering::less},
      {-pow2(-127), -smallest, std::strong_ordering::less},  // the two bottom binades
      {smallest, 1.5 * pow2(-127), std::strong_ordering::less},
      {(1 - pow2(-24)) * pow2(-126), pow2(-126), std::strong_ordering::less},
      {pow2(-127), pow2(-127), std::strong_ordering::equal},
      {0.0, smallest, std::strong_ordering::less},
      {smallest, largest, std::strong_ordering::less},
      {2.0, 1.0 + pow2(-23), std::strong_ordering::greater},
      {-1.0, -(1.0 + pow2(-23)), std::strong_ordering::greater},
      {3.0, 3.0, std::strong_ordering::equal},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(single(c.a) <=> single(c.b), c.expected) << c.a << " <=> " << c.b;
  }
  // Zeros reached by cancelling and by multiplying a negative number must equal the default
  // Single, since the value set has only one zero.
  const Single cancelled = add(single(7), single(-7));
  EXPECT_EQ(cancelled <=> multiply(single(-5), Single{}), std::strong_ordering::equal);
  EXPECT_EQ(cancelled <=> Single{}, std::strong_ordering::equal);
}

TEST(FloorInt, LargestWholeNumberNotAbove) {
  const double below1 = 1.0 - pow2(-24);
  // From 2^23 upwards a Single has no fraction bits, so 2^23 - 0.5 is the largest one with a
  // fraction. Its negative goes down to -2^23, which carries into the next binade. Negative
  // fractions of any size, even -2^-128, go to -1.
  const struct {
    double x;
    double expected;
  } cases[] = {
      {0.0, 0.0},
      {2.5, 2.0},
      {-2.5, -3.0},
      {-0.25, -1.0},
      {-1.0, -1.0},
      {below1, 0.0},
      {-below1, -1.0},
      {16777216, 16777216},
      {smallest, 0.0},
      {-smallest, -1.0},
      {-(pow2(22) + 0.5), -(pow2(22) + 1)},
      {largest, largest},
      {-largest, -largest},
      {pow2(23) - 0.5, pow2(23) - 1},
      {-(pow2(23) - 0.5), -pow2(23)},
      {pow2(-127), 0.0},  // the bottom binades
      {-(1 - pow2(-24)) * pow2(-126), -1.0},
  };
  for (const auto& c : cases) {
    // Wrapping both sides in value() compares the sign of zero as well, so a result of -0.0 would
    // fail.
    EXPECT_EQ(value(toDouble(floorInt(single(c.x)))), value(c.expected)) << c.x;
  }
}

TEST(SingleParts, DecomposeAndComposeAreInverse) {
  // The parts stand for significand * 2^(exponent - 24), with the significand from 2^23 to 2^24 -
  // 1. For -3.0 that is 0xC00000 * 2^-22, and 1.0 has exponent 1, not 0.
  const struct {
    double x;
    SingleParts parts;
  } cases[] = {
      {1.0, {false, 1u << 23, 1}},
      {0.5, {false, 1u << 23, 0}},
      {-3.0, {true, 0xC00000u, 2}},
      {smallest, {false, 1u << 23, -127}},
      {largest, {false, 0xFFFFFFu, 127}},
      {-third, {true, 0xAAAAABu, -1}},
      // Each side of the two bottom binades, held in fields of their own.
      {-1.5 * smallest, {true, 0xC00000u, -127}},
      {pow2(-127), {false, 1u << 23, -126}},
      {-(1 - pow2(-24)) * pow2(-126), {true, 0xFFFFFFu, -126}},
      {pow2(-126), {false, 1u << 23, -125}},
  };
  for (const auto& c : cases) {
    const SingleParts parts = decompose(single(c.x));
    EXPECT_EQ(parts.negative, c.parts.negative) << c.x;
    EXPECT_EQ(parts.significand, c.parts.significand) << c.x;
    EXPECT_EQ(parts.exponent, c.parts.exponent) << c.x;
    EXPECT_EQ(toDouble(compose(parts)), c.x);
  }
}

TEST(SingleValues, MembershipOfTheValueSet) {
  // Membership means exactly representable, not merely in range: 16777217 is 2^24 + 1 and needs 25
  // bits. -0.0 is no member because there is only one zero.
  const struct {
    double x;
    bool member;
  } cases[] = {
      {0.0, true},      {-0.0, false},       {largest, true},       {pow2(127), false},
      {smallest, true}, {pow2(-129), false}, {1 + pow2(-23), true}, {1 + pow2(-24), false},
      {0.1, false},     {16777216, true},    {16777217, false},     {-third, true},
  };
  for (const auto& c : cases) EXPECT_EQ(isSingleValue(c.x), c.member) << c.x;
  // exactSingle still accepts -0.0 and turns it into the one zero, although isSingleValue rejects
  // it.
  EXPECT_EQ(exactSingle(-0.0), Single{});
}

}  // namespace
}  // namespace gainwise::testing
