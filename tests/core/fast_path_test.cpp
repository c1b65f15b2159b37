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

}  // namespace
}  // namespace gainwise::testing
