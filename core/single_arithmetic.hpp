#pragma once
// The common path of addition, multiplication and division, inline so that a chain of them
// compiles to float instructions on the stored values. Where no operand is one of the two bottom
// binades and the float result lies strictly between 2^-126 and 2^127, the machine's binary32
// arithmetic (nearest, ties to even, each operation rounded once) gives exactly the Single
// result. Everything else goes to the exact path on doubles: zero results, the bottom two
// binades, overflow, division by zero, and any sum that may fall under the shift rule. The
// checks are integer compares on the bits, off the float operation's own path. Included at the
// end of core/single.hpp only.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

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

// Zero and the plain floats, exponent fields 0 to 253 (the stored value is never a float
// subnormal): one shift and one compare. A zero passes: its float sum is the other operand and
// its float product a zero, which the result's check sends on to the exact path. The two
// bottom binades (fields 254 and 255) fail.
inline bool isOperand(float x) noexcept {
  constexpr std::uint32_t bottomBinades = 254u << 24;  // the field of 2^-128, without the sign
  return bitCast<std::uint32_t>(x) << 1 < bottomBinades;
}

inline bool areOperands(float a, float b) noexcept {
  return isOperand(a) && isOperand(b);
}

// A plain float of magnitude at least 1 (and below 2^127): multiplied by anything that is not
// an operand (a bottom binade is stored as a float of 2^127 or more, an infinity or a
// not-a-number), it gives a float the result's check refuses. With such a second operand the
// first needs no check of its own; a constant operand, as most second operands are, is checked
// once for a whole loop.
inline bool coversAProduct(float x) noexcept {
  constexpr std::uint32_t one = 0x3F800000u << 1;
  constexpr std::uint32_t limit = 0x7F000000u << 1;
  return (bitCast<std::uint32_t>(x) << 1) - one < limit - one;
}

// The same for a sum: a plain float of magnitude up to 2^101 (zero included), added to a
// bottom binade stored as a float of 2^127 or more, still gives 2^127 or more.
inline bool coversASum(float x) noexcept {
  constexpr std::uint32_t limit = 0x72000000u << 1;  // 2^101
  return bitCast<std::uint32_t>(x) << 1 <= limit;
}

// Strictly above 2^-126, so that a result rounded up onto 2^-126 from below (where a Single
// still has finer steps than a float) is not taken; below 2^127, else it overflows.
inline bool isInSharedRange(float result) noexcept {
  constexpr std::uint32_t above = 0x00800001u << 1;  // the float just above 2^-126, unsigned
  constexpr std::uint32_t limit = 0x7F000000u << 1;  // 2^127, unsigned
  // The shift drops the sign; the shift and the subtraction make one address computation.
  return (bitCast<std::uint32_t>(result) << 1) - above < limit - above;
}

// The shift rule keeps a power of two where the float sum is the value just below it, whose
// significand bits are all ones; any sum like that is left to the exact path.
inline bool mayBeShiftRuleCase(float sum) noexcept {
  constexpr std::uint32_t fraction = 0x7FFFFFu;
  return (bitCast<std::uint32_t>(sum) & fraction) == fraction;
}

}  // namespace singleFloat

inline Single add(Single a, Single b, FaultPlace where) {
  if (singleFloat::coversASum(b.stored) || singleFloat::areOperands(a.stored, b.stored))
      [[likely]] {
    const float sum = a.stored + b.stored;
    if (singleFloat::isInSharedRange(sum) && !singleFloat::mayBeShiftRuleCase(sum)) [[likely]] {
      return Single{sum};
    }
  }
  return singleExact::add(a, b, where);
}

inline Single multiply(Single a, Single b, FaultPlace where) {
  if (singleFloat::coversAProduct(b.stored) || singleFloat::areOperands(a.stored, b.stored))
      [[likely]] {
    const float product = a.stored * b.stored;
    if (singleFloat::isInSharedRange(product)) [[likely]] {
      return Single{product};
    }
  }
  return singleExact::multiply(a, b, where);
}

inline Single divide(Single dividend, Single divisor, FaultPlace where) {
  if (singleFloat::areOperands(dividend.stored, divisor.stored)) [[likely]] {
    const float quotient = dividend.stored / divisor.stored;
    if (singleFloat::isInSharedRange(quotient)) [[likely]] {
      return Single{quotient};
    }
  }
  return singleExact::divide(dividend, divisor, where);
}

// Below 2^23 in magnitude a float truncates exactly through a 32-bit integer; from there up to
// 2^127 it is whole already; the bottom binades lie between -1 and 0 or 0 and 1.
inline Single floorInt(Single x) noexcept {
  const float magnitude = std::fabs(x.stored);
  if (magnitude < 0x1p23f) {
    const auto whole = static_cast<float>(static_cast<std::int32_t>(x.stored));  // +0.0f for 0
    return Single{whole > x.stored ? whole - 1.0f : whole};
  }
  if (magnitude < 0x1p127f) return x;
  return std::signbit(x.stored) ? Single{-1.0f} : Single{};
}

}  // namespace gainwise
