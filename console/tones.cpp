#include "console/tones.hpp"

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

// To the nearest whole number, halves away from zero. The integer part of a double this small
// is exact, and so is the fraction left, so the halfway case is seen as it is.
long long roundToWhole(double value) {
  const double magnitude = value < 0 ? -value : value;
  const auto whole = static_cast<long long>(magnitude);
  const long long rounded = whole + (magnitude - static_cast<double>(whole) >= 0.5 ? 1 : 0);
  return value < 0 ? -rounded : rounded;
}

}  // namespace

Duration toneLength(int ticks) {
  // Rounded here rather than by the maths library, which the program would load for this alone.
  return Duration{roundToWhole(ticks * 1e9 / ticksPerSecond)};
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
