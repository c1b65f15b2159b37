#include "console/tones.hpp"

#include <cmath>
#include <optional>

#include "platform/platform.hpp"

namespace gainwise {

namespace {

constexpr double ticksPerSecond = 582.6;

// When the tone sounding now runs out; empty when none sounds.
std::optional<Instant>& toneEnd() {
  static std::optional<Instant> end;
  return end;
}

}  // namespace

Duration toneLength(int ticks) {
  return Duration{std::llround(ticks * 1e9 / ticksPerSecond)};
}

void playTone(int hertz, int ticks) {
  // 1. Let a tone still sounding run out, so tones never overlap or cut each other short.
  // 2. A break press during that wait stopped the sound: this tone is forgotten with it.
  // 3. Start the new one and return; it sounds on in the background.
  Platform& machine = platform();
  std::optional<Instant>& end = toneEnd();
  if (end && machine.now() < *end && !machine.sleepUntil(*end)) {
    end.reset();
    return;
  }
  const Duration length = toneLength(ticks);
  machine.startTone(hertz, length);
  end = machine.now() + length;
}

void silenceTones() {
  platform().stopTone();
  toneEnd().reset();
}

}  // namespace gainwise
