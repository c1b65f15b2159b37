// gainwise: a decibel calculator for the text terminal.
#include "app/converter.hpp"
#include "platform/posix/posix_platform.hpp"
#include "program/program.hpp"

int main(int argc, char** argv) {
  using namespace gainwise;
  if (const auto early = posix::handleCommandLine(argc, argv)) return *early;
  return posix::runProcess(
      [](Platform& machine) { return runProgram(machine, runConverterDialogue); });
}
