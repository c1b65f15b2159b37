// Printed numbers read back over a sample of significands, quick enough for every run.

#include <gtest/gtest.h>

#include "tests/core/nearest_single.hpp"
#include "tests/core/round_trip.hpp"

namespace gainwise::testing {
namespace {

// The reference itself, on decimals whose nearest Single is known by construction: midpoints
// between neighbours go to the even one, and the ends of the range.
TEST(NearestSingle, RoundsDecimalsExactly) {
  struct Case {
    Decimal decimal;
    Binary nearest;
  };
  const Case cases[] = {
      {{1, 0}, {1u << 23, 1}},
      {{16777217, 0}, {1u << 23, 25}},        // a midpoint, to the even one below
      {{16777219, 0}, {(1u << 23) + 2, 25}},  // a midpoint, to the even one above
      {{1, -1}, {13421773, -3}},              // 0.1
      {{8487, -3}, {8899265, 4}},             // 8.487
      {{1701411, 32}, {16777208, 127}},       // just below the largest
      {{17014117, 31}, {16777215, 127}},      // the largest
      {{1701412, 32}, {1u << 23, 128}},       // rounds to 2^127: overflow
      {{2938736, -45}, {1u << 23, -127}},     // the smallest
      {{1469368, -45}, {}},                   // below 2^-128: zero
      {{5, -1}, {1u << 23, 0}},               // 0.5, exact
      {{999999875, -3}, {15999998, 20}},      // 999999.875, exact
  };
  for (const auto& c : cases) {
    const Binary got = nearestSingle(c.decimal);
    EXPECT_EQ(got, c.nearest) << c.decimal.digits << "E" << c.decimal.exponent << " gave "
                              << got.significand << " x 2^(" << got.exponent << " - 24)";
  }
}

TEST(RoundTrip, SampledSignificandsAtSpreadAndEveryExponent) {
  RoundTripFindings findings = sweepRoundTrips({997, spreadOfExponents()});
  findings.merge(sweepRoundTrips({16381, everyExponent()}));
  EXPECT_EQ(findings.faults, 0) << findings.firstFault;
}

}  // namespace
}  // namespace gainwise::testing
