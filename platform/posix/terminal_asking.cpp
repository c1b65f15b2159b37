#include "platform/posix/terminal_asking.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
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

FoundSettings askTerminalAside(int outputFd, Duration bound) {
  // The output's own terminal opened anew, for reading; only while it is ours to change.
  const char* name = ttyname(outputFd);
  if (name == nullptr || tcgetpgrp(outputFd) != getpgrp()) return {};
  const int terminal = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return {};
  FoundSettings found;
  termios modes{};
  if (tcgetattr(terminal, &modes) == 0) {
    termios quiet = modes;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    quiet.c_cc[VMIN] = 1;
    quiet.c_cc[VTIME] = 0;
    if (tcsetattr(terminal, TCSANOW, &quiet) == 0) {
      found = askTerminal(terminal, outputFd, bound).found;
      tcsetattr(terminal, TCSANOW, &modes);
    }
  }
  close(terminal);
  return found;
}

bool isSameTerminal(int inputFd, int outputFd) noexcept {
  struct stat input {};
  struct stat output {};
  return fstat(inputFd, &input) == 0 && fstat(outputFd, &output) == 0 &&
         input.st_rdev == output.st_rdev;
}

}  // namespace gainwise::posix
