// The natural logarithm: the exponent plus a rational approximation of the significand's base-2
// logarithm, times ln 2. Every operation is a Single one, in a fixed order, so the last bit of
// each result is the same everywhere.

#include "core/natural_log.hpp"

#include "core/single.hpp"

namespace gainwise {

namespace {

// Written in hexadecimal: a decimal literal would round to double first and could then round
// to the wrong Single.
constexpr LogCoefficients coefficients{
    .numerator = {{0x1.33ef34p+2}, {0x1.86c648p+2}, {-0x1.1b9aeap+3}, {-0x1.06ff52p+1}},
    // 4.8114748, 6.10585213, -8.86266041, -2.05466676
    .denominator = {{0x1p+0}, {0x1.9b61c4p+2}, {0x1.22e414p+2}, {0x1.6a09e8p-2}},
    // 1, 6.42784214, 4.54517078, 0.353553414
    .ln2 = {0x1.62e430p-1},  // 0.693147182
};

// p = c0, then three times p = p * t + c_i.
Single evaluateTerms(const Single (&terms)[4], Single t, FaultPlace where) {
  Single sum = terms[0];
  for (int i = 1; i < 4; ++i) sum = add(multiply(sum, t, where), terms[i], where);
  return sum;
}

}  // namespace

const LogCoefficients& logCoefficients() {
  return coefficients;
}

Single log2OfSignificand(Single t, FaultPlace where) {
  // 4., 5., 6. Numerator, denominator, quotient: none of them can overflow or underflow for
  // 0.5 <= t < 1.
  const Single numerator = evaluateTerms(coefficients.numerator, t, where);
  const Single denominator = evaluateTerms(coefficients.denominator, t, where);
  return divide(numerator, denominator, where);
}

Single naturalLog(Single x, FaultPlace where) {
  // 1. Zero and negative arguments are illegal.
  if (x.value <= 0.0) raiseError(illegalFunctionCall, where);
  // 2. Exactly zero, where the approximation would give a tiny non-zero value.
  if (x.value == 1.0) return Single{};
  // 3. x = t * 2^e with 0.5 <= t < 1.
  const SingleParts parts = decompose(x);
  const Single t = compose({.negative = false, .significand = parts.significand, .exponent = 0});
  const Single e = exactSingle(parts.exponent);
  // 4. to 6. The base-2 logarithm of t.
  const Single r = log2OfSignificand(t, where);
  // 7. Plus the exponent. Under the shift rule of addition, a quotient tiny against e leaves e
  // unchanged.
  const Single s = add(e, r, where);
  // 8. Times ln 2.
  return multiply(s, coefficients.ln2, where);
}

}  // namespace gainwise
