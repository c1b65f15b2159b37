#pragma once
// Sweeps over significands and exponents: the logarithm within its error bounds, floorInt and
// comparison against exact double arithmetic, split across the machine's threads.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gainwise::testing {

struct Sweep {
  std::uint32_t significandStep;
  std::vector<int> exponents;
};

struct Findings {
  long checked = 0;
  long violations = 0;
  double firstViolation = 0.0;
  double worstQuotientError = 0.0;  // against log2 of the significand
  double worstAbsoluteError = 0.0;  // where |ln x| < 2
  double worstRelativeError = 0.0;  // elsewhere

  void violated(double x) {
    if (violations++ == 0) firstViolation = x;
  }
  void merge(const Findings& other) {
    if (violations == 0 && other.violations != 0) firstViolation = other.firstViolation;
    checked += other.checked;
    violations += other.violations;
    worstQuotientError = std::max(worstQuotientError, other.worstQuotientError);
    worstAbsoluteError = std::max(worstAbsoluteError, other.worstAbsoluteError);
    worstRelativeError = std::max(worstRelativeError, other.worstRelativeError);
  }
};

// Every significand step-th significand, with each of the exponents; prints the worst errors.
Findings sweepInParallel(const Sweep& sweep);

}  // namespace gainwise::testing
