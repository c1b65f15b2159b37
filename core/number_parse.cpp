#include "core/number_text.hpp"

#include <algorithm>
#include <cstdint>

#include "core/number_value.hpp"

namespace gainwise {
namespace {

constexpr int endOfText = -1;
// From 2^24 on, the digits are no longer exact as a Single and its value takes the long path.
constexpr std::uint64_t longPathStart = std::uint64_t{1} << 24;
// The digits are taken until their number reaches this. Any number below it takes one more
// digit within 64 bits; the limit sits below the largest such number on purpose, because where
// accumulation stops decides which digits of a long mantissa are dropped, and so the rounding of
// its value.
constexpr std::uint64_t accumulationLimit = 0x1999000000000000;
static_assert(accumulationLimit - 1 <= (UINT64_MAX - 9) / 10);
// An exponent is read into 15 bits: its digits saturate at the largest.
constexpr int exponentLimit = 32767;
// A radix number is a 16-bit two's complement whole number.
constexpr std::uint32_t radixLimit = 0xFFFF;

// The read position. Blanks may stand between any two characters of a number, so every look at
// the next character first passes over blanks for good.
struct Cursor {
  std::string_view line;
  std::size_t position;

  int next() noexcept {
    while (position < line.size() && isBlank(line[position])) ++position;
    if (position == line.size()) return endOfText;
    const char c = line[position];
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : static_cast<unsigned char>(c);
  }
  void take() noexcept { ++position; }
};

bool isDecimalDigit(int c) noexcept {
  return c >= '0' && c <= '9';
}

int digitValue(int c, int base) noexcept {
  if (isDecimalDigit(c)) return c - '0' < base ? c - '0' : -1;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void addDigit(DecimalNumber& number, bool pointSeen, int digit) noexcept {
  const bool accumulating = number.digits < accumulationLimit;
  if (accumulating) {
    number.digits = number.digits * 10 + static_cast<std::uint64_t>(digit);
    if (pointSeen) --number.exponent;
    if (number.digits >= longPathStart) number.longPath = true;
    return;
  }
  if (!pointSeen) ++number.exponent;
  if (digit != 0) number.sticky = true;
}

void readMantissa(Cursor& cursor, DecimalNumber& number) noexcept {
  bool pointSeen = false;
  for (;;) {
    // Runs of plain digits, the common case, need none of the blank and letter handling.
    while (cursor.position < cursor.line.size() && isDecimalDigit(cursor.line[cursor.position])) {
      addDigit(number, pointSeen, cursor.line[cursor.position] - '0');
      cursor.take();
    }
    const int c = cursor.next();
    if (c == '.' && !pointSeen) {
      pointSeen = true;
    } else if (!isDecimalDigit(c)) {
      return;
    } else {
      continue;  // a digit after blanks: the run goes on
    }
    cursor.take();
  }
}

// A radix number as a 16-bit two's complement whole number; false when it needs more bits.
bool readRadixNumber(Cursor& cursor, DecimalNumber& number) noexcept {
  int base = 8;
  const int letter = cursor.next();
  if (letter == 'H' || letter == 'O') {
    base = letter == 'H' ? 16 : 8;
    cursor.take();
  }
  std::uint32_t bits = 0;
  for (int digit = digitValue(cursor.next(), base); digit >= 0;
       digit = digitValue(cursor.next(), base)) {
    cursor.take();
    bits = bits * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    if (bits > radixLimit) return false;
  }
  number.negative = bits >= 0x8000;
  number.digits = number.negative ? 0x10000 - bits : bits;
  return true;
}

int readExponentDigits(Cursor& cursor) noexcept {
  int exponent = 0;
  for (int c = cursor.next(); isDecimalDigit(c); c = cursor.next()) {
    cursor.take();
    const int grown = exponent * 10 + (c - '0');
    exponent = exponent > exponentLimit / 10 || grown > exponentLimit ? exponentLimit : grown;
  }
  return exponent;
}

void readTypeMarkOrExponent(Cursor& cursor, DecimalNumber& number) noexcept {
  const int c = cursor.next();
  if (c == '%' || c == '#' || c == '!') {
    cursor.take();
    return;
  }
  if (c != 'E' && c != 'D') return;
  cursor.take();
  bool negative = false;
  const int sign = cursor.next();
  if (sign == '-' || sign == '+') {
    negative = sign == '-';
    cursor.take();
  }
  const int exponent = readExponentDigits(cursor);
  number.exponent += negative ? -exponent : exponent;
}

// The common field: an optional sign, at most seven digits with at most one point among them,
// perhaps an exponent of one or two digits (E or D, a sign), right up to the end of the text or
// a comma: no blank, mark or radix. The digits are below 10^7, on the short path, and the value
// is the one the whole grammar would find for them. Nothing where the field is any other: the
// whole grammar reads that one (false).
bool readPlainDecimal(std::string_view line, std::size_t position, ParseResult& result) noexcept {
  const char* const text = line.data();
  const std::size_t size = line.size();
  std::size_t at = std::min(position, size);
  const bool negative = at < size && text[at] == '-';
  if (at < size && (text[at] == '-' || text[at] == '+')) ++at;
  std::uint32_t digits = 0;
  int count = 0;
  int afterPoint = -1;  // none seen
  for (; at < size; ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      if (++count > 7) return false;
      digits = digits * 10 + static_cast<std::uint32_t>(c - '0');
    } else if (c == '.' && afterPoint < 0) {
      afterPoint = count;
    } else {
      break;
    }
  }
  int exponent = afterPoint < 0 ? 0 : afterPoint - count;
  if (at < size && ((text[at] | 0x20) == 'e' || (text[at] | 0x20) == 'd')) {
    ++at;
    const bool negativePower = at < size && text[at] == '-';
    if (at < size && (text[at] == '-' || text[at] == '+')) ++at;
    int power = 0;
    for (const std::size_t first = at; at < size && text[at] >= '0' && text[at] <= '9'; ++at) {
      if (at - first == 2) return false;
      power = power * 10 + (text[at] - '0');
    }
    if (text[at - 1] < '0' || text[at - 1] > '9') return false;  // no digit
    exponent += negativePower ? -power : power;
  }
  if (at < size && text[at] != ',') return false;
  if (exponent >= -16 && exponent <= 9) {
    result = {plainDecimalValue(digits, exponent, negative), at, false};
    return true;
  }
  const NumberValue value = decimalValue({.digits = digits,
                                          .exponent = exponent,
                                          .negative = negative,
                                          .longPath = false,
                                          .sticky = false});
  result = {value.value, at, value.overflow};
  return true;
}

}  // namespace

// 1. An ampersand starts a radix number; otherwise one sign and the decimal mantissa.
// 2. A type mark or an exponent.
// 3. The value of digits and exponent, or overflow.
ParseResult parseNumber(std::string_view line, std::size_t position) noexcept {
  // Not an optional: built a byte at a time and read back whole, it would stall the return.
  if (ParseResult plain; readPlainDecimal(line, position, plain)) return plain;
  Cursor cursor{line, std::min(position, line.size())};
  DecimalNumber number;
  if (cursor.next() == '&') {
    cursor.take();
    if (!readRadixNumber(cursor, number)) return {Single{}, cursor.position, true};
  } else {
    const int sign = cursor.next();
    if (sign == '-' || sign == '+') {
      number.negative = sign == '-';
      cursor.take();
    }
    readMantissa(cursor, number);
  }
  readTypeMarkOrExponent(cursor, number);
  const NumberValue value = decimalValue(number);
  return {value.value, cursor.position, value.overflow};
}

}  // namespace gainwise
