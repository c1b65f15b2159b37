#include "console/tones.hpp"

#include <optional>

#include "platform/platform.hpp"

namespace gainwise {

namespace {

// When the tone sounding now runs out; empty when none sounds.
std::optional<Instant>& toneEnd() {
  static std::optional<Instant> end;
  return end;
}

}  // namespace

void playTone(int hertz, Duration length) {
  platform().startToneAfter(toneEnd(), hertz, length);
}

std::size_t takeRefusedCharacters(std::span<const Duration> tones) {
  return platform().refuseCharacterRun(toneEnd(), tones);
}

void silenceTones() {
  platform().stopTone();
  toneEnd().reset();
}

}  // namespace gainwise
