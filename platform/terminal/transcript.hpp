#pragma once
// The screens for a pipe or a file: what a person would have seen, as plain lines. Each row
// goes out as it scrolls off the top, each screen as it is cleared, and the last screen at the
// end, as the display's memory holds it then. Nobody hears a tone there, so the waits for one
// to run out pass at once, on the tones' own clock. Pure: the caller writes the bytes.

#include <optional>
#include <span>
#include <string>

#include "platform/platform.hpp"
#include "platform/terminal/glyphs.hpp"

namespace gainwise::terminal {

class Transcript {
 public:
  explicit Transcript(GlyphSet glyphs) : glyphs_(glyphs) {}

  // The view is kept without a copy of its cells for each key: only the end prints it.
  void keep(const ScreenView& view) { view_ = view; }
  void appendRowScrolledOff(std::string& out, std::span<const Cell> row) const;
  void appendScreenCleared(std::string& out, const ScreenView& before) const;
  // The last screen; nothing where none was shown.
  void appendEnd(std::string& out) const;

  // The tones' clock: only the waits skipped move it, so the order of the tones stays.
  Instant now() const { return skipped_; }
  void skipWaitUntil(Instant when);
  // As Platform::startToneAfter, with no clock to read and nothing to sound.
  void startToneAfter(std::optional<Instant>& soundingUntil, Duration length);
  // The tones of these lengths started one after the other, the whole row of them this many
  // times over.
  void repeatTones(std::optional<Instant>& soundingUntil, std::span<const Duration> lengths,
                   std::size_t times);

 private:
  GlyphSet glyphs_;
  std::optional<ScreenView> view_;  // none before the first screen
  Instant skipped_{};
};

}  // namespace gainwise::terminal
