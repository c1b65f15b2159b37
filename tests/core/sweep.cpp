// The checks of one sweep and their split across threads.

#include "tests/core/sweep.hpp"

#include <cmath>
#include <compare>
#include <cstdio>

#include "core/natural_log.hpp"
#include "tests/core/significand_sweep.hpp"
#include "tests/core/single_support.hpp"

namespace gainwise::testing {
namespace {

// Measures naturalLog against std::log of the same value in double, by absolute error near zero
// and by relative error beyond. The two bounds meet at |ln x| = 2, where 2.5e-7 * 2 is the same
// 5e-7.
void checkLogarithm(Single x, Findings& findings) {
  const double value = toDouble(x);
  const double result = toDouble(naturalLog(x));
  const double truth = std::log(value);
  // An exact zero is required at 1; a result merely within 5e-7 of it fails.
  if (value == 1.0) {
    if (result != 0.0) findings.violated(value);
    return;
  }
  const double error = std::fabs(result - truth);
  if (std::fabs(truth) < 2.0) {
    findings.worstAbsoluteError = std::max(findings.worstAbsoluteError, error);
    // The negated comparison makes a NaN error count as a violation; std::max above keeps the old
    // worst value in that case.
    if (!(error < 5e-7)) findings.violated(value);
  } else {
    findings.worstRelativeError = std::max(findings.worstRelativeError, error / std::fabs(truth));
    if (!(error < 2.5e-7 * std::fabs(truth))) findings.violated(value);
  }
}

// floor + 1 is exact for whole numbers, and so are the differences of these neighbours.
void checkFloorAndOrder(Single x, Single next, Findings& findings) {
  // Negative values tell floor from truncation: for -2.5 a result of -2 fails floor <= value,
  // while -3 passes.
  const Single minusX = exactSingle(-toDouble(x));
  for (const Single v : {x, minusX}) {
    const double value = toDouble(v);
    const double floor = toDouble(floorInt(v));
    const bool whole = floor == std::trunc(floor) && isSingleValue(floor);
    // The equality is needed for huge values such as 2^100, where floor + 1.0 rounds back to floor
    // and the strict test alone would fail.
    if (!whole || !(floor <= value) || !(floor == value || value < floor + 1.0)) {
      findings.violated(value);
    }
  }
  const auto orderOf = [](double difference) {
    return difference < 0   ? std::strong_ordering::less
           : difference > 0 ? std::strong_ordering::greater
                            : std::strong_ordering::equal;
  };
  const Single pairs[][2] = {{x, next}, {next, x}, {x, minusX}, {minusX, x}, {x, x}, {x, Single{}}};
  for (const auto& pair : pairs) {
    if ((pair[0] <=> pair[1]) != orderOf(toDouble(pair[0]) - toDouble(pair[1]))) {
      findings.violated(toDouble(x));
    }
  }
}

// The quotient of the logarithm depends on the significand only; the rest on both.
void checkSignificand(const Sweep& sweep, std::uint32_t s, Findings& findings) {
  const Single t = compose({false, s, 0});
  const double quotientError = std::fabs(toDouble(log2OfSignificand(t)) - std::log2(toDouble(t)));
  findings.worstQuotientError = std::max(findings.worstQuotientError, quotientError);
  if (!(quotientError <= 3.5e-7)) findings.violated(toDouble(t));
  for (const int exponent : sweep.exponents) {
    const Single x = compose({false, s, exponent});
    // Past significand 2^24 - 1 the next larger value carries to 2^23 with the exponent raised by
    // one. At exponent 127 there is no room to carry, so x serves as its own neighbour and must
    // compare as equal.
    const Single next = s + 1 < (1u << 24) ? compose({false, s + 1, exponent})
                        : exponent < 127   ? compose({false, 1u << 23, exponent + 1})
                                           : x;
    checkLogarithm(x, findings);
    checkFloorAndOrder(x, next, findings);
    ++findings.checked;
  }
}

}  // namespace

Findings sweepInParallel(const Sweep& sweep) {
  // The lambda only reads the shared sweep and writes to the Findings it is handed.
  const Findings all = sweepSignificands<Findings>(
      sweep.significandStep,
      [&](std::uint32_t s, Findings& findings) { checkSignificand(sweep, s, findings); });
  std::printf("%ld values; worst errors: quotient %.3g, absolute %.3g, relative %.3g\n",
              all.checked, all.worstQuotientError, all.worstAbsoluteError, all.worstRelativeError);
  return all;
}

}  // namespace gainwise::testing
