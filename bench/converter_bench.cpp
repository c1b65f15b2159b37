// A whole converter session on the in-memory machine: title, notice, the three conversions and
// the closing block, from the first key to the end.
#include <benchmark/benchmark.h>

#include "app/converter.hpp"
#include "platform/memory_machine.hpp"
#include "program/program.hpp"

namespace {

void wholeSession(benchmark::State& state) {
  for (auto _ : state) {
    gainwise::MemoryMachine machine;
    machine.typeText("\r\r1\r2\r1\r\r2\r1\r10\r\r3\r100\r1\r\r4\r\r");
    benchmark::DoNotOptimize(gainwise::runProgram(machine, gainwise::runConverterDialogue));
  }
}
BENCHMARK(wholeSession);

}  // namespace
