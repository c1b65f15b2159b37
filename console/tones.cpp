#include "console/tones.hpp"

#include <cmath>
#include <optional>

#include "platform/platform.hpp"

namespace gainwise {

namespace {

constexpr double ticksPerSecond = 582.6;

struct ToneState {
  std::optional<Instant> end;  // when the tone sounding now runs out; empty when none sounds
  unsigned silences = 0;       // tells a waiting playTone that its tone was forgotten
};

ToneState& toneState() {
  static ToneState state;
  return state;
}

}  // namespace

Duration toneLength(int ticks) {
  return Duration{std::llround(ticks * 1e9 / ticksPerSecond)};
}

void playTone(int hertz, int ticks) {
  // 1. Let a tone still sounding run out, so tones never overlap or cut each other short.
  // 2. A silence during that wait (the break key) forgets this tone too.
  // 3. Start the new one and return; it sounds on in the background.
  Platform& machine = platform();
  ToneState& state = toneState();
  if (state.end && machine.now() < *state.end) {
    const unsigned silencesBefore = state.silences;
    machine.sleepUntil(*state.end);
    if (state.silences != silencesBefore) return;
  }
  const Duration length = toneLength(ticks);
  machine.startTone(hertz, length);
  state.end = machine.now() + length;
}

void silenceTones() {
  ToneState& state = toneState();
  platform().stopTone();
  state.end.reset();
  ++state.silences;
}

}  // namespace gainwise
