#pragma once
// The grammar of a printed number, shared by the tests and the fuzzer: the sign position (a
// space or "-"), then "0", or fixed notation (digits with at most one point, no zero before
// the point, no trailing point or zero after it, at most 9 characters in all), or exponent
// notation d[.ddd]E+xx / E-xx (at most 13); at most 7 digits either way.

#include <cstddef>
#include <string_view>

namespace gainwise {

inline bool keepsNumberFormat(std::string_view text) {
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (text.size() < 2 || text.size() > 13 || (text[0] != ' ' && text[0] != '-')) return false;
  const std::string_view body = text.substr(1);
  if (body == "0") return text[0] == ' ';
  const std::size_t e = body.find('E');
  const std::string_view mantissa = body.substr(0, e);
  int digits = 0;
  int points = 0;
  for (const char c : mantissa) {
    if (c == '.') {
      ++points;
    } else if (isDigit(c)) {
      ++digits;
    } else {
      return false;
    }
  }
  if (digits == 0 || digits > 7 || points > 1 || mantissa.back() == '.') return false;
  const std::size_t point = mantissa.find('.');
  if (point != std::string_view::npos && mantissa.back() == '0') return false;
  if (mantissa[0] == '0') return false;
  if (e == std::string_view::npos) return text.size() <= 9;
  const std::string_view power = body.substr(e + 1);
  return (point == std::string_view::npos || point == 1) && power.size() == 3 &&
         (power[0] == '+' || power[0] == '-') && isDigit(power[1]) && isDigit(power[2]);
}

}  // namespace gainwise
