// The exact path of Single arithmetic, and rounding, on doubles: every rule, for any operands
// (the inline float path in core/single_arithmetic.hpp covers the common range). A sum of
// operands at most 24 binades apart, or a product, of two Singles fits the double's 53 bits
// exactly, so it is rounded once, from the exact value. A quotient is rounded twice (to 53,
// then to 24 bits); that can only go wrong where the double quotient landed exactly on a
// rounding boundary, and there the sign of the remainder tells on which side the exact one lies.

#include <cstdint>
#include <optional>

#include "core/bit_cast.hpp"
#include "core/decimal.hpp"
#include "core/single.hpp"

namespace gainwise {
namespace {

// A member of the value set in a double: its top 24 significand bits are the Single's, the 29
// below them are zero, and its exponent field is e + 1022.
constexpr std::uint64_t signBit = std::uint64_t{1} << 63;
constexpr int droppedCount = 52 - 23;
constexpr std::uint64_t droppedBits = (std::uint64_t{1} << droppedCount) - 1;
constexpr std::uint64_t halfUnit = std::uint64_t{1} << (droppedCount - 1);
constexpr std::uint64_t smallestMagnitude = std::uint64_t{1023 - 128} << 52;  // 2^-128
constexpr std::uint64_t overflowMagnitude = std::uint64_t{1023 + 127} << 52;  // 2^127

int exponentField(double value) noexcept {
  return static_cast<int>((bitCast<std::uint64_t>(value) >> 52) & 0x7FF);
}

}  // namespace

bool isSingleValue(double value) noexcept {
  const std::uint64_t bits = bitCast<std::uint64_t>(value);
  if (bits == 0) return true;
  const std::uint64_t magnitude = bits & ~signBit;
  return magnitude >= smallestMagnitude && magnitude < overflowMagnitude &&
         (magnitude & droppedBits) == 0;
}

std::optional<Single> singleExact::roundOnTheBits(double exact) noexcept {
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
  return exactSingle(bitCast<double>(rounded | (bits & signBit)));
}

// The exact path rounds on the bits, so that it does not rest on the float conversion.
Single roundToSingle(double exact, FaultPlace where) {
  const std::optional<Single> rounded = singleExact::roundOnTheBits(exact);
  if (!rounded) [[unlikely]] {
    raiseError(overflowError, where);
  }
  return *rounded;
}

Single singleExact::add(Single a, Single b, FaultPlace where) {
  const double x = toDouble(a);
  const double y = toDouble(b);
  // 1., 2. The shift rule: of two operands more than 24 binades apart, the larger is the sum,
  // unchanged (even where the exact sum lies nearer to the Single below it). A zero's exponent
  // field is 0, far below that of every other Single, so the rule also returns the other
  // operand when one is zero.
  const int fieldA = exponentField(x);
  const int fieldB = exponentField(y);
  if (fieldA - fieldB > 24) return a;
  if (fieldB - fieldA > 24) return b;
  // 3. Otherwise the exact sum, rounded.
  return roundToSingle(x + y, where);
}

Single singleExact::multiply(Single a, Single b, FaultPlace where) {
  // A zero operand gives a zero product (possibly -0.0, which rounding makes +0.0).
  return roundToSingle(toDouble(a) * toDouble(b), where);
}

namespace {

// The sign of q x b - a, exactly (Dekker's method): q splits into a high part of 26 bits and a
// low part of 27, each of whose products with the 24-bit b is exact in a double. The high
// product lies within a factor of two of a, so its difference from a is exact too, and the sum
// of the two exact terms is rounded once, which keeps its sign.
double remainderSign(double a, double b, double q) noexcept {
  constexpr std::uint64_t lowBits = (std::uint64_t{1} << 27) - 1;
  const double high = bitCast<double>(bitCast<std::uint64_t>(q) & ~lowBits);
  const double low = q - high;
  return (high * b - a) + low * b;
}

// The next double towards zero or away from it: one step of the magnitude's bits.
double stepMagnitude(double x, bool awayFromZero) noexcept {
  const std::uint64_t bits = bitCast<std::uint64_t>(x);
  return bitCast<double>(awayFromZero ? bits + 1 : bits - 1);
}

// The double quotient sits exactly on a midpoint between two Singles or on 2^-128, where the
// first rounding could have decided the second. (A quotient of two 24-bit significands cannot
// lie that close to such a point without being on it, but the remainder settles it for certain.)
// Step it one double unit towards the exact quotient, which is within half a unit of it, so
// that it lands on the right side and on no other boundary.
[[gnu::noinline]] Single divideOnBoundary(double dividend, double divisor, double quotient,
                                          FaultPlace where) {
  const double overshoot = remainderSign(dividend, divisor, quotient);
  if (overshoot != 0) {
    const bool aboveExact = (overshoot > 0) == (divisor > 0);
    quotient = stepMagnitude(quotient, aboveExact == (quotient < 0));
  }
  return roundToSingle(quotient, where);
}

}  // namespace

Single singleExact::divide(Single dividend, Single divisor, FaultPlace where) {
  // 1. The divisor is checked first, so 0 / 0 is a division by zero too.
  if (divisor == Single{}) [[unlikely]] {
    raiseError(divisionByZero, where);
  }
  // 2. A zero dividend gives zero.
  if (dividend == Single{}) return Single{};
  // 3. The exact quotient, rounded: the double quotient stands for it, except on a boundary.
  const double a = toDouble(dividend);
  const double b = toDouble(divisor);
  const double quotient = a / b;
  const std::uint64_t magnitude = bitCast<std::uint64_t>(quotient) & ~signBit;
  if ((magnitude & droppedBits) == halfUnit || magnitude == smallestMagnitude) [[unlikely]] {
    return divideOnBoundary(a, b, quotient, where);
  }
  return roundToSingle(quotient, where);
}

}  // namespace gainwise
