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

}  // namespace gainwise::terminal
