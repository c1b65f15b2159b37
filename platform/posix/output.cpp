#include "platform/posix/output.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/signals.hpp"

namespace gainwise::posix {

namespace {

// Bytes written, or -1 on an error that will not pass.
long writeSome(int fd, std::string_view bytes) noexcept {
  while (true) {
    // SIGTERM or SIGHUP: a reader that does not read must not hold the session.
    if (signalFlags().leaveNow != 0) return -1;
    const auto written = write(fd, bytes.data(), bytes.size());
    if (written >= 0) return static_cast<long>(written);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    pollfd waiting{fd, POLLOUT, 0};
    // A wait the system refuses would come back at once, for ever: the output is lost.
    if (poll(&waiting, 1, 1000) < 0 && errno != EINTR && errno != EAGAIN) return -1;
  }
}

bool writeEverything(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const long written = writeSome(fd, bytes);
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

void writeAll(int fd, std::string_view bytes) {
  if (!writeEverything(fd, bytes)) throw OutputLost{};
}

void writeIfPossible(int fd, std::string_view bytes) noexcept {
  writeEverything(fd, bytes);
}

}  // namespace gainwise::posix
