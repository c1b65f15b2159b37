#pragma once
// The number text, both ways: a Single as the program prints it, and the text of a typed number
// field read back as a Single. Pure functions of their arguments, for the print operations, the
// input operation and the scripts alike.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/single.hpp"

namespace gainwise {

// ---- Printing: a sign position (space or "-") and at most 7 significant digits, in fixed
// notation where it fits, otherwise as d.ddddddE+xx.

struct NumberText {
  // The longest text, -d.ddddddE+xx, has 13; the format writes its digits eight at a time.
  std::array<char, 24> chars{};
  std::uint8_t length = 0;
  std::string_view view() const { return {chars.data(), length}; }
};

NumberText formatNumber(Single value) noexcept;

// ---- Reading: sign, digits, point, E or D exponent, type marks, and &H / &O radix numbers.
// Never complains about text: stops at the first character that cannot continue the number.
// Its only failure is overflow, returned, never raised.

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
