#include "platform/stream_read.hpp"

#include <cerrno>

#if defined(_WIN32)
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace gainwise {

#if defined(_WIN32)

StreamRead readAvailable(std::FILE* stream, std::span<char> into) {
  const int read = _read(_fileno(stream), into.data(), static_cast<unsigned>(into.size()));
  if (read < 0) return {0, errno};
  return {static_cast<std::size_t>(read), 0};
}

#else

namespace {

// A descriptor with no data yet and O_NONBLOCK set answers EAGAIN at once: wait until it has
// data, its end or an error of its own, which the next read then reports.
bool waitForData(int descriptor) {
  pollfd ready{descriptor, POLLIN, 0};
  for (;;) {
    if (poll(&ready, 1, -1) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

StreamRead readAvailable(std::FILE* stream, std::span<char> into) {
  const int descriptor = fileno(stream);
  for (;;) {
    const ssize_t read = ::read(descriptor, into.data(), into.size());
    if (read >= 0) return {static_cast<std::size_t>(read), 0};
    const int error = errno;
    if (error == EINTR) continue;
    if ((error == EAGAIN || error == EWOULDBLOCK) && waitForData(descriptor)) continue;
    return {0, error};
  }
}

#endif

}  // namespace gainwise
