// The natural logarithm: the exponent plus a rational approximation of the significand's base-2
// logarithm, times ln 2. Every operation is a Single one, in a fixed order, so the last bit of
// each result is the same everywhere.

#include "core/natural_log.hpp"

#include <cstdint>

#include "core/single.hpp"

namespace gainwise {

namespace {

// p = c0, then three times p = p x t + c_i. None of these can overflow or underflow for
// 0.5 <= t < 1.
Single evaluateTerms(const Single (&terms)[4], Single t) {
  Single sum = terms[0];
  for (int i = 1; i < 4; ++i) sum = add(multiply(sum, t), terms[i]);
  return sum;
}

}  // namespace

Single log2OfSignificand(Single t) noexcept {
  // 4., 5., 6. Numerator, denominator, quotient.
  const Single numerator = evaluateTerms(logCoefficients.numerator, t);
  const Single denominator = evaluateTerms(logCoefficients.denominator, t);
  return divide(numerator, denominator);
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
