// Preloaded into the program by the tests (LD_PRELOAD): reads of stdin fail as a failing disk
// or a starved system makes them fail, which no file or pipe can be made to do.
//   GAINWISE_READ_FAULT=ERROR[:AFTER[:once]]
// ERROR is EIO, ENOMEM, EINTR or EAGAIN; the first AFTER bytes (0 if not given) are read as
// they are, then every read of stdin fails with ERROR, or only the first with "once".
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

using ReadCall = ssize_t (*)(int, void*, size_t);

struct Fault {
  int error = 0;  // none
  long after = 0;
  bool once = false;
};

int errorNamed(std::string_view name) {
  if (name == "EIO") return EIO;
  if (name == "ENOMEM") return ENOMEM;
  if (name == "EINTR") return EINTR;
  if (name == "EAGAIN") return EAGAIN;
  return 0;
}

Fault faultOfEnvironment() {
  Fault fault;
  const char* setting = std::getenv("GAINWISE_READ_FAULT");
  if (setting == nullptr) return fault;
  const std::string_view text = setting;
  const std::size_t colon = text.find(':');
  fault.error = errorNamed(text.substr(0, colon));
  if (colon != std::string_view::npos) {
    fault.after = std::strtol(setting + colon + 1, nullptr, 10);
    fault.once = text.substr(colon + 1).find(":once") != std::string_view::npos;
  }
  return fault;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  static const auto realRead = reinterpret_cast<ReadCall>(dlsym(RTLD_NEXT, "read"));
  static const Fault fault = faultOfEnvironment();
  static long passed = 0;
  static bool failed = false;
  if (fd != 0 || fault.error == 0 || (fault.once && failed)) return realRead(fd, buffer, count);
  if (passed < fault.after) {
    const auto allowed = static_cast<size_t>(fault.after - passed);
    const ssize_t got = realRead(fd, buffer, count < allowed ? count : allowed);
    if (got > 0) passed += got;
    return got;
  }
  failed = true;
  errno = fault.error;
  return -1;
}
