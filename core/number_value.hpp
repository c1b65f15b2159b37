#pragma once
// The value of a read number: the whole number of its digits and its decimal exponent turned
// into a Single. Internal to number parsing; the text side lives in number_parse.cpp.

#include <cstdint>

#include "core/single.hpp"

namespace gainwise {

struct DecimalNumber {
  std::uint64_t digits = 0;   // the digits read, as one whole number
  std::int64_t exponent = 0;  // the power of ten: wide enough never to wrap for any text length
  bool negative = false;
  bool longPath = false;  // digits reached 2^24
  bool sticky = false;    // a non-zero digit was dropped after accumulation stopped
};

struct NumberValue {
  Single value;
  bool overflow = false;
};

NumberValue decimalValue(const DecimalNumber& number) noexcept;

// decimalValue's value where the digits are below 10^7 and the exponent from -16 to 9, where
// no overflow and no underflow is possible, in fewer steps.
Single plainDecimalValue(std::uint32_t digits, int exponent, bool negative) noexcept;

}  // namespace gainwise
