#pragma once
// Random operands for the arithmetic checks, drawn to hit ties, carries and powers of two.

#include <algorithm>
#include <cstdint>
#include <random>

#include "core/single.hpp"

namespace gainwise::testing {

struct OperandSource {
  std::mt19937_64 random;

  explicit OperandSource(std::uint64_t seed) : random(seed) {}

  int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

  // Uniform bits, a power of two, trailing zeros (ties), or all ones near the top (carries).
  std::uint32_t significand() {
    const auto bits = static_cast<std::uint32_t>(random()) & 0xFFFFFFu;
    switch (uniform(0, 3)) {
      case 0:
        return 0x800000u | bits;
      case 1:
        return 0x800000u;
      case 2:
        return (0x800000u | bits) & ~((1u << uniform(0, 23)) - 1);
      default:
        return 0xFFFFFFu - (bits & 0xFu);
    }
  }

  // Either sign, the exponent clamped to lowest..127.
  Single operand(int exponent, int lowest = -127) {
    return compose({(random() & 1) != 0, significand(), std::clamp(exponent, lowest, 127)});
  }
};

}  // namespace gainwise::testing
