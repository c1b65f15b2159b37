#include "platform/posix/posix_platform.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/command_line.hpp"
#include "platform/exit_status.hpp"
#include "platform/posix/posix_machine.hpp"
#include "platform/way_out.hpp"

namespace gainwise::posix {

namespace {

// The exit status, or the signal to die of.
struct Outcome {
  int status = normalStatus;
  int signal = 0;  // none
};

// A standard descriptor left closed would be taken by the first pipe the session opens, and
// the keys read from the session's own wake-ups. /dev/null in its place reads as the end of
// the input and fails every write, as the closed descriptor would.
void fillClosedStandardDescriptors() noexcept {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

// Runs the session; every way out passes the machine's destructor, which hands the terminal
// back.
Outcome runOnPosixMachine(int (*session)(Platform& machine)) {
  Outcome outcome;
  outcome.status = exitStatusOf([session, &outcome] {
    try {
      PosixMachine machine(setupOfThisProcess());
      return session(machine);
    } catch (const EndedBySignal& end) {
      outcome.signal = end.signal;
      return normalStatus;
    }
  });
  return outcome;
}

}  // namespace

void failWritesInsteadOfSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

std::optional<int> handleCommandLine(int argc, char** argv) {
  return gainwise::handleCommandLine(argc, argv, HelpMachine::terminal);
}

int runProcess(int (*session)(Platform& machine)) {
  fillClosedStandardDescriptors();
  const Outcome outcome = runOnPosixMachine(session);
  if (outcome.signal != 0) {
    // Die of SIGTERM or SIGHUP as the sender expects, the terminal already handed back.
    std::signal(outcome.signal, SIG_DFL);
    std::raise(outcome.signal);
  }
  return outcome.status;
}

}  // namespace gainwise::posix
