// formatNumber and parseNumber next to their standard library peers, on the same values.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/number_text.hpp"

namespace gainwise {
namespace {

// What the program shows and reads: entered voltages, currents and powers, decibel results, and
// a few values from the far ends of the range.
const std::vector<std::string>& realisticTexts() {
  // Built on the first call and shared by reference afterwards, so the parsing loops time no
  // copying. Entries have to suit each reader: std::from_chars takes no leading plus or space, and
  // a Single ends just below 2^127, about 1.701412E38, so 1.70141E38 is close to the largest
  // usable text.
  static const std::vector<std::string> texts = {
      "2",         "1",      "6.02",    "-6.02",      "100",        "0.5",      "12.5",  "230",
      "0.001",     "3.3",    "47.5",    "-3.01",      "1000",       "0.025",    "20",    "9.54",
      "1E3",       "2.5E-3", "1.5E-07", "12345678",   "3.14159265", "8.487",    "1E+20", "-40",
      "0.0123456", "440",    "-0.75",   "1.70141E38", "75",         "60.00001", "5E-08", "999999.9",
  };
  return texts;
}

std::vector<float> realisticFloats() {
  std::vector<float> values;
  // The null end pointer drops any report of unread characters, so a mistyped entry would quietly
  // become a shorter number or 0.
  for (const auto& text : realisticTexts()) values.push_back(std::strtof(text.c_str(), nullptr));
  return values;
}

// Made from the same floats the library formatters get, so both sides format equal values.
std::vector<Single> realisticSingles() {
  std::vector<Single> values;
  for (const float value : realisticFloats()) values.push_back(exactSingle(value));
  return values;
}

void formatNumberBench(benchmark::State& state) {
  const auto values = realisticSingles();
  for (auto _ : state) {
    for (const Single value : values) benchmark::DoNotOptimize(formatNumber(value));
  }
  // Counts values rather than passes over the list, 32 a pass, so the rates of the benchmarks
  // compare directly.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(formatNumberBench);

void snprintfFormatBench(benchmark::State& state) {
  const auto values = realisticFloats();
  char buffer[32];
  for (auto _ : state) {
    for (const float value : values) {
      // Seven significant digits, as formatNumber rounds to, but the layout can differ: 0.0123456
      // comes out here with a zero before the point, and from formatNumber as a space and
      // .0123456.
      benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.7G", double{value}));
      benchmark::DoNotOptimize(buffer);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(snprintfFormatBench);

void toCharsFormatBench(benchmark::State& state) {
  const auto values = realisticFloats();
  char buffer[32];
  for (auto _ : state) {
    for (const float value : values) {
      // Without a precision this writes the shortest text that reads back as the same float, so it
      // may need more than seven digits; it adds no terminating null.
      benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof buffer, value));
      benchmark::DoNotOptimize(buffer);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(toCharsFormatBench);

void parseNumberBench(benchmark::State& state) {
  const auto& texts = realisticTexts();
  for (auto _ : state) {
    // The texts are parsed as stored, with no conversion inside the timed loop.
    for (const auto& text : texts) benchmark::DoNotOptimize(parseNumber(text, 0));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(parseNumberBench);

void strtofParseBench(benchmark::State& state) {
  const auto& texts = realisticTexts();
  for (auto _ : state) {
    // std::strtof needs the terminating null, hence c_str(), and follows the C locale's decimal
    // point.
    for (const auto& text : texts) benchmark::DoNotOptimize(std::strtof(text.c_str(), nullptr));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(strtofParseBench);

void fromCharsParseBench(benchmark::State& state) {
  const auto& texts = realisticTexts();
  for (auto _ : state) {
    for (const auto& text : texts) {
      // std::from_chars leaves its target untouched on failure, so each text starts from a known
      // 0.
      float value = 0;
      benchmark::DoNotOptimize(std::from_chars(text.data(), text.data() + text.size(), value));
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(fromCharsParseBench);

}  // namespace
}  // namespace gainwise
