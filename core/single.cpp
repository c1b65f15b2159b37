// The exact path of Single arithmetic, and rounding, on the double storage: every rule, for any
// operands (the inline float path in core/single_arithmetic.hpp covers the common range). A sum
// of operands at most 24 binades apart, or a product, of two Singles fits the double's 53 bits
// exactly, so it is rounded once, from the exact value. A quotient is rounded twice (to 53,
// then to 24 bits); that can only go wrong where the double quotient landed exactly on a
// rounding boundary, and there the sign of the remainder tells on which side the exact one lies.

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "core/single.hpp"
#include "core/single_bits.hpp"

namespace gainwise {

using namespace singleBits;

bool isSingleValue(double value) noexcept {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  if (bits == 0) return true;
  const std::uint64_t magnitude = bits & ~signBit;
  return magnitude >= smallestMagnitude && magnitude < overflowMagnitude &&
         (magnitude & droppedBits) == 0;
}

Single exactSingle(double value) {
  assert(isSingleValue(value == 0.0 ? 0.0 : value));
  return Single{value == 0.0 ? 0.0 : value};
}

Single roundToSingle(double exact, FaultPlace where) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(exact);
  const std::uint64_t magnitude = bits & ~signBit;
  // 1., 2. Zero, and every exact magnitude below 2^-128, before any rounding.
  if (magnitude < smallestMagnitude) return Single{};
  // 3. Nearest, ties to even: add just under half a unit, plus one when the kept last bit is
  // odd; a carry out of the significand moves correctly into the exponent.
  const std::uint64_t rounded =
      (magnitude + (halfUnit - 1) + ((magnitude >> droppedCount) & 1)) & ~droppedBits;
  // 4. The rounded magnitude must stay below 2^127.
  if (rounded >= overflowMagnitude) [[unlikely]] {
    raiseError(overflowError, where);
  }
  // 5.
  return Single{std::bit_cast<double>(rounded | (bits & signBit))};
}

Single singleExact::add(Single a, Single b, FaultPlace where) {
  // 1., 2. A zero's exponent field is 0, far below that of every other Single, so the rule for
  // operands more than 24 binades apart also returns the other operand when one is zero.
  const int fieldA = exponentField(a.value);
  const int fieldB = exponentField(b.value);
  if (fieldA - fieldB > 24) return a;
  if (fieldB - fieldA > 24) return b;
  // 3.
  return roundToSingle(a.value + b.value, where);
}

Single singleExact::multiply(Single a, Single b, FaultPlace where) {
  // A zero operand gives a zero product (possibly -0.0, which rounding makes +0.0).
  return roundToSingle(a.value * b.value, where);
}

namespace {

// The double quotient sits exactly on a midpoint between two Singles or on 2^-128, where the
// first rounding could have decided the second. (A quotient of two 24-bit significands cannot
// lie that close to such a point without being on it, but the remainder settles it for certain.)
// Step it one double unit towards the exact quotient, which is within half a unit of it, so
// that it lands on the right side and on no other boundary.
[[gnu::noinline]] Single divideOnBoundary(double dividend, double divisor, double quotient,
                                          FaultPlace where) {
  const double overshoot = std::fma(quotient, divisor, -dividend);  // sign of q*b - a, exact
  if (overshoot != 0) {
    const bool aboveExact = (overshoot > 0) == (divisor > 0);
    quotient = std::nextafter(quotient, aboveExact ? -INFINITY : INFINITY);
  }
  return roundToSingle(quotient, where);
}

}  // namespace

Single singleExact::divide(Single dividend, Single divisor, FaultPlace where) {
  // 1. The divisor is checked first, so 0 / 0 is a division by zero too.
  if (divisor.value == 0.0) [[unlikely]] {
    raiseError(divisionByZero, where);
  }
  // 2.
  if (dividend.value == 0.0) return Single{};
  // 3.
  const double quotient = dividend.value / divisor.value;
  const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(quotient) & ~signBit;
  if ((magnitude & droppedBits) == halfUnit || magnitude == smallestMagnitude) [[unlikely]] {
    return divideOnBoundary(dividend.value, divisor.value, quotient, where);
  }
  return roundToSingle(quotient, where);
}

Single floorInt(Single x) {
  // Exact on the double; the result is whole and below 2^24 in magnitude or x itself.
  return Single{std::floor(x.value)};
}

SingleParts decompose(Single nonZero) {
  assert(nonZero.value != 0.0);
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(nonZero.value);
  return SingleParts{
      .negative = (bits & signBit) != 0,
      .significand =
          static_cast<std::uint32_t>(leadingBit | ((bits >> droppedCount) & fractionMask)),
      .exponent = exponentField(nonZero.value) - exponentBias,
  };
}

Single compose(SingleParts parts) {
  assert(parts.significand >= leadingBit && parts.significand < 2 * leadingBit);
  assert(parts.exponent >= -127 && parts.exponent <= 127);
  const std::uint64_t field = static_cast<std::uint64_t>(parts.exponent + exponentBias);
  const std::uint64_t bits =
      (parts.negative ? signBit : 0) | (field << 52) |
      (static_cast<std::uint64_t>(parts.significand & fractionMask) << droppedCount);
  return Single{std::bit_cast<double>(bits)};
}

}  // namespace gainwise
