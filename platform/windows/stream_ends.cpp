#include "platform/windows/stream_ends.hpp"

#include <array>
#include <utility>

#include "platform/session_end.hpp"
#include "platform/waits_report.hpp"

namespace gainwise::windows {

namespace {

constexpr terminal::KeyDecoderOptions scriptOptions{terminal::KeyEncoding::utf8, true};

}  // namespace

StreamKeys::StreamKeys(ReadBytes read)
    : read_(std::move(read)), stream_(scriptOptions, terminal::KeySource::script) {}

bool StreamKeys::readMore() {
  std::array<std::uint8_t, 4096> bytes{};
  // A key begun (a CR that an LF may follow, an Esc) waits a while for the rest of it.
  const std::optional<Duration> patience = stream_.patience();
  if (patience) {
    reportKeyBegun();
  } else {
    reportWaitingForKey();
  }
  const BytesRead got = read_(bytes, patience);
  if (got.count > 0) {
    stream_.add(std::span<const std::uint8_t>(bytes.data(), got.count));
    stream_.decode(Duration::zero());
    return true;
  }
  if (!got.quiet) return false;
  stream_.decode(*patience);
  return true;
}

KeyOrBreak StreamKeys::next(KeyboardBuffer& keyboard) {
  while (true) {
    stream_.passKeys(keyboard);
    if (const std::optional<KeyOrBreak> taken = keyboard.take()) return *taken;
    if (stream_.keyReady()) continue;
    if (!ended_ && readMore()) continue;
    if (!ended_) {
      // What was begun is a key as it stands: nothing follows it.
      ended_ = true;
      stream_.decode(Duration::max());
      continue;
    }
    // The end of the input is the break key.
    if (!keyboard.latchBreak()) throw InputEnded{};
  }
}

void LinesOut::write(const std::string& text) {
  if (text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
    throw OutputLost{};
  }
}

void LinesOut::rowScrolledOff(std::span<const Cell> row) {
  std::string text;
  transcript_.appendRowScrolledOff(text, row);
  write(text);
}

void LinesOut::screenCleared(const ScreenView& before) {
  std::string text;
  transcript_.appendScreenCleared(text, before);
  write(text);
}

void LinesOut::end() {
  std::string text;
  transcript_.appendEnd(text);
  write(text);
}

}  // namespace gainwise::windows
