#pragma once
// The Windows machine where neither stdin nor stdout is a console: the keys are the bytes of
// stdin and stdout gets the screens as plain lines (platform/windows/stream_ends.hpp), with
// the streams made binary (useBinaryStandardStreams).

#include <cstdio>
#include <utility>

#include "platform/keyboard_buffer.hpp"
#include "platform/platform.hpp"
#include "platform/windows/stream_ends.hpp"

namespace gainwise::windows {

class TranscriptMachine final : public Platform {
 public:
  TranscriptMachine(ReadBytes in, std::FILE* out) : keys_(std::move(in)), lines_(out) {}

  void showScreen(const ScreenView& view) override { lines_.keep(view); }
  void rowScrolledOff(std::span<const Cell> row) override { lines_.rowScrolledOff(row); }
  void screenCleared(const ScreenView& before) override { lines_.screenCleared(before); }
  KeyOrBreak nextKey() override { return keys_.next(keyboard_); }
  void watchBreak(bool on) override { keyboard_.watchBreak(on); }
  Instant now() override { return lines_.transcript().now(); }
  [[nodiscard]] bool sleepUntil(Instant when) override;
  void startTone(int, Duration) override {}  // no tone can be heard
  void stopTone() override {}
  void startToneAfter(std::optional<Instant>& soundingUntil, int hertz, Duration length) override;
  void finish(int status) override;

 private:
  StreamKeys keys_;
  LinesOut lines_;
  KeyboardBuffer keyboard_;
};

}  // namespace gainwise::windows
