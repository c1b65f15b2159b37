#pragma once
// The stages of naturalLog, for the checks that measure them one by one.

#include "core/single.hpp"

namespace gainwise {

// The coefficients, each the Single nearest to the decimal it is known by.
struct LogCoefficients {
  Single numerator[4];
  Single denominator[4];
  Single ln2;
};

// Written in hexadecimal: a decimal literal would round to double first and could then round
// to the wrong Single.
inline constexpr LogCoefficients logCoefficients{
    .numerator = {{0x1.33ef34p+2f}, {0x1.86c648p+2f}, {-0x1.1b9aeap+3f}, {-0x1.06ff52p+1f}},
    // 4.8114748, 6.10585213, -8.86266041, -2.05466676
    .denominator = {{0x1p+0f}, {0x1.9b61c4p+2f}, {0x1.22e414p+2f}, {0x1.6a09e8p-2f}},
    // 1, 6.42784214, 4.54517078, 0.353553414
    .ln2 = {0x1.62e430p-1f},  // 0.693147182
};

// The rational approximation of the base-2 logarithm of a significand 0.5 <= t < 1: p(t) / q(t),
// term by term in a fixed order, each term rounded as the Single operation rounds it.
Single log2OfSignificand(Single t) noexcept;

}  // namespace gainwise
