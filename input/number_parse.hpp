#pragma once
// The text of one number field to a Single: sign, digits, point, E or D exponent, type marks,
// and &H / &O radix numbers. Never complains about text: stops at the first character that
// cannot continue the number. Its only failure is overflow, returned, never raised.

#include <cstddef>
#include <string_view>

#include "core/single.hpp"

namespace gainwise {

struct ParseResult {
  Single value;
  std::size_t position = 0;  // the first character not used
  bool overflow = false;     // no value was produced
};

ParseResult parseNumber(std::string_view line, std::size_t position) noexcept;

// A blank, passed over between the fields of a line and inside a number: space, tab or LF.
constexpr bool isBlank(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace gainwise
