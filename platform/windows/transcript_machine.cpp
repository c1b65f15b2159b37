#include "platform/windows/transcript_machine.hpp"

#include <io.h>

#include <array>
#include <string>

#include "platform/session_end.hpp"

namespace gainwise::windows {

namespace {

constexpr terminal::KeyDecoderOptions scriptOptions{terminal::KeyEncoding::utf8, true};

}  // namespace

TranscriptMachine::TranscriptMachine(std::FILE* in, std::FILE* out)
    : in_(in), out_(out), stream_(scriptOptions, terminal::KeySource::script) {}

bool TranscriptMachine::readMore() {
  std::array<std::uint8_t, 4096> bytes{};
  // _read returns what a pipe holds so far, without waiting for the whole buffer to fill.
  const int got = _read(_fileno(in_), bytes.data(), static_cast<unsigned>(bytes.size()));
  if (got <= 0) return false;
  stream_.add(std::span<const std::uint8_t>(bytes.data(), static_cast<std::size_t>(got)));
  stream_.decode(Duration::zero());
  return true;
}

KeyOrBreak TranscriptMachine::nextKey() {
  while (true) {
    stream_.passKeys(keyboard_);
    if (const std::optional<KeyOrBreak> taken = keyboard_.take()) return *taken;
    if (stream_.keyReady()) continue;
    if (!ended_ && readMore()) continue;
    if (!ended_) {
      // What was begun is a key as it stands: nothing follows it.
      ended_ = true;
      stream_.decode(Duration::max());
      continue;
    }
    // The end of the input is the break key.
    if (!keyboard_.latchBreak()) throw InputEnded{};
  }
}

bool TranscriptMachine::sleepUntil(Instant when) {
  transcript_.skipWaitUntil(when);
  return true;
}

void TranscriptMachine::startToneAfter(std::optional<Instant>& soundingUntil, int /*hertz*/,
                                       Duration length) {
  transcript_.startToneAfter(soundingUntil, length);
}

void TranscriptMachine::write(const std::string& text) {
  if (text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
    throw OutputLost{};
  }
}

void TranscriptMachine::showScreen(const ScreenView& view) {
  transcript_.keep(view);
}

void TranscriptMachine::rowScrolledOff(std::span<const Cell> row) {
  std::string text;
  transcript_.appendRowScrolledOff(text, row);
  write(text);
}

void TranscriptMachine::screenCleared(const ScreenView& before) {
  std::string text;
  transcript_.appendScreenCleared(text, before);
  write(text);
}

void TranscriptMachine::finish(int) {
  std::string text;
  transcript_.appendEnd(text);
  write(text);
}

}  // namespace gainwise::windows
