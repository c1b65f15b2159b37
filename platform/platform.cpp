#include "platform/platform.hpp"

namespace gainwise {

namespace {
Platform* installedMachine = nullptr;
}

void installPlatform(Platform* machine) {
  installedMachine = machine;
}

Platform& platform() {
  return *installedMachine;
}

}  // namespace gainwise
