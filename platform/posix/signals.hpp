#pragma once
// Signals as flags. The handlers only note what came and wake the main loop through a pipe;
// everything else happens in the program's own calls. The fatal signals are the exception:
// their handler hands the terminal back with async-signal-safe calls and dies of the signal.

#include <termios.h>

#include <csignal>
#include <string_view>

namespace gainwise::posix {

struct SignalFlags {
  volatile std::sig_atomic_t breakKey = 0;   // SIGINT
  volatile std::sig_atomic_t leaveNow = 0;   // SIGTERM or SIGHUP: the signal number
  volatile std::sig_atomic_t suspend = 0;    // SIGTSTP, SIGTTIN or SIGTTOU
  volatile std::sig_atomic_t continued = 0;  // SIGCONT
  volatile std::sig_atomic_t resized = 0;    // SIGWINCH
  volatile std::sig_atomic_t woken = 0;      // a byte went into the wake-up pipe
  int wakeRead = -1;                         // readable after any signal
  int wakeWrite = -1;
};

// The flags of the one process.
SignalFlags& signalFlags();

// Takes a flag: its value, and 0 left behind.
int takeFlag(volatile std::sig_atomic_t& flag) noexcept;
// Empties the wake-up pipe, if a signal has written to it: no system call otherwise.
void drainWakeups() noexcept;

// Installs the handlers (and ignores SIGPIPE, so a closed output is an error of write) for
// its lifetime; puts back what was there before. The fatal signals are caught only where a
// terminal is to be handed back: through pipes there is nothing to rescue.
class SignalWatch {
 public:
  explicit SignalWatch(bool rescuesTerminal = true);
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

 private:
  bool rescuesTerminal_;
};

// What a fatal signal does before the process dies: write these bytes to outputFd and set
// these modes on modesFd (-1: none). Kept in fixed storage the handler can read.
void armRescue(int outputFd, std::string_view bytes, int modesFd, const termios& modes) noexcept;
void disarmRescue() noexcept;

// Stops the process as the terminal's suspend key does, and returns once it continues. The
// caller has handed the terminal back first.
void stopThisProcess() noexcept;

}  // namespace gainwise::posix
