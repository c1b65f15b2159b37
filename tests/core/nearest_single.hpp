#pragma once
// The Single nearest to a printed decimal D x 10^x, found with exact integer arithmetic of its
// own: no library conversion and nothing of the program's number code is involved.

#include <cstdint>
#include <optional>
#include <string_view>

namespace gainwise::testing {

// A positive magnitude s x 2^(e - 24), 2^23 <= s < 2^24, as the Single value set lays it out.
struct Binary {
  std::uint32_t significand = 0;  // 0 for zero
  int exponent = 0;
  friend bool operator==(const Binary&, const Binary&) = default;
};

// The position of a magnitude in the ordered value set: 0 is zero, 1 the smallest, each step
// one unit in the last place; the value one above the largest stands for overflow.
std::int64_t rankOf(Binary b) noexcept;
Binary binaryOf(double magnitude) noexcept;

struct Decimal {
  std::uint32_t digits = 0;  // D, at most 7 digits
  int exponent = 0;          // x
};

// The decimal a printed text stands for (sign position ignored); nothing for a text that is
// not made of digits, one point and an E+xx / E-xx exponent.
std::optional<Decimal> readPrintedDecimal(std::string_view text) noexcept;

// The nearest member of the value set, ties to even; exponent 128 means the rounded magnitude
// reached 2^127 (overflow), significand 0 an exact magnitude below 2^-128 (zero).
Binary nearestSingle(Decimal d) noexcept;

// D x 10^x in long double, for error bounds that have room to spare.
long double approximate(Decimal d) noexcept;

}  // namespace gainwise::testing
