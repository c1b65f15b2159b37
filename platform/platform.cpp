#include "platform/platform.hpp"

namespace gainwise {

namespace {
Platform* installedPlatform = nullptr;
}

void installPlatform(Platform* machine) {
  installedPlatform = machine;
}

Platform& platform() {
  return *installedPlatform;
}

}  // namespace gainwise
