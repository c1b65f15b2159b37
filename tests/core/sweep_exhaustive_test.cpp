// The sweep over every positive Single: every significand with every exponent.

#include <gtest/gtest.h>

#include "tests/core/significand_sweep.hpp"
#include "tests/core/sweep.hpp"

namespace gainwise::testing {
namespace {

TEST(Exhaustive, EveryPositiveSingle) {
  const Findings findings = sweepInParallel({1, everyExponent()});
  EXPECT_EQ(findings.checked, 255l << 23);
  EXPECT_EQ(findings.violations, 0) << "first at " << std::hexfloat << findings.firstViolation;
}

}  // namespace
}  // namespace gainwise::testing
