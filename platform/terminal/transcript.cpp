#include "platform/terminal/transcript.hpp"

#include <algorithm>

#include "platform/terminal/text_output.hpp"

namespace gainwise::terminal {

void Transcript::appendRowScrolledOff(std::string& out, std::span<const Cell> row) const {
  appendTextRow(out, row, glyphs_);
}

void Transcript::appendScreenCleared(std::string& out, const ScreenView& before) const {
  appendTextScreen(out, before.cells, before.width, glyphs_);
}

void Transcript::appendEnd(std::string& out) const {
  if (view_) appendScreenCleared(out, *view_);
}

void Transcript::skipWaitUntil(Instant when) {
  skipped_ = std::max(skipped_, when);
}

void Transcript::startToneAfter(std::optional<Instant>& soundingUntil, Duration length) {
  if (soundingUntil) skipWaitUntil(*soundingUntil);
  soundingUntil = skipped_ + length;
}

void Transcript::repeatTones(std::optional<Instant>& soundingUntil,
                             std::span<const Duration> lengths, std::size_t times) {
  if (times == 0 || lengths.empty()) return;
  for (const Duration length : lengths) startToneAfter(soundingUntil, length);
  // From the second row on, each tone waits for the one before it to its end: every row moves
  // the clock, and the end of the sounding, by the lengths of the whole row.
  Duration row{};
  for (const Duration length : lengths) row += length;
  const Duration rest = row * static_cast<Duration::rep>(times - 1);
  skipped_ += rest;
  *soundingUntil += rest;
}

}  // namespace gainwise::terminal
