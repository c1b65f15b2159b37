// Printed numbers read back over every significand: at a spread of exponents, and at every
// exponent for a sample of significands. Takes minutes in a debug build.

#include <gtest/gtest.h>

#include "tests/core/round_trip.hpp"

namespace gainwise::testing {
namespace {

TEST(Exhaustive, EverySignificandPrintedAndReadBack) {
  const RoundTripFindings findings = sweepRoundTrips({1, spreadOfExponents()});
  EXPECT_EQ(findings.checked, static_cast<long>(spreadOfExponents().size()) << 23);
  EXPECT_EQ(findings.faults, 0) << findings.firstFault;
}

TEST(Exhaustive, SampledSignificandsAtEveryExponent) {
  const RoundTripFindings findings = sweepRoundTrips({509, everyExponent()});
  EXPECT_EQ(findings.faults, 0) << findings.firstFault;
}

}  // namespace
}  // namespace gainwise::testing
