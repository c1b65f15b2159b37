// The exact path of Single arithmetic, and rounding, on the double storage: every rule, for any
// operands (the inline float path in core/single_arithmetic.hpp covers the common range). A sum
// of operands at most 24 binades apart, or a product, of two Singles fits the double's 53 bits
// exactly, so it is rounded once, from the exact value. A quotient is rounded twice (to 53,
// then to 24 bits); that can only go wrong where the double quotient landed exactly on a
// rounding boundary, and there the sign of the remainder tells on which side the exact one lies.

#include <cassert>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/bit_cast.hpp"
#include "core/decimal.hpp"
#include "core/single.hpp"
#include "core/single_bits.hpp"

namespace gainwise {
using namespace singleBits;

bool isSingleValue(double value) noexcept {
  const std::uint64_t bits = bitCast<std::uint64_t>(value);
  if (bits == 0) return true;
  const std::uint64_t magnitude = bits & ~signBit;
  return magnitude >= smallestMagnitude && magnitude < overflowMagnitude &&
         (magnitude & droppedBits) == 0;
}

Single exactSingle(double value) {
  assert(isSingleValue(value == 0.0 ? 0.0 : value));
  return Single{value == 0.0 ? 0.0 : value};
}

std::optional<Single> roundToSingleInRange(double exact) noexcept {
  const std::uint64_t bits = bitCast<std::uint64_t>(exact);
  const std::uint64_t magnitude = bits & ~signBit;
  // 1., 2. Zero, and every exact magnitude below 2^-128, are zero before any rounding.
  if (magnitude < smallestMagnitude) return Single{};
  // 3. Nearest, ties to even, on the bits of the magnitude: a carry out of the significand
  // moves correctly into the exponent.
  const std::uint64_t rounded = shiftRoundingToEven(magnitude, droppedCount) << droppedCount;
  // 4. The rounded magnitude must stay below 2^127.
  if (rounded >= overflowMagnitude) [[unlikely]] {
    return std::nullopt;
  }
  // 5. The sign of the exact value.
  return Single{bitCast<double>(rounded | (bits & signBit))};
}

Single roundToSingle(double exact, FaultPlace where) {
  const std::optional<Single> rounded = roundToSingleInRange(exact);
  if (!rounded) [[unlikely]] {
    raiseError(overflowError, where);
  }
  return *rounded;
}

Single singleExact::add(Single a, Single b, FaultPlace where) {
  // 1., 2. The shift rule: of two operands more than 24 binades apart, the larger is the sum,
  // unchanged (even where the exact sum lies nearer to the Single below it). A zero's exponent
  // field is 0, far below that of every other Single, so the rule also returns the other
  // operand when one is zero.
  const int fieldA = exponentField(a.value);
  const int fieldB = exponentField(b.value);
  if (fieldA - fieldB > 24) return a;
  if (fieldB - fieldA > 24) return b;
  // 3. Otherwise the exact sum, rounded.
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
  // 2. A zero dividend gives zero.
  if (dividend.value == 0.0) return Single{};
  // 3. The exact quotient, rounded: the double quotient stands for it, except on a boundary.
  const double quotient = dividend.value / divisor.value;
  const std::uint64_t magnitude = bitCast<std::uint64_t>(quotient) & ~signBit;
  if ((magnitude & droppedBits) == halfUnit || magnitude == smallestMagnitude) [[unlikely]] {
    return divideOnBoundary(dividend.value, divisor.value, quotient, where);
  }
  return roundToSingle(quotient, where);
}

Single floorInt(Single x) {
  // Exact on the double; the result is whole and below 2^24 in magnitude or x itself.
  return Single{std::floor(x.value)};
}

}  // namespace gainwise
