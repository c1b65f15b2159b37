#pragma once
// The layout of a Single inside its double: the double's top 24 significand bits are the
// Single's, the 29 below them are always zero, and its exponent field is e + 1022.

#include <cstdint>

#include "core/bit_cast.hpp"

namespace gainwise::singleBits {

inline constexpr std::uint64_t signBit = std::uint64_t{1} << 63;
inline constexpr int droppedCount = 52 - 23;
inline constexpr std::uint64_t droppedBits = (std::uint64_t{1} << droppedCount) - 1;
inline constexpr std::uint64_t halfUnit = std::uint64_t{1} << (droppedCount - 1);
inline constexpr int exponentBias = 1022;  // field = e + 1022 for 0.5 <= m < 1
inline constexpr std::uint64_t smallestMagnitude = std::uint64_t{1023 - 128} << 52;  // 2^-128
inline constexpr std::uint64_t overflowMagnitude = std::uint64_t{1023 + 127} << 52;  // 2^127
inline constexpr std::uint32_t leadingBit = std::uint32_t{1} << 23;
inline constexpr std::uint64_t fractionMask = leadingBit - 1;

inline int exponentField(double value) noexcept {
  return static_cast<int>((bitCast<std::uint64_t>(value) >> 52) & 0x7FF);
}

}  // namespace gainwise::singleBits
