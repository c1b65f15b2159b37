#include "platform/posix/signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>

#include "platform/session_end.hpp"

namespace gainwise::posix {

namespace {

constexpr std::array<int, 8> watchedSignals = {SIGINT,  SIGTERM, SIGHUP,  SIGTSTP,
                                               SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH};
// Every other signal whose default action ends the process: the terminal goes back first.
// (SIGXFSZ is ignored from the start, so that a write past the limit fails as a write.)
constexpr std::array<int, 14> fatalSignals = {SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,   SIGILL,
                                              SIGTRAP, SIGSYS,  SIGQUIT, SIGUSR1,  SIGUSR2,
                                              SIGALRM, SIGPROF, SIGXCPU, SIGVTALRM};
// The same for the signals only some systems have, and the real-time ones.
constexpr std::array<int, 3> fatalSignalsOfThisSystem = {
#if defined(SIGPWR)
    SIGPWR,
#else
    0,
#endif
#if defined(SIGSTKFLT)
    SIGSTKFLT,
#else
    0,
#endif
#if defined(SIGIO)
    SIGIO,
#else
    0,
#endif
};

template <typename Action>
void forEachFatalSignal(Action action) {
  for (const int signal : fatalSignals) action(signal);
  for (const int signal : fatalSignalsOfThisSystem) {
    if (signal != 0) action(signal);
  }
#if defined(SIGRTMIN)
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) action(signal);
#endif
}

// Modes to put back on one handle. Each part of the rescue is set while its flag is clear:
// a handler that finds the flag set finds the part whole.
struct ModesRescue {
  volatile std::sig_atomic_t armed = 0;
  int fd = -1;
  termios modes{};
};

// Everything a signal handler may touch: read-only in them.
struct Rescue {
  volatile std::sig_atomic_t armed = 0;
  int outputFd = -1;
  std::array<char, 256> bytes{};
  std::size_t length = 0;
  std::array<ModesRescue, 2> modes{};  // by ModesHandle
};

struct SignalState {
  SignalFlags flags;
  Rescue rescue;
  std::array<struct sigaction, watchedSignals.size()> previous{};
  std::array<struct sigaction, NSIG> previousFatal{};  // by signal number
  struct sigaction previousPipe {};
};

SignalState& signalState() {
  static SignalState state;
  return state;
}

void wakeUp() noexcept {
  const int saved = errno;
  const char byte = 1;
  signalState().flags.woken = 1;
  [[maybe_unused]] const auto written = write(signalState().flags.wakeWrite, &byte, 1);
  errno = saved;
}

void noteSignal(int signal) {
  SignalFlags& flags = signalState().flags;
  switch (signal) {
    case SIGINT:
      flags.breakKey = 1;
      break;
    case SIGTERM:
    case SIGHUP:
      flags.leaveNow = signal;
      break;
    case SIGTSTP:
    case SIGTTIN:  // sent from outside; the program never reads or sets the terminal unless
    case SIGTTOU:  // it is in the foreground
      flags.suspend = 1;
      break;
    case SIGCONT:
      flags.continued = 1;
      break;
    case SIGWINCH:
      flags.resized = 1;
      break;
    default:
      break;
  }
  wakeUp();
}

// One write, as much as the descriptor takes at once: non-blocking for the call, the flags
// put back after it, as they are shared with whoever else holds the terminal.
void writeWithoutWaiting(int fd, const char* bytes, std::size_t length) noexcept {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || ((flags & O_NONBLOCK) == 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)) {
    return;  // a write that could wait is not made at all
  }
  [[maybe_unused]] const auto written = write(fd, bytes, length);
  if ((flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags);
}

void rescueAndDie(int signal) {
  Rescue& rescue = signalState().rescue;
  if (rescue.armed != 0) {
    rescue.armed = 0;
    writeWithoutWaiting(rescue.outputFd, rescue.bytes.data(), rescue.length);
  }
  // TCSANOW does not wait for the output to drain.
  for (ModesRescue& modes : rescue.modes) {
    if (modes.armed == 0) continue;
    modes.armed = 0;
    tcsetattr(modes.fd, TCSANOW, &modes.modes);
  }
  std::signal(signal, SIG_DFL);
  raise(signal);
}

void install(int signal, void (*handler)(int), struct sigaction& previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  // A second fatal signal waits until the first has handed the terminal back.
  if (handler == rescueAndDie) {
    sigfillset(&action.sa_mask);
  } else {
    sigemptyset(&action.sa_mask);
  }
  // A signal that ends the session interrupts a write that waits, so that it can end it. The
  // kernel's own SIGTTOU for a terminal set from the background must not restart the call that
  // raised it, or it would be raised again and again.
  const bool interrupts =
      signal == SIGTERM || signal == SIGHUP || signal == SIGTTIN || signal == SIGTTOU;
  action.sa_flags = interrupts ? 0 : SA_RESTART;
  sigaction(signal, &action, &previous);
}

}  // namespace

SignalFlags& signalFlags() {
  return signalState().flags;
}

int takeFlag(volatile std::sig_atomic_t& flag) noexcept {
  const int value = flag;
  if (value != 0) flag = 0;
  return value;
}

void drainWakeups() noexcept {
  // The flag is set before the byte is written, so a byte is never left behind unseen: at worst
  // it wakes the next wait, and that finds the flag set.
  if (takeFlag(signalFlags().woken) == 0) return;
  std::array<char, 64> sink{};
  while (read(signalFlags().wakeRead, sink.data(), sink.size()) > 0) {
  }
}

SignalWatch::SignalWatch(bool rescuesTerminal) : rescuesTerminal_(rescuesTerminal) {
  SignalState& state = signalState();
  state.flags = {};
  std::array<int, 2> ends{};
  // Without its wake-up pipe a signal could come between a look at the flags and the wait,
  // and wait unseen (no descriptor left: ulimit -n): the run does not start.
  if (pipe(ends.data()) != 0) throw InputFailed{"the signals cannot be watched", errno};
  for (const int end : ends) {
    fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    fcntl(end, F_SETFD, FD_CLOEXEC);
  }
  state.flags.wakeRead = ends[0];
  state.flags.wakeWrite = ends[1];
  for (std::size_t i = 0; i < watchedSignals.size(); ++i) {
    install(watchedSignals[i], noteSignal, state.previous[i]);
  }
  if (rescuesTerminal_) {
    forEachFatalSignal([&state](int signal) {
      install(signal, rescueAndDie, state.previousFatal[static_cast<std::size_t>(signal)]);
    });
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &state.previousPipe);
}

SignalWatch::~SignalWatch() {
  SignalState& state = signalState();
  disarmRescue();
  dropModesRescue(ModesHandle::input);
  dropModesRescue(ModesHandle::aside);
  for (std::size_t i = 0; i < watchedSignals.size(); ++i) {
    sigaction(watchedSignals[i], &state.previous[i], nullptr);
  }
  if (rescuesTerminal_) {
    forEachFatalSignal([&state](int signal) {
      sigaction(signal, &state.previousFatal[static_cast<std::size_t>(signal)], nullptr);
    });
  }
  sigaction(SIGPIPE, &state.previousPipe, nullptr);
  close(state.flags.wakeRead);
  close(state.flags.wakeWrite);
  state.flags.wakeRead = state.flags.wakeWrite = -1;
}

void armRescue(int outputFd, std::string_view bytes) noexcept {
  Rescue& rescue = signalState().rescue;
  rescue.armed = 0;
  // The fences keep the compiler from moving the copy across the flag: a handler that finds
  // the rescue armed finds it whole.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  rescue.outputFd = outputFd;
  rescue.length = std::min(bytes.size(), rescue.bytes.size());
  std::copy_n(bytes.begin(), rescue.length, rescue.bytes.begin());
  std::atomic_signal_fence(std::memory_order_seq_cst);
  rescue.armed = 1;
}

void disarmRescue() noexcept {
  signalState().rescue.armed = 0;
}

void rescueModes(ModesHandle handle, int fd, const termios& modes) noexcept {
  ModesRescue& rescue = signalState().rescue.modes[static_cast<std::size_t>(handle)];
  rescue.armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  rescue.fd = fd;
  rescue.modes = modes;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  rescue.armed = 1;
}

void dropModesRescue(ModesHandle handle) noexcept {
  signalState().rescue.modes[static_cast<std::size_t>(handle)].armed = 0;
}

void stopThisProcess() noexcept {
  // 1. The default action of SIGTSTP stops the process; 2. the handler comes back once it
  //    runs again, and the SIGCONT that woke it is no news to the caller.
  struct sigaction ours {};
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &ours);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
  signalFlags().continued = 0;
}

}  // namespace gainwise::posix
