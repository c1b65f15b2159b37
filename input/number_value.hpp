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

}  // namespace gainwise
