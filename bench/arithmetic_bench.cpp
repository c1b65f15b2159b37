// Single arithmetic next to the machine's float: each operation in a dependent chain whose value
// is carried from one iteration to the next, so that the figure is the latency a computation
// pays (as in the decibel computation); each on independent operands, so that the figure is
// the throughput, the checks' cost beside the float instruction (float kept scalar: the file is
// built without vectorisation); and the logarithm over a spread of arguments next to
// std::log(float), each call on its own and each waiting for the last.

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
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

// Every argument must be a Single: exactSingle checks that only in a debug build.
bool areSingles(benchmark::State& state, std::initializer_list<float> values) {
  for (const float value : values) {
    if (!isSingleValue(static_cast<double>(value))) {
      state.SkipWithError("an argument is not a Single");
      return false;
    }
  }
  return true;
}

// Pairs of steps there and back (x op forth op back) that bring the value back to where it
// started, within rounding, so that the carried value stays in the range however long the run.
template <class Number, class Operation>
Number stepPairs(Number x, Number forth, Number back, int pairs, Operation operation) {
  for (int i = 0; i < pairs; ++i) x = operation(operation(x, forth), back);
  return x;
}

template <class Number, class Operation>
void runChain(benchmark::State& state, Number start, Number forth, Number back,
              Operation operation) {
  Number x = opaque(start);
  const Number opaqueForth = opaque(forth);
  const Number opaqueBack = opaque(back);
  for (auto _ : state) x = stepPairs(x, opaqueForth, opaqueBack, chainLength / 2, operation);
  benchmark::DoNotOptimize(x);
  state.SetItemsProcessed(state.iterations() * chainLength);
}

// In that range Single and float round alike, so the Single chain must end where float's does.
template <class SingleOperation, class FloatOperation>
void runSingleChain(benchmark::State& state, float forth, float back, SingleOperation operation,
                    FloatOperation peer) {
  if (!areSingles(state, {forth, back})) return;
  const Single one = exactSingle(1);
  runChain(state, one, exactSingle(forth), exactSingle(back), operation);
  const Single end = stepPairs(opaque(one), exactSingle(forth), exactSingle(back), 1000, operation);
  if (toDouble(end) != static_cast<double>(stepPairs(opaque(1.0f), forth, back, 1000, peer))) {
    state.SkipWithError("the chain went wrong");
  }
}

constexpr float tenth = 0x1.99999ap-4f;  // 0.1
constexpr float third = 0x1.555556p-2f;  // 0.333333343

const auto floatSum = [](float a, float b) { return a + b; };
const auto floatProduct = [](float a, float b) { return a * b; };
const auto floatQuotient = [](float a, float b) { return a / b; };

void singleAddChain(benchmark::State& state) {
  runSingleChain(
      state, tenth, -tenth, [](Single a, Single b) { return add(a, b); }, floatSum);
}
void floatAddChain(benchmark::State& state) {
  runChain(state, 1.0f, tenth, -tenth, floatSum);
}
void singleMultiplyChain(benchmark::State& state) {
  runSingleChain(
      state, 3.0f, third, [](Single a, Single b) { return multiply(a, b); }, floatProduct);
}
void floatMultiplyChain(benchmark::State& state) {
  runChain(state, 1.0f, 3.0f, third, floatProduct);
}
void singleDivideChain(benchmark::State& state) {
  runSingleChain(
      state, 3.0f, third, [](Single a, Single b) { return divide(a, b); }, floatQuotient);
}
void floatDivideChain(benchmark::State& state) {
  runChain(state, 1.0f, 3.0f, third, floatQuotient);
}

// Operands of the kind the converter's steps see, magnitudes from 10^-3 to 10^3 of either sign,
// each combined with one of its constants (+ 0.5 and x 100 of the rounding to hundredths), as
// its steps do: the constant's checks are the same for the whole loop.
constexpr int independentCount = 1024;

std::vector<float> spreadOperands() {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> exponent(-3.0f, 3.0f);
  std::vector<float> operands;
  for (int i = 0; i < independentCount; ++i) {
    const float magnitude = std::pow(10.0f, exponent(random));
    operands.push_back(random() % 2 == 0 ? magnitude : -magnitude);
  }
  return operands;
}

// out[i] = a[i] op constant over the whole array, every operation on its own.
template <class Number, class Operation>
void runIndependent(benchmark::State& state, const std::vector<Number>& a, Number constant,
                    Operation operation) {
  std::vector<Number> out(a.size());
  const Number opaqueConstant = opaque(constant);
  for (auto _ : state) {
    for (std::size_t i = 0; i < a.size(); ++i) out[i] = operation(a[i], opaqueConstant);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(out.data());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(a.size()));
}

// The Single results must be the float ones: the operands and results all lie where both round
// alike.
template <class SingleOperation, class FloatOperation>
void runSingleIndependent(benchmark::State& state, float constant, SingleOperation operation,
                          FloatOperation peer) {
  const std::vector<float> a = spreadOperands();
  std::vector<Single> singles;
  for (const float value : a) singles.push_back(exactSingle(value));
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (toDouble(operation(singles[i], exactSingle(constant))) !=
        static_cast<double>(peer(a[i], constant))) {
      state.SkipWithError("an independent operation went wrong");
      return;
    }
  }
  runIndependent(state, singles, exactSingle(constant), operation);
}

void singleAddIndependent(benchmark::State& state) {
  runSingleIndependent(
      state, 0.5f, [](Single a, Single b) { return add(a, b); }, floatSum);
}
void floatAddIndependent(benchmark::State& state) {
  runIndependent(state, spreadOperands(), 0.5f, floatSum);
}
void singleMultiplyIndependent(benchmark::State& state) {
  runSingleIndependent(
      state, 100.0f, [](Single a, Single b) { return multiply(a, b); }, floatProduct);
}
void floatMultiplyIndependent(benchmark::State& state) {
  runIndependent(state, spreadOperands(), 100.0f, floatProduct);
}

// Ratios of the kind the converter sees, from 10^-6 to 10^6, and a few from the range's ends
// that a float also holds.
std::vector<float> logArguments() {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> exponent(-6.0f, 6.0f);
  std::vector<float> arguments;
  for (int i = 0; i < 1020; ++i) arguments.push_back(std::pow(10.0f, exponent(random)));
  for (const float end : {0x1p-126f, 0x1.fffffep126f, 1.0f, 0x1.fffffep-1f}) {
    arguments.push_back(end);
  }
  return arguments;
}

std::vector<Single> singleLogArguments(benchmark::State& state) {
  std::vector<Single> arguments;
  for (const float x : logArguments()) {
    if (!areSingles(state, {x})) return {};
    arguments.push_back(exactSingle(x));
  }
  return arguments;
}

void singleNaturalLog(benchmark::State& state) {
  const std::vector<Single> arguments = singleLogArguments(state);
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

// The bits of the last result, masked by a zero the compiler cannot see, join the next
// argument: each call waits for the last, for two integer instructions on either side.
template <class Number>
Number joined(Number argument, Number last, std::uint32_t zero) {
  return std::bit_cast<Number>(std::bit_cast<std::uint32_t>(argument) |
                               (std::bit_cast<std::uint32_t>(last) & zero));
}

std::uint32_t opaqueZero() {
  volatile std::uint32_t zero = 0;
  return zero;
}

void singleNaturalLogDependent(benchmark::State& state) {
  const std::vector<Single> arguments = singleLogArguments(state);
  const std::uint32_t zero = opaqueZero();
  Single last{};
  for (auto _ : state) {
    for (const Single x : arguments) last = naturalLog(joined(x, last, zero));
  }
  benchmark::DoNotOptimize(last);
  state.SetItemsProcessed(state.iterations() * static_cast<long>(arguments.size()));
}

void floatLogDependent(benchmark::State& state) {
  const std::vector<float> arguments = logArguments();
  const std::uint32_t zero = opaqueZero();
  float last = 0;
  for (auto _ : state) {
    for (const float x : arguments) last = std::log(joined(x, last, zero));
  }
  benchmark::DoNotOptimize(last);
  state.SetItemsProcessed(state.iterations() * static_cast<long>(arguments.size()));
}

BENCHMARK(singleAddChain);
BENCHMARK(floatAddChain);
BENCHMARK(singleMultiplyChain);
BENCHMARK(floatMultiplyChain);
BENCHMARK(singleDivideChain);
BENCHMARK(floatDivideChain);
BENCHMARK(singleAddIndependent);
BENCHMARK(floatAddIndependent);
BENCHMARK(singleMultiplyIndependent);
BENCHMARK(floatMultiplyIndependent);
BENCHMARK(singleNaturalLog);
BENCHMARK(floatLog);
BENCHMARK(singleNaturalLogDependent);
BENCHMARK(floatLogDependent);

}  // namespace
}  // namespace gainwise
