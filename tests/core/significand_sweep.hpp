#pragma once
// One sweep over the significands of the value set, split across the machine's threads: every
// step-th significand from 2^23 on, each thread taking every n-th of those into findings of its
// own, merged at the end (Findings has merge()).

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace gainwise::testing {

// Every exponent of the value set: value = significand x 2^(exponent - 24).
inline std::vector<int> everyExponent() {
  std::vector<int> exponents;
  for (int e = -127; e <= 127; ++e) exponents.push_back(e);
  return exponents;
}

// check(significand, findings) for each significand of the sweep.
template <class Findings, class Check>
Findings sweepSignificands(std::uint32_t step, const Check& check) {
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<Findings> parts(threads);
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i) {
    workers.emplace_back([&, i] {
      for (std::uint32_t s = (1u << 23) + i * step; s < (1u << 24); s += threads * step) {
        check(s, parts[i]);
      }
    });
  }
  for (auto& worker : workers) worker.join();
  Findings all;
  for (const auto& part : parts) all.merge(part);
  return all;
}

}  // namespace gainwise::testing
