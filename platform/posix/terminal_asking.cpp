#include "platform/posix/terminal_asking.hpp"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <vector>

#include "platform/posix/key_reader.hpp"
#include "platform/posix/output.hpp"

namespace gainwise::posix {

AnswersRead askTerminal(int inputFd, int outputFd, Duration bound) {
  writeIfPossible(outputFd, questionsToAsk());
  const Clock::time_point deadline = Clock::now() + bound;
  std::vector<std::uint8_t> bytes;
  while (true) {
    AnswersRead read = readAnswers(bytes, false);
    if (read.complete) return read;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd waiting{inputFd, POLLIN, 0};
    const int ready = poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    std::array<std::uint8_t, 256> chunk{};
    const auto count = ::read(inputFd, chunk.data(), chunk.size());
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (count <= 0) break;  // the input is gone; its end is the key reader's to find
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + count);
  }
  return readAnswers(bytes, true);
}

bool isSameTerminal(int inputFd, int outputFd) noexcept {
  struct stat input {};
  struct stat output {};
  return fstat(inputFd, &input) == 0 && fstat(outputFd, &output) == 0 &&
         input.st_rdev == output.st_rdev;
}

}  // namespace gainwise::posix
