#pragma once
// Printed numbers read back: over significands and exponents, every formatNumber text keeps
// the printed grammar, lies within the two roundings of the value it prints, and parseNumber
// gives back the Single nearest to that decimal (exactly where the power of ten involved is
// exact, otherwise within one unit in the last place). Split across the machine's threads.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/core/significand_sweep.hpp"  // IWYU pragma: export

namespace gainwise::testing {

struct RoundTripSweep {
  std::uint32_t significandStep;  // every step-th significand from 2^23 on
  std::vector<int> exponents;     // value = s x 2^(e - 24)
};

struct RoundTripFindings {
  long checked = 0;        // values, each with both signs
  long oneUnitOff = 0;     // read back one unit from the nearest Single, where that is allowed
  long faults = 0;         // anything else that is wrong
  std::string firstFault;  // the value and what went wrong with it

  void fault(std::string what) {
    if (faults++ == 0) firstFault = std::move(what);
  }
  void merge(const RoundTripFindings& other) {
    if (faults == 0 && other.faults != 0) firstFault = other.firstFault;
    checked += other.checked;
    oneUnitOff += other.oneUnitOff;
    faults += other.faults;
  }
};

// A spread of exponents that covers both ends of the value set, the exact powers of ten and the
// binades where the printed exponent changes.
std::vector<int> spreadOfExponents();

RoundTripFindings sweepRoundTrips(const RoundTripSweep& sweep);

}  // namespace gainwise::testing
