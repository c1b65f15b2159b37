// Arbitrary bytes as a typed number field, and as a Single to print and read back.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/number_text.hpp"
#include "tests/core/number_grammar.hpp"

namespace gainwise {
namespace {

constexpr double largestSingle = 0x0.ffffffp127;
constexpr double smallestSingle = 0x1p-128;

void require(bool holds) {
  if (!holds) std::abort();
}

bool isSingle(double value) {
  if (value == 0) return !std::signbit(value);
  const double magnitude = std::fabs(value);
  if (magnitude < smallestSingle || magnitude > largestSingle) return false;
  int exponent = 0;
  const double significand = std::ldexp(std::frexp(magnitude, &exponent), 24);
  return significand == std::floor(significand);
}

void checkParsing(std::string_view text, std::size_t start) {
  const ParseResult result = parseNumber(text, start);
  require(result.position <= text.size());
  require(result.position >= start || start > text.size());
  if (!result.overflow) {
    require(isSingle(toDouble(result.value)));
    require(exactSingle(toDouble(result.value)) == result.value);  // the one encoding of it
  }
}

// A Single from four bytes: 24 significand bits and an exponent byte, every member reachable.
Single singleFrom(const std::uint8_t* bytes) {
  const std::uint32_t significand =
      (1u << 23) | (std::uint32_t{bytes[0]} << 16 | std::uint32_t{bytes[1]} << 8 | bytes[2]);
  const int exponent = (bytes[3] & 0x7F) * 2 - 127 + ((bytes[3] & 0x80) ? 1 : 0);
  if (exponent > 127) return Single{};
  const double magnitude = std::ldexp(significand, exponent - 24);
  return exactSingle((bytes[1] & 1) ? -magnitude : magnitude);
}

// The printed text read back lies within the 7-digit rounding of the value (twice rounded, half a
// unit of the seventh digit each at most), plus one unit in the last place of the reading.
void checkPrinting(Single value) {
  const NumberText printed = formatNumber(value);
  const std::string_view text = printed.view();
  require(keepsNumberFormat(text));
  const ParseResult back = parseNumber(text, 0);
  require(back.position == text.size());
  if (value == Single{}) {
    require(!back.overflow && back.value == Single{});
    return;
  }
  const double magnitude = std::fabs(toDouble(value));
  int exponent = 0;
  std::frexp(magnitude, &exponent);
  const double unitInLastPlace = std::ldexp(1.0, exponent - 24);
  const double seventhDigit = std::pow(10.0, std::floor(std::log10(magnitude)) - 6);
  const double allowed = seventhDigit * 1.0000001 + unitInLastPlace;
  // The values nearest the top print as 1.701412E+38, above the largest Single: that text
  // overflows when it is read.
  if (back.overflow) {
    require(magnitude + allowed > largestSingle);
    return;
  }
  require(std::fabs(toDouble(back.value) - toDouble(value)) <= allowed);
}

}  // namespace
}  // namespace gainwise

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  gainwise::checkParsing(text, 0);
  if (size > 0) gainwise::checkParsing(text, data[0] % (size + 2));
  if (size >= 4) gainwise::checkPrinting(gainwise::singleFrom(data));
  return 0;
}
