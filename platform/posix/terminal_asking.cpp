#include "platform/posix/terminal_asking.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/posix/output.hpp"
#include "platform/posix/signals.hpp"

namespace gainwise::posix {

namespace {

constexpr std::uint8_t ctrlC = 0x03;

// The person wants out: a Ctrl-C among the keys, a break or an end signalled.
bool interrupted(const terminal::AnswersRead& read) {
  const SignalFlags& flags = signalFlags();
  return flags.breakKey != 0 || flags.leaveNow != 0 ||
         std::find(read.otherBytes.begin(), read.otherBytes.end(), ctrlC) != read.otherBytes.end();
}

// Reads from fd onto bytes until the answers are complete, the person wants out or the
// deadline passes; what is read by then is the exchange's outcome. chunk: how much one read
// takes, 1 where what follows the answers is not the exchange's to take.
terminal::AnswersRead readAnswersUntil(int fd, std::vector<std::uint8_t>& bytes,
                                       Clock::time_point deadline, std::size_t chunk) {
  while (true) {
    const terminal::AnswersRead read = terminal::readAnswers(bytes, false);
    if (read.complete || interrupted(read)) break;
    // Past the deadline what has come is still read, without waiting.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd waiting{fd, POLLIN, 0};
    const int ready = poll(&waiting, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    std::array<std::uint8_t, 256> arrived{};
    const auto count = ::read(fd, arrived.data(), std::min(chunk, arrived.size()));
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (count <= 0) break;  // the input is gone; its end is the key reader's to find
    bytes.insert(bytes.end(), arrived.begin(), arrived.begin() + count);
  }
  return terminal::readAnswers(bytes, true);
}

}  // namespace

void askTerminal(int outputFd) {
  writeIfPossible(outputFd, terminal::questionsToAsk());
}

OutputTerminalExchange::OutputTerminalExchange(int outputFd) {
  // The output's own terminal opened anew, for reading; only while it is ours to change.
  const char* name = ttyname(outputFd);
  if (name == nullptr || tcgetpgrp(outputFd) != getpgrp()) return;
  fd_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) return;
  termios quiet{};
  if (tcgetattr(fd_, &modes_) != 0) {
    close(fd_);
    fd_ = -1;
    return;
  }
  quiet = modes_;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  quiet.c_cc[VMIN] = 1;
  quiet.c_cc[VTIME] = 0;
  // Until finish(), a fatal signal puts the modes found back on this handle.
  rescueModes(ModesHandle::aside, fd_, modes_);
  if (tcsetattr(fd_, TCSANOW, &quiet) != 0) {
    dropModesRescue(ModesHandle::aside);
    close(fd_);
    fd_ = -1;
    return;
  }
  askTerminal(outputFd);
  asked_ = Clock::now();
}

bool OutputTerminalExchange::readWaiting() {
  if (fd_ < 0 || read_.complete) return false;
  const terminal::FoundSettings before = read_.found;
  read_ = readAnswersUntil(fd_, bytes_, Clock::now(), 1);
  return read_.found != before || read_.complete;
}

int OutputTerminalExchange::awaitedFd() const {
  return read_.complete ? -1 : fd_;
}

void OutputTerminalExchange::finish(Duration lateBound) {
  if (fd_ < 0) return;
  // One byte at a time: what follows the answers is the shell's.
  if (!read_.complete) read_ = readAnswersUntil(fd_, bytes_, asked_ + lateBound, 1);
  tcsetattr(fd_, TCSANOW, &modes_);
  dropModesRescue(ModesHandle::aside);
  close(fd_);
  fd_ = -1;
}

bool isSameTerminal(int inputFd, int outputFd) noexcept {
  struct stat input {};
  struct stat output {};
  return fstat(inputFd, &input) == 0 && fstat(outputFd, &output) == 0 &&
         input.st_rdev == output.st_rdev;
}

}  // namespace gainwise::posix
