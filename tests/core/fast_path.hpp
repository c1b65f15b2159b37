#pragma once
// The inline operations held to the exact path, bit for bit and fault for fault, on any
// operands: the float path must give what the rules give wherever it takes a case, and hand
// every other case on.

#include <bit>
#include <cstdint>
#include <cstdio>

#include "core/single.hpp"

namespace gainwise::testing {

struct PathFindings {
  std::int64_t compared = 0;  // more than a 32-bit long holds
  long disagreements = 0;
  char first[160] = "";

  void merge(const PathFindings& other) {
    if (disagreements == 0 && other.disagreements != 0)
      std::snprintf(first, sizeof first, "%s", other.first);
    compared += other.compared;
    disagreements += other.disagreements;
  }
};

// The bits of the result, or the fault number above them.
template <class Operation>
std::uint64_t outcomeBits(Operation operation) {
  try {
    return std::bit_cast<std::uint32_t>(operation());
  } catch (const RuntimeFault& raised) {
    return (std::uint64_t{1} << 32) | static_cast<std::uint32_t>(raised.error.number);
  }
}

struct Operation {
  const char* name;
  Single (*fast)(Single, Single, FaultPlace);
  Single (*exact)(Single, Single, FaultPlace);
};

inline constexpr Operation addition{"add", add, singleExact::add};
inline constexpr Operation multiplication{"multiply", multiply, singleExact::multiply};
inline constexpr Operation division{"divide", divide, singleExact::divide};

// One operation of a and b against its exact path.
inline void comparePaths(const Operation& operation, Single a, Single b, PathFindings& findings) {
  ++findings.compared;
  const std::uint64_t fast = outcomeBits([&] { return operation.fast(a, b, unmarkedPlace); });
  const std::uint64_t exact = outcomeBits([&] { return operation.exact(a, b, unmarkedPlace); });
  if (fast != exact && findings.disagreements++ == 0) {
    std::snprintf(findings.first, sizeof findings.first, "%s of %a and %a: %llx, exactly %llx",
                  operation.name, toDouble(a), toDouble(b), static_cast<unsigned long long>(fast),
                  static_cast<unsigned long long>(exact));
  }
}

}  // namespace gainwise::testing
