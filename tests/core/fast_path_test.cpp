// The inline operations against their exact path on random operands drawn from the whole value
// set, weighted towards where the float path must give up: zeros and the two bottom binades as
// operands, sums that cancel or fall under the shift rule, and products and quotients that
// land near 2^-128, near 2^-126 or near 2^127.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "tests/core/fast_path.hpp"

namespace gainwise::testing {
namespace {

struct OperandSource {
  std::mt19937_64 random{2025};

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

  // Any exponent is clamped into the value set; one draw in 64 is zero.
  Single operand(int exponent) {
    if (uniform(0, 63) == 0) return Single{};
    return compose({(random() & 1) != 0, significand(), std::clamp(exponent, -127, 127)});
  }
};

TEST(FastPath, GivesTheExactPathsResultOrFault) {
  OperandSource source;
  PathFindings findings;
  for (int i = 0; i < 400'000; ++i) {
    const int ea = source.uniform(-127, 127);
    const Single a = source.operand(ea);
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
    const Single b = source.operand(eb);
    for (const Operation& operation : {addition, multiplication, division}) {
      comparePaths(operation, a, b, findings);
    }
  }
  EXPECT_EQ(findings.disagreements, 0) << findings.first;
}

}  // namespace
}  // namespace gainwise::testing
