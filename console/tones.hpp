#pragma once
// The tone output: one tone at a time, each sounding for its full length in the background.
// A tick is 1/582.6 s.

#include "platform/platform.hpp"

namespace gainwise {

namespace toneDetail {

inline constexpr double ticksPerSecond = 582.6;

// To the nearest whole number, halves away from zero. The integer part of a double this small
// is exact, and so is the fraction left, so the halfway case is seen as it is.
constexpr long long roundToWhole(double value) {
  const double magnitude = value < 0 ? -value : value;
  const auto whole = static_cast<long long>(magnitude);
  const long long rounded = whole + (magnitude - static_cast<double>(whole) >= 0.5 ? 1 : 0);
  return value < 0 ? -rounded : rounded;
}

}  // namespace toneDetail

// How long a tone of this many ticks sounds. Rounded here rather than by the maths library,
// which the program would load for this alone; worked out where the ticks are written, as the
// error beep's are, when it is known there.
constexpr Duration toneLength(int ticks) {
  return Duration{toneDetail::roundToWhole(ticks * 1e9 / toneDetail::ticksPerSecond)};
}

// Waits for a tone still sounding to end, then starts this one and returns at once. A break
// press during the wait forgets this tone.
void playTone(int hertz, Duration length);
inline void playTone(int hertz, int ticks) {
  playTone(hertz, toneLength(ticks));
}
// Stops any tone at once and forgets the one that sounded.
void silenceTones();
// The keys that follow while each is a typed character refused with tones of these lengths,
// taken at once where the machine neither shows nor sounds them; how many it took
// (Platform::refuseCharacterRun).
std::size_t takeRefusedCharacters(std::span<const Duration> tones);

}  // namespace gainwise
