#pragma once
// The common path of addition, multiplication and division, inline so that a chain of them
// compiles to float instructions. Where both operands are at least 2^-126 in magnitude (so
// exact as floats) and the float result lies strictly between 2^-126 and 2^127, the machine's
// binary32 arithmetic (nearest, ties to even, each operation rounded once) gives exactly the
// Single result. Everything else goes to the exact path on doubles: zeros, the bottom two
// binades, overflow, division by zero, and any sum that may fall under the shift rule.
// Included at the end of core/single.hpp only.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/bit_cast.hpp"

namespace gainwise {

static_assert(std::numeric_limits<float>::is_iec559 && FLT_EVAL_METHOD == 0,
              "float must round each operation to binary32");

namespace singleExact {
// The exact path: every rule of the operation, for any operands.
Single add(Single a, Single b, FaultPlace where);
Single multiply(Single a, Single b, FaultPlace where);
Single divide(Single dividend, Single divisor, FaultPlace where);
}  // namespace singleExact

namespace singleFloat {

// At least 2^-126: a normal float, so the conversion is exact. Zero is left to the exact path.
inline bool isNormalFloat(Single x) noexcept {
  return std::fabs(x.value) >= 0x1p-126;
}

// Strictly above 2^-126, so that a result rounded up onto 2^-126 from below (where a Single
// still has finer steps than a float) is not taken; below 2^127, else it overflows.
inline bool isInSharedRange(std::uint32_t resultBits) noexcept {
  constexpr std::uint32_t above = 0x00800001u;  // the float just above 2^-126
  constexpr std::uint32_t limit = 0x7F000000u;  // 2^127
  return (resultBits & 0x7FFFFFFFu) - above < limit - above;
}

// The shift rule keeps a power of two where the float sum is the value just below it, whose
// significand bits are all ones; any sum like that is left to the exact path.
inline bool mayBeShiftRuleCase(std::uint32_t sumBits) noexcept {
  constexpr std::uint32_t fraction = 0x7FFFFFu;
  return (sumBits & fraction) == fraction;
}

}  // namespace singleFloat

inline Single add(Single a, Single b, FaultPlace where) {
  if (singleFloat::isNormalFloat(a) && singleFloat::isNormalFloat(b)) [[likely]] {
    const float sum = static_cast<float>(a.value) + static_cast<float>(b.value);
    const auto bits = bitCast<std::uint32_t>(sum);
    if (singleFloat::isInSharedRange(bits) && !singleFloat::mayBeShiftRuleCase(bits)) [[likely]] {
      return Single{sum};
    }
  }
  return singleExact::add(a, b, where);
}

inline Single multiply(Single a, Single b, FaultPlace where) {
  if (singleFloat::isNormalFloat(a) && singleFloat::isNormalFloat(b)) [[likely]] {
    const float product = static_cast<float>(a.value) * static_cast<float>(b.value);
    if (singleFloat::isInSharedRange(bitCast<std::uint32_t>(product))) [[likely]] {
      return Single{product};
    }
  }
  return singleExact::multiply(a, b, where);
}

inline Single divide(Single dividend, Single divisor, FaultPlace where) {
  if (singleFloat::isNormalFloat(dividend) && singleFloat::isNormalFloat(divisor)) [[likely]] {
    const float quotient = static_cast<float>(dividend.value) / static_cast<float>(divisor.value);
    if (singleFloat::isInSharedRange(bitCast<std::uint32_t>(quotient))) [[likely]] {
      return Single{quotient};
    }
  }
  return singleExact::divide(dividend, divisor, where);
}

}  // namespace gainwise
