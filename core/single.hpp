#pragma once
// Single: the program's only number. A 24-bit significand, magnitudes from 2^-128 up to
// (1 - 2^-24) x 2^127, one unsigned zero, no infinity, no not-a-number, no gradual underflow.
//
// Stored as a double that only ever holds members of that value set, so that a sum or product
// of two Singles is exact in the double before it is rounded.

#include <cassert>
#include <compare>
#include <cstdint>
#include <optional>

#include "core/bit_cast.hpp"
#include "core/errors.hpp"
#include "core/single_bits.hpp"

namespace gainwise {

struct Single {
  double value = 0.0;  // always a member of the Single value set; zero is +0.0

  friend constexpr bool operator==(Single a, Single b) { return a.value == b.value; }
  friend constexpr std::strong_ordering operator<=>(Single a, Single b) {
    return a.value < b.value   ? std::strong_ordering::less
           : a.value > b.value ? std::strong_ordering::greater
                               : std::strong_ordering::equal;
  }
};

// Whether a double holds a member of the Single value set (zero only as +0.0).
bool isSingleValue(double value) noexcept;

// A whole number of magnitude up to 2^24, or another value already in the Single value set.
// Used for the program's constants (0.5, 1, 10, 20, 100 ...); checked in debug builds.
Single exactSingle(double value);

// The rounding rule of all arithmetic: an exact real value (held exactly in the double) to the
// nearest Single, ties to even; an exact magnitude below 2^-128 becomes zero; a rounded
// magnitude of 2^127 or more raises RuntimeError 6.
Single roundToSingle(double exact, FaultPlace where = unmarkedPlace);
// The same rounding with nothing, instead of the fault, where the rounded magnitude reaches 2^127.
std::optional<Single> roundToSingleInRange(double exact) noexcept;

Single add(Single a, Single b, FaultPlace where = unmarkedPlace);
Single multiply(Single a, Single b, FaultPlace where = unmarkedPlace);
// Raises RuntimeError 11 when the divisor is zero (checked first), 6 on overflow.
Single divide(Single dividend, Single divisor, FaultPlace where = unmarkedPlace);
// The largest whole number not above x. Never faults.
Single floorInt(Single x);
// Raises RuntimeError 5 for zero or a negative value.
Single naturalLog(Single x, FaultPlace where = unmarkedPlace);

// The parts of a non-zero Single: value = (negative ? -1 : 1) x significand x 2^(exponent - 24),
// with 2^23 <= significand < 2^24 and -127 <= exponent <= 127 (so 0.5 <= m < 1, m x 2^exponent).
struct SingleParts {
  bool negative = false;
  std::uint32_t significand = 0;
  int exponent = 0;
};

inline SingleParts decompose(Single nonZero) noexcept {
  using namespace singleBits;
  assert(nonZero.value != 0.0);
  const auto bits = bitCast<std::uint64_t>(nonZero.value);
  return SingleParts{
      .negative = (bits & signBit) != 0,
      .significand =
          static_cast<std::uint32_t>(leadingBit | ((bits >> droppedCount) & fractionMask)),
      .exponent = exponentField(nonZero.value) - exponentBias,
  };
}

inline Single compose(SingleParts parts) noexcept {
  using namespace singleBits;
  assert(parts.significand >= leadingBit && parts.significand < 2 * leadingBit);
  assert(parts.exponent >= -127 && parts.exponent <= 127);
  const auto field = static_cast<std::uint64_t>(parts.exponent + exponentBias);
  const std::uint64_t bits =
      (parts.negative ? signBit : 0) | (field << 52) |
      (static_cast<std::uint64_t>(parts.significand & fractionMask) << droppedCount);
  return Single{bitCast<double>(bits)};
}

inline double toDouble(Single x) {
  return x.value;
}

}  // namespace gainwise

#include "core/single_arithmetic.hpp"  // IWYU pragma: export
