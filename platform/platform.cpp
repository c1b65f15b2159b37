#include "platform/platform.hpp"

#include <cassert>

namespace gainwise {

namespace {
Platform* installedMachine = nullptr;
}

void installPlatform(Platform* machine) {
  installedMachine = machine;
}

Platform& platform() {
  assert(installedMachine != nullptr && "a machine is installed before the program runs");
  return *installedMachine;
}

}  // namespace gainwise
