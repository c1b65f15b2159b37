#include "platform/posix/key_reader.hpp"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace gainwise::posix {

void KeyReader::readWaiting() {
  while (!ended_) {
    pollfd waiting{fd_, POLLIN, 0};
    if (poll(&waiting, 1, 0) <= 0 || (waiting.revents & (POLLIN | POLLHUP | POLLERR)) == 0) break;
    std::array<std::uint8_t, 512> chunk{};
    const auto count = read(fd_, chunk.data(), chunk.size());
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) break;
    if (count <= 0) {
      ended_ = true;  // the end of the file, or a terminal that is gone
      break;
    }
    bytes_.insert(bytes_.end(), chunk.begin(), chunk.begin() + count);
    lastByte_ = Clock::now();
    // A pipe may hold a whole session: read on only while no key is complete.
    decodeWaiting();
    if (!keys_.empty()) return;
  }
  decodeWaiting();
}

void KeyReader::decodeWaiting() {
  std::size_t start = 0;
  while (start < bytes_.size()) {
    const Duration quiet = ended_ ? inputEnded : Duration(Clock::now() - lastByte_);
    const std::span<const std::uint8_t> rest(bytes_.data() + start, bytes_.size() - start);
    // A CR that was taken alone, for want of a byte after it, and the LF that follows later
    // are one line end.
    if (afterCarriageReturn_ && rest[0] == '\n') {
      afterCarriageReturn_ = false;
      ++start;
      continue;
    }
    const DecodedKey decoded = decodeKey(rest, quiet, options_);
    if (decoded.used == 0) break;
    afterCarriageReturn_ =
        options_.lineFeedIsEnter && decoded.used == 1 && rest[0] == '\r' && rest.size() == 1;
    keys_.push_back(decoded.key);
    start += decoded.used;
  }
  bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(start));
}

KeyPress KeyReader::takeKey() {
  if (keys_.empty()) return {};
  const KeyPress key = keys_.front();
  keys_.pop_front();
  return key;
}

std::optional<Duration> KeyReader::timeToComplete() const {
  if (bytes_.empty() || ended_) return std::nullopt;
  const Duration waited = Clock::now() - lastByte_;
  return waited >= escapeTimeout ? Duration::zero() : escapeTimeout - waited;
}

}  // namespace gainwise::posix
