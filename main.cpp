// gainwise: a decibel calculator for the text terminal.
#include <cstdio>

#include "app/converter.hpp"
#include "app/script.hpp"
#include "program/program.hpp"

#if defined(_WIN32)
#include "platform/windows/windows_platform.hpp"
namespace machine = gainwise::windows;
#else
#include "platform/posix/posix_platform.hpp"
namespace machine = gainwise::posix;
#endif

int main(int argc, char** argv) {
  using namespace gainwise;
#if defined(_WIN32)
  machine::useBinaryStandardStreams();
#else
  posix::failWritesInsteadOfSignals();
#endif
  if (const auto scripted = app::runScriptCommand(argc, argv, stdin, stdout, stderr)) {
    return *scripted;
  }
  if (const auto early = machine::handleCommandLine(argc, argv)) return *early;
  return machine::runProcess(
      [](Platform& machine) { return runProgram(machine, runConverterDialogue); });
}
