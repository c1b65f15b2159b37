#include "platform/posix/tones.hpp"

#include <sys/ioctl.h>

#include <algorithm>

#include "platform/posix/output.hpp"
#include "platform/posix/terminal_kind.hpp"

#if defined(__linux__)
#include <linux/kd.h>
#endif

namespace gainwise::posix {

namespace {

#if defined(__linux__)
// The timer that drives the PC speaker counts at this rate.
constexpr long timerHertz = 1193180;
#endif

}  // namespace

ToneOutput::ToneOutput(int terminalFd) : bellFd_(terminalFd) {
#if defined(__linux__)
  if (isLinuxConsole(terminalFd)) consoleFd_ = terminalFd;
#endif
}

ToneOutput::~ToneOutput() {
  stop();
}

void ToneOutput::start(int hertz, Duration length) {
#if defined(__linux__)
  if (consoleFd_ >= 0 && hertz > 0) {
    // The console's tone: the low 16 bits the timer's period, the high 16 the milliseconds.
    const auto period = static_cast<unsigned long>(timerHertz / hertz) & 0xFFFFu;
    const auto milliseconds =
        static_cast<unsigned long>(std::chrono::ceil<std::chrono::milliseconds>(length).count());
    ioctl(consoleFd_, KDMKTONE, (std::min(milliseconds, 0xFFFFul) << 16) | period);
    return;
  }
#endif
  (void)hertz;
  (void)length;
  if (bellFd_ >= 0) writeAll(bellFd_, "\a");
}

void ToneOutput::stop() noexcept {
#if defined(__linux__)
  if (consoleFd_ >= 0) ioctl(consoleFd_, KDMKTONE, 0ul);
#endif
}

}  // namespace gainwise::posix
