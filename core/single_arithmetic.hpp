#pragma once
// The common path of addition, multiplication and division, inline so that a chain of them
// compiles to float instructions. Where both operands are exact floats and the float result
// lies strictly between 2^-126 and 2^127, the machine's binary32 arithmetic (nearest, ties to
// even) gives exactly the Single result; everything else (zeros, the bottom two binades,
// overflow, division by zero) and the one exception of the shift rule go to the exact path on
// doubles. Included at the end of core/single.hpp only.

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace gainwise {

static_assert(std::numeric_limits<float>::is_iec559 && FLT_EVAL_METHOD == 0,
              "float must round each operation to binary32");

namespace singleExact {
// The exact path: the operand sum, product or quotient on doubles, rounded once.
Single add(Single a, Single b, const Place& where);
Single multiply(Single a, Single b, const Place& where);
Single divide(Single dividend, Single divisor, const Place& where);
}  // namespace singleExact

namespace singleFloat {

inline bool isExactFloat(Single x) noexcept {
  return static_cast<double>(static_cast<float>(x.value)) == x.value;
}

// Strictly above 2^-126, so that a result rounded up onto 2^-126 from below (where a Single
// still has finer steps than a float) is not taken; below 2^127, else it overflows.
inline bool isInSharedRange(float result) noexcept {
  const float magnitude = std::fabs(result);
  return magnitude > 0x1p-126f && magnitude < 0x1p127f;
}

// The shift rule keeps a power of two where the float sum is the value just below it, whose
// significand bits are all ones; any sum like that is checked on the exact path.
inline bool mayBeShiftRuleCase(float sum) noexcept {
  constexpr std::uint32_t fraction = 0x7FFFFFu;
  return (std::bit_cast<std::uint32_t>(sum) & fraction) == fraction;
}

}  // namespace singleFloat

inline Single add(Single a, Single b, const Place& where) {
  if (singleFloat::isExactFloat(a) && singleFloat::isExactFloat(b)) [[likely]] {
    const float sum = static_cast<float>(a.value) + static_cast<float>(b.value);
    if (singleFloat::isInSharedRange(sum) && !singleFloat::mayBeShiftRuleCase(sum)) [[likely]] {
      return Single{sum};
    }
  }
  return singleExact::add(a, b, where);
}

inline Single multiply(Single a, Single b, const Place& where) {
  if (singleFloat::isExactFloat(a) && singleFloat::isExactFloat(b)) [[likely]] {
    const float product = static_cast<float>(a.value) * static_cast<float>(b.value);
    if (singleFloat::isInSharedRange(product)) [[likely]] {
      return Single{product};
    }
  }
  return singleExact::multiply(a, b, where);
}

inline Single divide(Single dividend, Single divisor, const Place& where) {
  if (singleFloat::isExactFloat(dividend) && singleFloat::isExactFloat(divisor)) [[likely]] {
    const float quotient = static_cast<float>(dividend.value) / static_cast<float>(divisor.value);
    if (singleFloat::isInSharedRange(quotient)) [[likely]] {
      return Single{quotient};
    }
  }
  return singleExact::divide(dividend, divisor, where);
}

}  // namespace gainwise
