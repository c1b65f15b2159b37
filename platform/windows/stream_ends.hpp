#pragma once
// The ends of the Windows machine that are no console: the keys as the bytes of a pipe or a
// file, read by the terminal's rules for a script (LF and CR LF are Enter; the end of the
// input is the break), and the screens as plain lines of UTF-8, what a person would have seen,
// byte for byte as on the other systems. Either goes with the console at its other end, or
// both together, as a Linux process takes any mix of a terminal and redirections.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/keyboard_buffer.hpp"
#include "platform/platform.hpp"
#include "platform/terminal/key_stream.hpp"
#include "platform/terminal/transcript.hpp"

namespace gainwise::windows {

// What a read of the stream brought: count bytes; none and quiet, when the patience given ran
// out first; none and not quiet at its end (or where it cannot be read).
struct BytesRead {
  std::size_t count = 0;
  bool quiet = false;
};
// Reads what the stream holds so far into the span, waiting until there is something, or at
// most the patience where one is given (a key begun waits so long for the rest of it).
using ReadBytes = std::function<BytesRead(std::span<std::uint8_t>, std::optional<Duration>)>;

class StreamKeys {
 public:
  explicit StreamKeys(ReadBytes read);

  // The next key or the latched break from the keyboard, reading the stream while it has
  // neither (and saying so to a test: platform/waits_report.hpp). At the end of the stream the
  // break is latched; where it is not watched, the session leaves at once (InputEnded).
  // whileQuiet, where given, is called each quietLook the stream stays quiet: a break it
  // latches in the keyboard ends the wait (the console's Ctrl+C, which reaches no read).
  KeyOrBreak next(KeyboardBuffer& keyboard, const std::function<void()>& whileQuiet = {});

  static constexpr Duration quietLook = std::chrono::milliseconds(250);

 private:
  // Reads what the stream brings next; false at its end.
  bool readMore(const std::function<void()>& whileQuiet);

  ReadBytes read_;
  terminal::KeyStream stream_;
  bool ended_ = false;
  bool waitReported_ = false;
};

class LinesOut {
 public:
  explicit LinesOut(std::FILE* out) : out_(out) {}

  void keep(const ScreenView& view) { transcript_.keep(view); }
  void rowScrolledOff(std::span<const Cell> row);
  void screenCleared(const ScreenView& before);
  void end();
  // No tone is heard there: the transcript keeps the tones' clock.
  terminal::Transcript& transcript() { return transcript_; }

 private:
  // A write that fails ends the session quietly (OutputLost).
  void write(const std::string& text);

  std::FILE* out_;
  terminal::Transcript transcript_{terminal::GlyphSet::utf8};
};

}  // namespace gainwise::windows
