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

// Through a volatile, so that the compiler cannot fold the chain. (benchmark::DoNotOptimize on
// a by-value argument was seen to hand back a wrong value with this compiler.)
float opaque(float value) {
  volatile float copy = value;
  return copy;
}
Single opaque(Single value) {
  volatile double copy = toDouble(value);
  return exactSingle(copy);
}

// 64 steps from 1; a step close to 1 (or small, for sums) stays far from both ends of the range.
template <class Number, class Operation>
Number chainFromOne(Number step, Operation operation) {
  Number x = opaque(Number{1});
  for (int i = 0; i < chainLength; ++i) x = operation(x, step);
  return x;
}

template <class Number, class Operation>
void runChain(benchmark::State& state, Number step, Operation operation) {
  const Number opaqueStep = opaque(step);
  for (auto _ : state) benchmark::DoNotOptimize(chainFromOne(opaqueStep, operation));
  state.SetItemsProcessed(state.iterations() * chainLength);
}

// In that range Single and float round alike, so the Single chain must end where float's does.
template <class SingleOperation, class FloatOperation>
void runSingleChain(benchmark::State& state, float step, SingleOperation operation,
                    FloatOperation peer) {
  runChain(state, exactSingle(step), operation);
  const Single end = chainFromOne(opaque(exactSingle(step)), operation);
  if (toDouble(end) != static_cast<double>(chainFromOne(opaque(step), peer))) {
    state.SkipWithError("the chain went wrong");
  }
}

constexpr float addStep = 0x1.99999ap-4f;  // 0.1
constexpr float scaleStep = 0x1.000002p+0f;

const auto floatSum = [](float a, float b) { return a + b; };
const auto floatProduct = [](float a, float b) { return a * b; };
const auto floatQuotient = [](float a, float b) { return a / b; };

void singleAddChain(benchmark::State& state) {
  runSingleChain(
      state, addStep, [](Single a, Single b) { return add(a, b); }, floatSum);
}
void floatAddChain(benchmark::State& state) {
  runChain(state, addStep, floatSum);
}
void singleMultiplyChain(benchmark::State& state) {
  runSingleChain(
      state, scaleStep, [](Single a, Single b) { return multiply(a, b); }, floatProduct);
}
void floatMultiplyChain(benchmark::State& state) {
  runChain(state, scaleStep, floatProduct);
}
void singleDivideChain(benchmark::State& state) {
  runSingleChain(
      state, scaleStep, [](Single a, Single b) { return divide(a, b); }, floatQuotient);
}
void floatDivideChain(benchmark::State& state) {
  runChain(state, scaleStep, floatQuotient);
}

// Ratios of the kind the converter sees, from 10^-6 to 10^6, and a few from the range's ends.
std::vector<float> logArguments() {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> exponent(-6.0f, 6.0f);
  std::vector<float> arguments;
  for (int i = 0; i < 1020; ++i) arguments.push_back(std::pow(10.0f, exponent(random)));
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
