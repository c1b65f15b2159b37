#pragma once
// Single: the program's only number. A 24-bit significand, magnitudes from 2^-128 up to
// (1 - 2^-24) x 2^127, one unsigned zero, no infinity, no not-a-number, no gradual underflow.
//
// Stored in the 32 bits of a float (the layout is in core/single_layout.hpp), so that the common
// case of every operation is one float instruction on the stored value itself.

#include <cassert>
#include <cmath>
#include <compare>
#include <cstdint>
#include <optional>

#include "core/bit_cast.hpp"
#include "core/errors.hpp"
#include "core/single_layout.hpp"

namespace gainwise {

struct Single {
  float stored = 0.0f;  // a Single in the layout of core/single_layout.hpp; zero is +0.0f
};

// Whether a double holds a member of the Single value set (zero only as +0.0).
bool isSingleValue(double value) noexcept;

// The Single that a double holds: a whole number of magnitude up to 2^24, or another value
// already in the Single value set (zero may be -0.0). Checked in debug builds.
inline Single exactSingle(double value);

// The value of a Single, exactly.
inline double toDouble(Single x) noexcept;

// One encoding for each value: equal Singles have the same bits.
inline bool operator==(Single a, Single b) noexcept {
  return bitCast<std::uint32_t>(a.stored) == bitCast<std::uint32_t>(b.stored);
}
inline std::strong_ordering operator<=>(Single a, Single b) noexcept {
  const double x = toDouble(a);
  const double y = toDouble(b);
  return x < y   ? std::strong_ordering::less
         : x > y ? std::strong_ordering::greater
                 : std::strong_ordering::equal;
}

// The rounding rule of all arithmetic: an exact real value (held exactly in the double) to the
// nearest Single, ties to even; an exact magnitude below 2^-128 becomes zero; a rounded
// magnitude of 2^127 or more raises overflowError.
Single roundToSingle(double exact, FaultPlace where = unmarkedPlace);
// The same rounding with nothing, instead of the fault, where the rounded magnitude reaches 2^127.
inline std::optional<Single> roundToSingleInRange(double exact) noexcept;

Single add(Single a, Single b, FaultPlace where = unmarkedPlace);
Single multiply(Single a, Single b, FaultPlace where = unmarkedPlace);
// Raises divisionByZero when the divisor is zero (checked first), overflowError on overflow.
Single divide(Single dividend, Single divisor, FaultPlace where = unmarkedPlace);
// The largest whole number not above x. Never faults.
Single floorInt(Single x) noexcept;
// Raises illegalFunctionCall for zero or a negative value.
Single naturalLog(Single x, FaultPlace where = unmarkedPlace);

// The parts of a non-zero Single: value = (negative ? -1 : 1) x significand x 2^(exponent - 24),
// with 2^23 <= significand < 2^24 and -127 <= exponent <= 127 (so 0.5 <= m < 1, m x 2^exponent).
struct SingleParts {
  bool negative = false;
  std::uint32_t significand = 0;
  int exponent = 0;
};

inline SingleParts decompose(Single nonZero) noexcept {
  using namespace singleLayout;
  const auto bits = bitCast<std::uint32_t>(nonZero.stored);
  assert(bits != 0);
  return SingleParts{
      .negative = (bits & signBit) != 0,
      .significand = leadingBit | (bits & fractionBits),
      .exponent = exponentOf((bits >> fractionCount) & 0xFF),
  };
}

inline Single compose(SingleParts parts) noexcept {
  using namespace singleLayout;
  assert(parts.significand >= leadingBit && parts.significand < 2 * leadingBit);
  assert(parts.exponent >= -127 && parts.exponent <= 127);
  const std::uint32_t bits = (parts.negative ? signBit : 0) |
                             (fieldOf(parts.exponent) << fractionCount) |
                             (parts.significand & fractionBits);
  return Single{bitCast<float>(bits)};
}

inline double toDouble(Single x) noexcept {
  // Zero and from 2^-126 up, the stored float is the value.
  if (std::fabs(x.stored) < 0x1p127f) [[likely]] {
    return static_cast<double>(x.stored);
  }
  // The two bottom binades: raised 24 binades into a float's range, and lowered again exactly.
  SingleParts parts = decompose(x);
  parts.exponent += 24;
  return static_cast<double>(compose(parts).stored) * 0x1p-24;
}

namespace singleExact {
// The rounding rule on the bits of the double, for any exact value.
std::optional<Single> roundOnTheBits(double exact) noexcept;
}  // namespace singleExact

inline std::optional<Single> roundToSingleInRange(double exact) noexcept {
  // From 2^-126 up a float has the Single's 24 bits, and the conversion rounds to the nearest,
  // ties to even, once; it only has to stay below 2^127.
  const double magnitude = std::fabs(exact);
  if (magnitude >= 0x1p-126 && magnitude < 0x1p127) [[likely]] {
    const auto rounded = static_cast<float>(exact);
    if (std::fabs(rounded) < 0x1p127f) [[likely]] {
      return Single{rounded};
    }
    return std::nullopt;
  }
  return singleExact::roundOnTheBits(exact);
}

inline Single exactSingle(double value) {
  assert(isSingleValue(value == 0.0 ? 0.0 : value));
  if (std::fabs(value) >= 0x1p-126) [[likely]] {
    return Single{static_cast<float>(value)};
  }
  if (value == 0.0) return Single{};
  // The two bottom binades: raised 24 binades into a float's range exactly, and lowered again.
  SingleParts parts = decompose(Single{static_cast<float>(value * 0x1p24)});
  parts.exponent -= 24;
  return compose(parts);
}

}  // namespace gainwise

#include "core/single_arithmetic.hpp"  // IWYU pragma: export
