#pragma once
// The text of a Single as the program prints it: a sign position (space or "-") and at most 7
// significant digits, in fixed notation where it fits, otherwise as d.ddddddE+xx.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/single.hpp"

namespace gainwise {

struct NumberText {
  // The longest text, -d.ddddddE+xx, has 13; the format writes its digits eight at a time.
  std::array<char, 24> chars{};
  std::uint8_t length = 0;
  std::string_view view() const { return {chars.data(), length}; }
};

NumberText formatNumber(Single value) noexcept;

}  // namespace gainwise
