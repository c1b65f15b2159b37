// gainwise: a decibel calculator for the text terminal.
#include <cstdio>

#include "app/converter.hpp"
#include "app/script.hpp"
#include "platform/posix/posix_platform.hpp"
#include "program/program.hpp"

int main(int argc, char** argv) {
  using namespace gainwise;
  posix::failWritesToClosedPipes();
  if (const auto scripted = app::runScriptCommand(argc, argv, stdin, stdout, stderr)) {
    return *scripted;
  }
  if (const auto early = posix::handleCommandLine(argc, argv)) return *early;
  return posix::runProcess(
      [](Platform& machine) { return runProgram(machine, runConverterDialogue); });
}
