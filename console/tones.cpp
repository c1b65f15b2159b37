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
  platform().startToneAfter(toneEnd(), hertz, toneLength(ticks));
}

void silenceTones() {
  platform().stopTone();
  toneEnd().reset();
}

}  // namespace gainwise
