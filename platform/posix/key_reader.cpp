#include "platform/posix/key_reader.hpp"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace gainwise::posix {

namespace {

// One read takes this much at most: a whole burst of typing or a good part of a script.
constexpr std::size_t readSize = 16384;

}  // namespace

void KeyReader::readWaiting() {
  while (!ended_) {
    pollfd waiting{fd_, POLLIN, 0};
    if (poll(&waiting, 1, 0) <= 0 || (waiting.revents & (POLLIN | POLLHUP | POLLERR)) == 0) break;
    std::array<std::uint8_t, readSize> chunk;
    const auto count = read(fd_, chunk.data(), chunk.size());
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) break;
    if (count <= 0) {
      ended_ = true;  // the end of the file, or a terminal that is gone
      break;
    }
    stream_.add(std::span<const std::uint8_t>(chunk).first(static_cast<std::size_t>(count)));
    lastByte_ = Clock::now();
    stream_.decode(quiet());
    // A pipe may hold a whole session: read on only while no key is complete.
    if (!readsAhead_ && stream_.keyReady()) return;
  }
  stream_.decode(quiet());
}

Duration KeyReader::quiet() const {
  return ended_ ? terminal::inputEnded : Duration(Clock::now() - lastByte_);
}

std::optional<Duration> KeyReader::timeToComplete() const {
  const std::optional<Duration> patience = stream_.patience();
  if (!patience || ended_) return std::nullopt;
  const Duration waited = quiet();
  return waited >= *patience ? Duration::zero() : *patience - waited;
}

}  // namespace gainwise::posix
