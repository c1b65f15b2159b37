#include "platform/posix/key_reader.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/session_end.hpp"

namespace gainwise::posix {

namespace {

// What the report of a failed input says failed, as a script's says it.
constexpr const char* cannotRead = "the input cannot be read";
constexpr const char* cannotWait = "the input cannot be waited for";

}  // namespace

void KeyReader::readWaiting() {
  while (!ended_) {
    pollfd waiting{fd_, POLLIN, 0};
    const int ready = poll(&waiting, 1, 0);
    if (ready < 0 && errno != EINTR && errno != EAGAIN) throw InputFailed{cannotWait, errno};
    if ((waiting.revents & POLLNVAL) != 0) throw InputFailed{cannotRead, EBADF};
    if (ready <= 0 || (waiting.revents & (POLLIN | POLLHUP | POLLERR)) == 0) break;
    const auto count = read(fd_, chunk_.data(), chunk_.size());
    if (count < 0) {
      // A non-blocking stdin with nothing in it yet: the wait goes on in poll, as for any key.
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) break;
      // Never taken for the end of the input: the break would hide the reason.
      throw InputFailed{cannotRead, errno};
    }
    if (count == 0) {
      ended_ = true;  // the end of the file, or a terminal that is gone
      break;
    }
    stream_.add(std::span<const std::uint8_t>(chunk_).first(static_cast<std::size_t>(count)));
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
