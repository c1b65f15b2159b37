// The signals that kill: each one, in a child process of its own, hands the terminal back
// (the rescue's bytes and modes) before the process dies of it.
#include "platform/posix/signals.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace gainwise::posix {
namespace {

// Signals that do not kill by default, that cannot be caught, or that the session handles in
// its own calls (the break, the end, the suspend), and SIGPIPE and SIGXFSZ, which the program
// ignores for an error of write.
bool killsWithRescue(int signal) {
  constexpr std::array<int, 15> others = {SIGKILL, SIGSTOP, SIGCHLD, SIGCONT,  SIGTSTP,
                                          SIGTTIN, SIGTTOU, SIGURG,  SIGWINCH, SIGINT,
                                          SIGTERM, SIGHUP,  SIGPIPE, SIGXFSZ,  0};
  if (std::find(others.begin(), others.end(), signal) != others.end()) return false;
  // Between the classic signals and SIGRTMIN: the C library's own, refused to programs.
  return signal < 32 || signal >= SIGRTMIN;
}

std::vector<int> killingSignals() {
  std::vector<int> signals;
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    if (killsWithRescue(signal)) signals.push_back(signal);
  }
  return signals;
}

struct Pipe {
  std::array<int, 2> ends{-1, -1};
  Pipe() { EXPECT_EQ(pipe(ends.data()), 0); }
  ~Pipe() {
    for (const int end : ends) close(end);
  }
  std::string readAll() {
    close(ends[1]);
    ends[1] = -1;
    std::string text;
    std::array<char, 64> chunk{};
    ssize_t count = 0;
    while ((count = read(ends[0], chunk.data(), chunk.size())) > 0) {
      text.append(chunk.data(), static_cast<std::size_t>(count));
    }
    return text;
  }
};

// A child that watches the signals with a rescue armed, then waits to be killed. The rescue
// writes its bytes to rescued and sets its modes on a terminal-less descriptor (-1 there).
struct Outcome {
  int diedOf = 0;
  std::string rescued;
  bool leftBlocking = true;  // the output's blocking mode as it was, shared with the shell
};

enum class Rescue { armed, disarmed };

Outcome killedChild(int signal, Rescue rescue = Rescue::armed) {
  Pipe ready;
  Pipe rescued;
  const pid_t child = fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const SignalWatch watch(true);
    armRescue(rescued.ends[1], "handed back");
    if (rescue == Rescue::disarmed) disarmRescue();
    [[maybe_unused]] const auto written = write(ready.ends[1], "r", 1);
    while (true) pause();
  }
  char byte = 0;
  close(ready.ends[1]);
  ready.ends[1] = -1;
  EXPECT_EQ(read(ready.ends[0], &byte, 1), 1);
  kill(child, signal);
  int status = 0;
  waitpid(child, &status, 0);
  const bool blocking = (fcntl(rescued.ends[1], F_GETFL) & O_NONBLOCK) == 0;
  return {WIFSIGNALED(status) ? WTERMSIG(status) : -1, rescued.readAll(), blocking};
}

void earlierHandler(int) {}

// What the signals did before the watch, they do again after it: the program leaves the
// process as it found it.
TEST(Signals, PutsBackEachSignalsEarlierActionWhenTheWatchEnds) {
  const std::vector<int> signals = {SIGINT,   SIGTERM, SIGHUP,  SIGTSTP,
                                    SIGWINCH, SIGPIPE, SIGUSR1, SIGQUIT};
  std::vector<struct sigaction> before(signals.size());
  struct sigaction earlier {};
  earlier.sa_handler = earlierHandler;
  sigemptyset(&earlier.sa_mask);
  for (std::size_t i = 0; i < signals.size(); ++i) {
    ASSERT_EQ(sigaction(signals[i], &earlier, &before[i]), 0);
  }
  { const SignalWatch watch(true); }
  for (std::size_t i = 0; i < signals.size(); ++i) {
    struct sigaction after {};
    sigaction(signals[i], &before[i], &after);
    EXPECT_EQ(after.sa_handler, earlierHandler) << "signal " << signals[i];
  }
}

TEST(Signals, HandsTheTerminalBackBeforeEverySignalThatKills) {
  const std::vector<int> signals = killingSignals();
  ASSERT_NE(std::find(signals.begin(), signals.end(), SIGRTMAX), signals.end());
  for (const int signal : signals) {
    const Outcome outcome = killedChild(signal);
    EXPECT_EQ(outcome.diedOf, signal) << "signal " << signal;
    EXPECT_EQ(outcome.rescued, "handed back") << "signal " << signal;
    EXPECT_TRUE(outcome.leftBlocking) << "signal " << signal;
  }
  // Once disarmed (the terminal handed back already), the rescue writes nothing.
  const Outcome disarmed = killedChild(SIGQUIT, Rescue::disarmed);
  EXPECT_EQ(disarmed.diedOf, SIGQUIT);
  EXPECT_EQ(disarmed.rescued, "");
}

// A pseudo-terminal's two ends, its modes as a terminal starts with them (line by line, echo).
struct PseudoTerminal {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  int slave = -1;
  PseudoTerminal() {
    EXPECT_GE(master, 0);
    EXPECT_EQ(grantpt(master), 0);
    EXPECT_EQ(unlockpt(master), 0);
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave, 0);
  }
  ~PseudoTerminal() {
    close(slave);
    close(master);
  }
  tcflag_t localModes() const {
    termios modes{};
    tcgetattr(slave, &modes);
    return modes.c_lflag & (ICANON | ECHO);
  }
};

// A pipe whose reader never reads, filled up: a write of one more byte would wait for ever.
void fill(const Pipe& stalled) {
  const int flags = fcntl(stalled.ends[1], F_GETFL);
  fcntl(stalled.ends[1], F_SETFL, flags | O_NONBLOCK);
  const std::array<char, 4096> block{};
  while (write(stalled.ends[1], block.data(), block.size()) > 0) {
  }
  fcntl(stalled.ends[1], F_SETFL, flags);
}

// How the child ended; a child that has not ended after a long while is killed and counted as
// hung (0), so that a rescue that waits fails the test instead of holding it.
int endOf(pid_t child) {
  for (int tries = 0; tries < 3000; ++tries) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }
    usleep(10'000);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return 0;
}

// The modes of each handle the program changed go back, though the output the rescue writes
// to has stopped taking bytes: the dying process does not wait for it.
TEST(Signals, PutsTheModesBackOnEachHandleWithoutWaitingForAStalledOutput) {
  const PseudoTerminal input;
  const PseudoTerminal aside;
  ASSERT_EQ(input.localModes(), ICANON | ECHO);
  Pipe ready;
  Pipe stalled;
  fill(stalled);
  const pid_t child = fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const SignalWatch watch(true);
    for (const auto& [handle, terminal] :
         {std::pair{ModesHandle::input, &input}, std::pair{ModesHandle::aside, &aside}}) {
      termios modes{};
      tcgetattr(terminal->slave, &modes);
      rescueModes(handle, terminal->slave, modes);
      modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
      tcsetattr(terminal->slave, TCSANOW, &modes);
    }
    armRescue(stalled.ends[1], "handed back");
    [[maybe_unused]] const auto written = write(ready.ends[1], "r", 1);
    while (true) pause();
  }
  char byte = 0;
  close(ready.ends[1]);
  ready.ends[1] = -1;
  EXPECT_EQ(read(ready.ends[0], &byte, 1), 1);
  EXPECT_EQ(input.localModes(), 0U);
  kill(child, SIGABRT);
  EXPECT_EQ(endOf(child), SIGABRT) << "0: the rescue waited for the stalled output";
  EXPECT_EQ(input.localModes(), ICANON | ECHO);
  EXPECT_EQ(aside.localModes(), ICANON | ECHO);
}

// Modes handed back by the program itself are no longer the rescue's: a signal after that
// leaves the terminal as the user has since set it.
TEST(Signals, LeavesModesAloneOnceTheyAreBack) {
  const PseudoTerminal terminal;
  Pipe ready;
  const pid_t child = fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const SignalWatch watch(true);
    termios modes{};
    tcgetattr(terminal.slave, &modes);
    rescueModes(ModesHandle::input, terminal.slave, modes);
    dropModesRescue(ModesHandle::input);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    tcsetattr(terminal.slave, TCSANOW, &modes);
    [[maybe_unused]] const auto written = write(ready.ends[1], "r", 1);
    while (true) pause();
  }
  char byte = 0;
  close(ready.ends[1]);
  ready.ends[1] = -1;
  EXPECT_EQ(read(ready.ends[0], &byte, 1), 1);
  kill(child, SIGQUIT);
  EXPECT_EQ(endOf(child), SIGQUIT);
  EXPECT_EQ(terminal.localModes(), 0U);
}

}  // namespace
}  // namespace gainwise::posix
