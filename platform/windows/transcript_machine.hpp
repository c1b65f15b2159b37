#pragma once
// The Windows machine where stdin or stdout is no console: the keys are the bytes of stdin,
// read by the terminal's rules for a script (LF and CR LF are Enter; the end of the input is
// the break), and stdout gets what a person would have seen, as plain lines of UTF-8, byte for
// byte as on the other systems (with the streams made binary, useBinaryStandardStreams).

#include <cstdio>
#include <string>

#include "platform/keyboard_buffer.hpp"
#include "platform/platform.hpp"
#include "platform/terminal/key_stream.hpp"
#include "platform/terminal/transcript.hpp"

namespace gainwise::windows {

class TranscriptMachine final : public Platform {
 public:
  TranscriptMachine(std::FILE* in, std::FILE* out);

  void showScreen(const ScreenView& view) override;
  void rowScrolledOff(std::span<const Cell> row) override;
  void screenCleared(const ScreenView& before) override;
  KeyOrBreak nextKey() override;
  void watchBreak(bool on) override { keyboard_.watchBreak(on); }
  Instant now() override { return transcript_.now(); }
  [[nodiscard]] bool sleepUntil(Instant when) override;
  void startTone(int, Duration) override {}  // no tone can be heard
  void stopTone() override {}
  void startToneAfter(std::optional<Instant>& soundingUntil, int hertz, Duration length) override;
  void finish(int status) override;

 private:
  // Reads what stdin holds so far into the key stream; false at its end.
  bool readMore();
  void write(const std::string& text);

  std::FILE* in_;
  std::FILE* out_;
  terminal::KeyStream stream_;
  KeyboardBuffer keyboard_;
  bool ended_ = false;
  terminal::Transcript transcript_{terminal::GlyphSet::utf8};
};

}  // namespace gainwise::windows
