// gainwise: a decibel calculator for the text terminal.
#include "app/converter.hpp"
#include "core/program/program.hpp"
#include "platform/posix/posix_platform.hpp"

int main(int argc, char** argv) {
  using namespace gainwise;
  if (const auto early = posix::handleCommandLine(argc, argv)) return *early;
  return posix::runOnThisMachine(
      [](Platform& machine) { return runProgram(machine, runConverter); });
}
