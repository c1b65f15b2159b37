#pragma once
// Shared helpers of the Single checks: exact constants and the outcome of one operation.

#include <cmath>
#include <functional>
#include <ostream>

#include "core/errors.hpp"
#include "core/single.hpp"

namespace gainwise::testing {

inline double pow2(int exponent) {
  return std::ldexp(1.0, exponent);
}

inline const double largest = std::ldexp(1.0 - std::ldexp(1.0, -24), 127);  // (1 - 2^-24) 2^127
inline const double smallest = std::ldexp(1.0, -128);

inline Single single(double value) {
  return exactSingle(value);
}

// What an operation gave: a value, or the number of the fault it raised.
struct Outcome {
  double value = 0.0;
  int error = 0;
  friend bool operator==(const Outcome& a, const Outcome& b) {
    // The same bits: +0.0 and -0.0 differ here.
    return a.error == b.error && std::signbit(a.value) == std::signbit(b.value) &&
           a.value == b.value;
  }
  friend std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    if (outcome.error != 0) return out << "error " << outcome.error;
    return out << std::hexfloat << outcome.value << std::defaultfloat << " (" << outcome.value
               << ")";
  }
};

inline Outcome value(double v) {
  return Outcome{v, 0};
}
inline Outcome fault(RuntimeError error) {
  return Outcome{0.0, error.number};
}

inline Outcome outcomeOf(const std::function<Single()>& operation) {
  try {
    return Outcome{toDouble(operation()), 0};
  } catch (const RuntimeFault& raised) {
    return Outcome{0.0, raised.error.number};
  }
}

}  // namespace gainwise::testing
