#include "platform/posix/key_reader.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/signals.hpp"
#include "platform/session_end.hpp"

namespace gainwise::posix {

namespace {

// What the report of a failed input says failed, as a script's says it.
constexpr const char* cannotRead = "the input cannot be read";
constexpr const char* cannotWait = "the input cannot be waited for";

}  // namespace

std::size_t KeyReader::readChunk() {
  if (ended_) return 0;
  pollfd waiting{fd_, POLLIN, 0};
  const int ready = poll(&waiting, 1, 0);
  if (ready < 0 && errno != EINTR && errno != EAGAIN) throw InputFailed{cannotWait, errno};
  if ((waiting.revents & POLLNVAL) != 0) throw InputFailed{cannotRead, EBADF};
  if (ready <= 0 || (waiting.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return 0;
  const auto count = read(fd_, chunk_.get(), readSize);
  if (count < 0) {
    // A non-blocking stdin with nothing in it yet: the wait goes on in poll, as for any key.
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    // Never taken for the end of the input: the break would hide the reason.
    throw InputFailed{cannotRead, errno};
  }
  if (count == 0) {
    ended_ = true;  // the end of the file, or a terminal that is gone
    return 0;
  }
  lastByte_ = Clock::now();
  return static_cast<std::size_t>(count);
}

void KeyReader::readWaiting() {
  while (const std::size_t count = readChunk()) {
    take(std::span<const std::uint8_t>(chunk_.get(), count));
    stream_.decode(quiet());
    // A pipe may hold a whole session: read on only while no key is complete.
    if (!readsAhead_ && stream_.keyReady()) return;
  }
  releaseHeldAnswer();
  stream_.decode(quiet());
}

std::size_t KeyReader::skipCharacterKeys() {
  std::size_t skipped = stream_.skipCharacterKeys();
  // The bytes read go past the decoder while they are plain characters: no key is made of
  // them. A signal to act on ends the run.
  while (!stream_.keyReady() && signalFlags().woken == 0) {
    const std::size_t count = readChunk();
    if (count == 0) break;
    const auto bytes = std::span<const std::uint8_t>(chunk_.get(), count);
    const std::size_t plain = stream_.skipCharacterBytes(bytes);
    take(bytes.subspan(plain));
    stream_.decode(quiet());
    skipped += plain + stream_.skipCharacterKeys();
  }
  stream_.decode(quiet());
  return skipped;
}

void KeyReader::take(std::span<const std::uint8_t> bytes) {
  if (!answers_) {
    stream_.add(bytes);
    return;
  }
  notAnswers_.clear();
  answers_->add(bytes, notAnswers_);
  stream_.add(notAnswers_);
}

void KeyReader::releaseHeldAnswer() {
  if (!answers_ || !answers_->holding() || (quiet() < terminal::escapeTimeout && !ended_)) return;
  notAnswers_.clear();
  answers_->release(notAnswers_);
  stream_.add(notAnswers_);
}

void KeyReader::awaitAnswers(Clock::time_point deadline) {
  if (!answers_) return;
  const SignalFlags& flags = signalFlags();
  while (!answers_->complete() && !ended_ && !breakArrived_ && flags.breakKey == 0 &&
         flags.leaveNow == 0) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd waiting{fd_, POLLIN, 0};
    const int ready = poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    readWaiting();
    // A Ctrl-C typed ends the wait, and is still the break for whoever reads the keys next.
    breakArrived_ = stream_.takeBreakArrived();
  }
}

Duration KeyReader::quiet() const {
  return ended_ ? terminal::inputEnded : Duration(Clock::now() - lastByte_);
}

std::optional<Duration> KeyReader::timeToComplete() const {
  std::optional<Duration> patience = stream_.patience();
  // A tail held as a possible answer is decided as a key's bytes are.
  if (answers_ && answers_->holding())
    patience = std::min(patience.value_or(terminal::escapeTimeout), terminal::escapeTimeout);
  if (!patience || ended_) return std::nullopt;
  const Duration waited = quiet();
  return waited >= *patience ? Duration::zero() : *patience - waited;
}

}  // namespace gainwise::posix
