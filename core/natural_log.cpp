// The natural logarithm: the exponent plus a rational approximation of the significand's base-2
// logarithm, times ln 2. Every operation is a Single one, in a fixed order, so the last bit of
// each result is the same everywhere.

#include "core/natural_log.hpp"

#include <cstdint>

#include "core/single.hpp"

namespace gainwise {

namespace {

// p = c0, then three times p = p x t + c_i, on the stored floats. For 0.5 <= t < 1 and these
// coefficients every product, sum and the quotient after them stays a plain float within the
// range where float rounding is Single rounding, with no sum under the shift rule, so no check
// is needed (the logarithm's tests hold this against the checked operations for every t).
float evaluateTerms(const Single (&terms)[4], float t) noexcept {
  float sum = terms[0].stored;
  for (int i = 1; i < 4; ++i) sum = sum * t + terms[i].stored;
  return sum;
}

}  // namespace

Single log2OfSignificand(Single t) noexcept {
  // 4., 5., 6. Numerator, denominator, quotient.
  const float numerator = evaluateTerms(logCoefficients.numerator, t.stored);
  const float denominator = evaluateTerms(logCoefficients.denominator, t.stored);
  return Single{numerator / denominator};
}

Single naturalLog(Single x, FaultPlace where) {
  // 1. Zero and negative arguments are illegal. As a signed integer, +0.0f is 0 and every
  // negative value, whatever its field, is below 0.
  if (bitCast<std::int32_t>(x.stored) <= 0) raiseError(illegalFunctionCall, where);
  // 2. Exactly zero, where the approximation would give a tiny non-zero value.
  if (x.stored == 1.0f) return Single{};
  // 3. x = t * 2^e with 0.5 <= t < 1.
  const SingleParts parts = decompose(x);
  const Single t = compose({.negative = false, .significand = parts.significand, .exponent = 0});
  // 4. to 6. The base-2 logarithm of t.
  const Single r = log2OfSignificand(t);
  // 7. Plus the exponent. Under the shift rule of addition, a quotient tiny against e leaves e
  // unchanged.
  const Single s = add(exactSingle(parts.exponent), r, where);
  // 8. Times ln 2.
  return multiply(s, logCoefficients.ln2, where);
}

}  // namespace gainwise
