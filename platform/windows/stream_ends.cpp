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

bool StreamKeys::readMore(const std::function<void()>& whileQuiet) {
  std::array<std::uint8_t, 4096> bytes{};
  // A key begun (a CR that an LF may follow, an Esc) waits a while for the rest of it; a wait
  // with nothing begun is said once, however often it looks up.
  const std::optional<Duration> patience = stream_.patience();
  if (patience) {
    reportKeyBegun();
  } else if (!waitReported_) {
    reportWaitingForKey();
    waitReported_ = true;
  }
  const std::optional<Duration> wait = patience     ? patience
                                       : whileQuiet ? std::optional<Duration>(quietLook)
                                                    : std::nullopt;
  const BytesRead got = read_(bytes, wait);
  if (got.count > 0) {
    waitReported_ = false;
    stream_.add(std::span<const std::uint8_t>(bytes.data(), got.count));
    stream_.decode(Duration::zero());
    return true;
  }
  if (!got.quiet) return false;
  if (patience) {
    stream_.decode(*patience);
  } else {
    whileQuiet();
  }
  return true;
}

KeyOrBreak StreamKeys::next(KeyboardBuffer& keyboard, const std::function<void()>& whileQuiet) {
  while (true) {
    stream_.passKeys(keyboard);
    if (const std::optional<KeyOrBreak> taken = keyboard.take()) return *taken;
    if (stream_.keyReady()) continue;
    if (!ended_ && readMore(whileQuiet)) continue;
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
