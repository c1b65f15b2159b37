#pragma once
// The value of a read number: its digit integer and decimal exponent turned into a Single.
// Internal to number parsing; the text side lives in number_parse.cpp.

#include <cstdint>

#include "core/single.hpp"

namespace gainwise {

struct DecimalNumber {
  std::uint64_t digits = 0;   // I
  std::int64_t exponent = 0;  // K: wide enough never to wrap for any text length
  bool negative = false;
  bool longPath = false;  // digits reached 2^24
  bool sticky = false;    // a non-zero digit was dropped after accumulation stopped
};

struct NumberValue {
  Single value;
  bool overflow = false;
};

NumberValue decimalValue(const DecimalNumber& number) noexcept;

// The short path's value where I is below 10^7 and K from -7 to 0: I / 10^-K, with no overflow
// and no underflow possible. The same value as decimalValue's.
Single plainDecimalValue(std::uint32_t digits, int exponent, bool negative) noexcept;

}  // namespace gainwise
