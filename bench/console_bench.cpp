// The print path: framed rows through printString, tabTo and endLine onto the text screen.
// The rows stay above row 24: the memory machine keeps every row scrolled off, which would
// measure its allocations rather than the screen.
#include <benchmark/benchmark.h>

#include <string>

#include "console/print.hpp"
#include "console/text_screen.hpp"
#include "platform/memory_machine.hpp"

namespace {

using namespace gainwise;

void framedRows(benchmark::State& state) {
  MemoryMachine machine;
  installPlatform(&machine);
  initScreen();
  const std::string bar = "\xBA";
  for (auto _ : state) {
    if (getCursor().row == 24) setCursor(1, 1);
    printString(bar);
    tabTo(17);
    printString("The  Voltage Ratio  2 / 1 is Equal to  6.02  DB.");
    tabTo(79);
    printString(bar);
    endLine();
    benchmark::DoNotOptimize(textScreen().cells.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(framedRows);

void fullScreenOfText(benchmark::State& state) {
  MemoryMachine machine;
  installPlatform(&machine);
  initScreen();
  const std::string row(80, 'x');
  for (auto _ : state) {
    setCursor(1, 1);
    for (int i = 0; i < 24; ++i) printString(row);
    benchmark::DoNotOptimize(textScreen().cells.data());
  }
  state.SetBytesProcessed(state.iterations() * 24 * 80);
}
BENCHMARK(fullScreenOfText);

}  // namespace
