// The checks of one printed value and their split across threads.

#include "tests/core/round_trip.hpp"

#include <cmath>
#include <cstdio>

#include "core/number_text.hpp"
#include "tests/core/nearest_single.hpp"
#include "tests/core/number_grammar.hpp"
#include "tests/core/significand_sweep.hpp"

namespace gainwise::testing {
namespace {

// P24(n) is 10^n itself while 5^n fits in 24 bits.
constexpr int largestExactPower = 10;

// Takes the text as a view with an explicit length, since "%.*s" needs no terminating null. "%a"
// gives the value in hexadecimal, so a failing case can be reproduced bit for bit.
std::string describe(double value, std::string_view text, const char* what) {
  char line[160];
  std::snprintf(line, sizeof line, "%a printed as \"%.*s\": %s", value,
                static_cast<int>(text.size()), text.data(), what);
  return line;
}

// Two roundings, to the integer N and to 7 digits, put the text within 0.55 units of its
// seventh significant digit; long double holds both sides to far better than that margin.
bool withinTwoRoundings(double magnitude, Decimal printed) {
  const long double v = magnitude;
  // The power of ten of the seventh significant digit: for 123.456 the logarithm is about 2.09, so
  // place is 2 - 6 = -4 and one unit is 0.0001.
  const int place = static_cast<int>(std::floor(std::log10(v))) - 6;
  const long double unit = std::pow(10.0L, place);
  return std::fabs(approximate(printed) - v) <= 0.5501L * unit;
}

// Counts the magnitude once, then stops at the first check that fails, so one value adds at most
// one fault or one oneUnitOff.
void checkValue(double magnitude, RoundTripFindings& findings) {
  const NumberText shown = formatNumber(exactSingle(magnitude));
  const std::string_view text = shown.view();
  const NumberText shownNegative = formatNumber(exactSingle(-magnitude));
  const std::string_view negative = shownNegative.view();
  ++findings.checked;
  if (!keepsNumberFormat(text) || text[0] != ' ') {
    return findings.fault(describe(magnitude, text, "outside the grammar"));
  }
  if (negative[0] != '-' || negative.substr(1) != text.substr(1)) {
    return findings.fault(describe(magnitude, negative, "not the positive text with a minus"));
  }
  const auto printed = readPrintedDecimal(text);
  if (!printed) return findings.fault(describe(magnitude, text, "not a decimal"));
  if (!withinTwoRoundings(magnitude, *printed)) {
    return findings.fault(describe(magnitude, text, "too far from the value"));
  }
  // The reference comes from the printed decimal, not from magnitude: digits lost in printing are
  // already judged above, and here only the reading is measured.
  const Binary nearest = nearestSingle(*printed);
  const ParseResult read = parseNumber(text, 0);
  const ParseResult readNegative = parseNumber(negative, 0);
  if (read.position != text.size() || readNegative.position != negative.size()) {
    return findings.fault(describe(magnitude, text, "not read to its end"));
  }
  // The values are compared only when neither sign overflowed.
  if (read.overflow != readNegative.overflow ||
      (!read.overflow && toDouble(readNegative.value) != -toDouble(read.value))) {
    return findings.fault(describe(magnitude, text, "the minus changes more than the sign"));
  }
  // Overflow reads as the step above the largest Single, as the nearest one does there.
  const std::int64_t got =
      read.overflow ? rankOf({1u << 23, 128}) : rankOf(binaryOf(toDouble(read.value)));
  // Ranks count neighbouring values, so the difference is in last-place units even across a power
  // of two, where the spacing changes.
  const std::int64_t off = std::llabs(got - rankOf(nearest));
  if (off == 0) return;
  // 5^10 = 9765625 is below 2^24 and 5^11 = 48828125 is not, so one unit is tolerated only beyond
  // 10^10 or 10^-10.
  if (off == 1 && std::abs(printed->exponent) > largestExactPower) {
    ++findings.oneUnitOff;
    return;
  }
  findings.fault(
      describe(magnitude, text,
               off == 1 ? "one unit off with an exact power of ten" : "more than one unit off"));
}

}  // namespace

// The exhaustive test derives its expected count from the size of this list.
std::vector<int> spreadOfExponents() {
  return {-127, -126, -100, -90, -64, -40, -34, -33, -20, -10, -1,  0,   1,
          4,    10,   20,   24,  25,  34,  35,  50,  64,  90,  100, 126, 127};
}

RoundTripFindings sweepRoundTrips(const RoundTripSweep& sweep) {
  const RoundTripFindings all = sweepSignificands<RoundTripFindings>(
      sweep.significandStep, [&](std::uint32_t s, RoundTripFindings& findings) {
        for (const int exponent : sweep.exponents) {
          // With s from 2^23 up to 2^24 the value lies in [2^(exponent-1), 2^exponent); s = 2^23
          // and exponent 1 give 1.
          checkValue(std::ldexp(static_cast<double>(s), exponent - 24), findings);
        }
      });
  // The tests assert nothing about oneUnitOff, so this line is where a change in it shows.
  std::printf("%ld values with both signs; %ld read back one unit off; %ld faults\n", all.checked,
              all.oneUnitOff, all.faults);
  return all;
}

}  // namespace gainwise::testing
