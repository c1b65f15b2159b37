#pragma once
// The stages of naturalLog, for the checks that measure them one by one.

#include "core/single.hpp"

namespace gainwise {

// The rational approximation of the base-2 logarithm of a significand 0.5 <= t < 1: p(t) / q(t),
// evaluated term by term in Single arithmetic.
Single log2OfSignificand(Single t, FaultPlace where = unmarkedPlace);

// The coefficients, each the Single nearest to the decimal it is known by.
struct LogCoefficients {
  Single numerator[4];
  Single denominator[4];
  Single ln2;
};
const LogCoefficients& logCoefficients();

}  // namespace gainwise
