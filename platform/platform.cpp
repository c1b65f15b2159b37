#include "platform/platform.hpp"

namespace gainwise {

void Platform::startToneAfter(std::optional<Instant>& soundingUntil, int hertz, Duration length) {
  // 1. Let a tone still sounding run out. 2. A break press during that wait stopped the sound:
  // this tone goes with it. 3. Start the new one; it sounds on in the background.
  if (soundingUntil && now() < *soundingUntil && !sleepUntil(*soundingUntil)) {
    soundingUntil.reset();
    return;
  }
  startTone(hertz, length);
  soundingUntil = now() + length;
}

}  // namespace gainwise
