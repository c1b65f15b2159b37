// The inline operations against their exact path with every Single, of either sign, as the
// first operand. The partners come from the first operand: its neighbour (cancellation), itself
// (doubling, and overflow at the top), values 24 and 25 binades below it (rounding, and the
// shift rule for a power of two), and values whose exponent puts the product or quotient near
// 2^-128, 2^-126, 1 or 2^127, chosen by a hash of the significand so that every exponent meets
// every such target.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "tests/core/fast_path.hpp"
#include "tests/core/significand_sweep.hpp"

namespace gainwise::testing {
namespace {

// Where products and quotients land: e of the result, or one below it for a product and one
// above for a quotient (so a quotient never overflows here: that is left to the random draws).
constexpr int targets[] = {-128, -127, -126, -125, -124, 0, 1, 125, 126};

Single partner(std::uint32_t significand, int exponent, bool negative) {
  return compose({negative, significand, std::clamp(exponent, -127, 127)});
}

void compareWithPartners(std::uint32_t s, int e, bool negative, PathFindings& findings) {
  const Single x = compose({negative, s, e});
  const std::uint32_t hash = s * 0x9E3779B1u;
  const std::uint32_t other = 0x800000u | (hash >> 9);
  const int target = targets[(hash >> 4) % std::size(targets)];
  // The neighbour above in magnitude (below, at the very top), with the other sign.
  const bool binadeTop = s + 1 == (1u << 24);
  const Single neighbour = binadeTop && e == 127 ? compose({!negative, s - 1, e})
                           : binadeTop           ? compose({!negative, 1u << 23, e + 1})
                                                 : compose({!negative, s + 1, e});
  comparePaths(addition, x, neighbour, findings);
  comparePaths(addition, x, x, findings);
  comparePaths(addition, x, partner(other, e - 24, !negative), findings);
  comparePaths(addition, x, partner(other, e - 25, !negative), findings);
  comparePaths(multiplication, x, partner(other, target + 1 - e, (hash & 1) != 0), findings);
  comparePaths(division, x, partner(other, e - target, (hash & 2) != 0), findings);
}

TEST(FastPath, EverySingleWithItsPartners) {
  const std::vector<int> exponents = everyExponent();
  const PathFindings findings =
      sweepSignificands<PathFindings>(1, [&](std::uint32_t s, PathFindings& found) {
        for (const int e : exponents) {
          compareWithPartners(s, e, false, found);
          compareWithPartners(s, e, true, found);
        }
      });
  EXPECT_EQ(findings.compared, (std::int64_t{255} << 23) * 2 * 6);
  EXPECT_EQ(findings.disagreements, 0) << findings.first;
}

}  // namespace
}  // namespace gainwise::testing
