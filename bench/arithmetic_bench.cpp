// Single arithmetic next to the machine's float: each operation in a dependent chain, where
// every result feeds the next (so latency, not throughput, is measured, as in the decibel
// computation), and the logarithm over a spread of arguments next to std::log(float).

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/single.hpp"

namespace gainwise {
namespace {

constexpr int chainLength = 64;

// A step close to 1 (or small, for sums) keeps a chain of 64 far from either end of the range.
template <class Number, class Operation>
void runChain(benchmark::State& state, Number start, Number step, Operation operation) {
  benchmark::DoNotOptimize(step);
  for (auto _ : state) {
    Number x = start;
    benchmark::DoNotOptimize(x);
    for (int i = 0; i < chainLength; ++i) x = operation(x, step);
    benchmark::DoNotOptimize(x);
  }
  state.SetItemsProcessed(state.iterations() * chainLength);
}

void singleAddChain(benchmark::State& state) {
  runChain(state, exactSingle(1.0), exactSingle(0x1.99999ap-4),
           [](Single a, Single b) { return add(a, b); });
}
void floatAddChain(benchmark::State& state) {
  runChain(state, 1.0f, 0x1.99999ap-4f, [](float a, float b) { return a + b; });
}
void singleMultiplyChain(benchmark::State& state) {
  runChain(state, exactSingle(1.0), exactSingle(0x1.000002p+0),
           [](Single a, Single b) { return multiply(a, b); });
}
void floatMultiplyChain(benchmark::State& state) {
  runChain(state, 1.0f, 0x1.000002p+0f, [](float a, float b) { return a * b; });
}
void singleDivideChain(benchmark::State& state) {
  runChain(state, exactSingle(1.0), exactSingle(0x1.000002p+0),
           [](Single a, Single b) { return divide(a, b); });
}
void floatDivideChain(benchmark::State& state) {
  runChain(state, 1.0f, 0x1.000002p+0f, [](float a, float b) { return a / b; });
}

// Ratios of the kind the converter sees, from 10^-6 to 10^6, and a few from the range's ends.
std::vector<float> logArguments() {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> exponent(-6.0f, 6.0f);
  std::vector<float> arguments;
  for (int i = 0; i < 1020; ++i) {
    arguments.push_back(static_cast<float>(std::pow(10.0f, exponent(random))));
  }
  for (const float end : {0x1p-126f, 0x1.fffffep127f, 1.0f, 0x1.fffffep-1f}) {
    arguments.push_back(end);
  }
  return arguments;
}

void singleNaturalLog(benchmark::State& state) {
  std::vector<Single> arguments;
  for (const float x : logArguments()) arguments.push_back(exactSingle(x));
  for (auto _ : state) {
    for (const Single x : arguments) benchmark::DoNotOptimize(naturalLog(x));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(arguments.size()));
}

void floatLog(benchmark::State& state) {
  const std::vector<float> arguments = logArguments();
  for (auto _ : state) {
    for (const float x : arguments) benchmark::DoNotOptimize(std::log(x));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(arguments.size()));
}

BENCHMARK(singleAddChain);
BENCHMARK(floatAddChain);
BENCHMARK(singleMultiplyChain);
BENCHMARK(floatMultiplyChain);
BENCHMARK(singleDivideChain);
BENCHMARK(floatDivideChain);
BENCHMARK(singleNaturalLog);
BENCHMARK(floatLog);

}  // namespace
}  // namespace gainwise
