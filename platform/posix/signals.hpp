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
// terminal is to be handed back: through pipes there is nothing to rescue. Throws InputFailed
// where the wake-up pipe cannot be made.
class SignalWatch {
 public:
  explicit SignalWatch(bool rescuesTerminal = true);
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

 private:
  bool rescuesTerminal_;
};

// What a fatal signal does before the process dies: write these bytes to outputFd, as far as
// it takes them without waiting (a terminal that has stopped reading must not hold a dying
// process), and put back the modes of every terminal whose modes the program has changed.
// Kept in fixed storage the handler can read.
void armRescue(int outputFd, std::string_view bytes) noexcept;
// The bytes are no longer to be written; the modes stay in the rescue's care.
void disarmRescue() noexcept;

// Each handle whose terminal modes the program changes: the input's (raw mode), and the
// output's terminal opened anew for the start-up questions.
enum class ModesHandle { input, aside };
// These modes go back on fd if a fatal signal comes: given before the modes are changed.
void rescueModes(ModesHandle handle, int fd, const termios& modes) noexcept;
// The modes are back: nothing to put back on this handle any more.
void dropModesRescue(ModesHandle handle) noexcept;

// Stops the process as the terminal's suspend key does, and returns once it continues. The
// caller has handed the terminal back first.
void stopThisProcess() noexcept;

}  // namespace gainwise::posix
