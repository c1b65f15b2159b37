// The inline operations against their exact path on random operands drawn from the whole value
// set, weighted towards where the float path must give up: zeros and the two bottom binades as
// operands, sums that cancel or fall under the shift rule, and products and quotients that
// land near 2^-128, near 2^-126 or near 2^127.

#include <gtest/gtest.h>

#include "tests/core/fast_path.hpp"
#include "tests/core/operand_source.hpp"

namespace gainwise::testing {
namespace {

TEST(FastPath, GivesTheExactPathsResultOrFault) {
  OperandSource source(2025);
  // One operand in 64 is zero.
  const auto draw = [&](int exponent) {
    return source.uniform(0, 63) == 0 ? Single{} : source.operand(exponent);
  };
  PathFindings findings;
  for (int i = 0; i < 400'000; ++i) {
    const int ea = source.uniform(-127, 127);
    const Single a = draw(ea);
    int eb = 0;
    switch (i % 4) {
      case 0:  // sums: cancellation, rounding, and the shift rule at 25 binades apart
        eb = ea + source.uniform(-27, 27);
        break;
      case 1:  // products near the bottom and the top of the range
        eb = (i & 4 ? -128 : 126) - ea + source.uniform(-3, 3);
        break;
      case 2:  // quotients near the bottom and the top of the range
        eb = ea - (i & 4 ? -128 : 126) + source.uniform(-3, 3);
        break;
      default:
        eb = source.uniform(-127, 127);
    }
    const Single b = draw(eb);
    for (const Operation& operation : {addition, multiplication, division}) {
      comparePaths(operation, a, b, findings);
    }
  }
  EXPECT_EQ(findings.disagreements, 0) << findings.first;
}

// A bottom binade is stored as a float of 2^127 or more, an infinity or a not-a-number: beside
// every magnitude of the other operand, of either sign and in either place, the float path
// must hand it on wherever a float result would still look like a Single.
TEST(FastPath, HandsOnTheBottomBinadesBesideEveryMagnitude) {
  const SingleParts bottomBinades[] = {
      {false, 1u << 23, -127},   // 2^-128: the float 2^127
      {false, 0xFFFFFFu, -127},  // just below 2^-127
      {false, 1u << 23, -126},   // 2^-127: the float infinity
      {true, 0xC00000u, -126},   // a not-a-number
  };
  const std::uint32_t significands[] = {1u << 23, 0xC00000u, 0xFFFFFFu};  // 0.5, 0.75, below 1
  PathFindings findings;
  for (const SingleParts& bottom : bottomBinades) {
    const Single tiny = compose(bottom);
    for (int e = -127; e <= 127; ++e) {
      for (const std::uint32_t s : significands) {
        for (const bool negative : {false, true}) {
          const Single other = compose({negative, s, e});
          for (const Operation& operation : {addition, multiplication, division}) {
            comparePaths(operation, tiny, other, findings);
            comparePaths(operation, other, tiny, findings);
          }
        }
      }
    }
  }
  EXPECT_EQ(findings.disagreements, 0) << findings.first;
}

}  // namespace
}  // namespace gainwise::testing
