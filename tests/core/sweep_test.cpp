// The sweep over a sample of significands and exponents, quick enough for every run.

#include <gtest/gtest.h>

#include "tests/core/sweep.hpp"

namespace gainwise::testing {
namespace {

TEST(Sweep, SampledSignificandsAndExponents) {
  const Findings findings =
      sweepInParallel({17, {-127, -126, -125, -64, -1, 0, 1, 2, 4, 5, 24, 64, 127}});
  EXPECT_EQ(findings.violations, 0) << "first at " << std::hexfloat << findings.firstViolation;
}

}  // namespace
}  // namespace gainwise::testing
