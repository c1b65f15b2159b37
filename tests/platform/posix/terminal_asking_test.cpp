// The exchange with the terminal at the start: what it reads by the bound, and that the person
// who wants out does not wait for it.
#include "platform/posix/terminal_asking.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/signals.hpp"

namespace gainwise::posix {
namespace {

using namespace std::chrono_literals;

// A terminal that answers nothing: a pipe holding what was typed, and the questions dropped.
struct SilentTerminal {
  std::array<int, 2> keys{-1, -1};
  int questions = open("/dev/null", O_WRONLY | O_CLOEXEC);
  explicit SilentTerminal(const std::string& typed) {
    EXPECT_EQ(pipe(keys.data()), 0);
    EXPECT_EQ(write(keys[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  }
  ~SilentTerminal() {
    for (const int fd : {keys[0], keys[1], questions}) close(fd);
  }
};

std::string textOf(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

TEST(TerminalAsking, KeepsWhatWasTypedWhenTheBoundEndsTheWait) {
  const std::vector<std::string> typed = {"", "\r", "12\r", "\x1b[A"};
  for (const std::string& keys : typed) {
    SilentTerminal terminal(keys);
    const terminal::AnswersRead read = askTerminal(terminal.keys[0], terminal.questions, 20ms);
    EXPECT_FALSE(read.complete);
    EXPECT_EQ(textOf(read.otherBytes), keys);
  }
}

TEST(TerminalAsking, KeepsTheKeysTypedAmongTheAnswers) {
  SilentTerminal terminal("1\x1b[?7;2$y2\x1b[?62;22c3");
  const terminal::AnswersRead read = askTerminal(terminal.keys[0], terminal.questions, 10s);
  EXPECT_TRUE(read.complete);
  EXPECT_EQ(read.found.autowrap, false);
  EXPECT_EQ(textOf(read.otherBytes), "123");
}

// The bound is far beyond the time the exchange takes: the wait ends at the Ctrl-C or the
// signal, not at the bound.
TEST(TerminalAsking, EndsTheWaitAtOnceForACtrlCOrASignalledBreakOrEnd) {
  constexpr Duration bound = 10s;
  const auto askedBefore = [bound](SilentTerminal& terminal) {
    const Clock::time_point start = Clock::now();
    const terminal::AnswersRead read = askTerminal(terminal.keys[0], terminal.questions, bound);
    EXPECT_LT(Clock::now() - start, bound);
    return textOf(read.otherBytes);
  };
  {
    SilentTerminal terminal("1\x03");
    EXPECT_EQ(askedBefore(terminal), "1\x03");
  }
  for (volatile std::sig_atomic_t* flag : {&signalFlags().breakKey, &signalFlags().leaveNow}) {
    SilentTerminal terminal("");
    *flag = SIGINT;
    EXPECT_EQ(askedBefore(terminal), "");
    *flag = 0;
  }
}

std::atomic<int> interruptions = 0;
void countInterruption(int) {
  ++interruptions;
}

// A signal the program does not act on (a resize, a child's end) cuts the wait short without
// ending it: the answers that come after it are still read.
TEST(TerminalAsking, WaitsOnAfterASignalInterruptsTheWait) {
  struct sigaction counting {};
  counting.sa_handler = countInterruption;  // no SA_RESTART: the wait returns early
  sigemptyset(&counting.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGUSR1, &counting, &before), 0);
  SilentTerminal terminal("");
  interruptions = 0;
  const pthread_t asking = pthread_self();
  std::thread other([&] {
    // The asking thread spends its time in the wait: most of these land there.
    while (interruptions < 20) {
      pthread_kill(asking, SIGUSR1);
      std::this_thread::yield();
    }
    const std::string answers = "\x1b[?7;2$y\x1b[?62;22c";
    EXPECT_EQ(write(terminal.keys[1], answers.data(), answers.size()),
              static_cast<ssize_t>(answers.size()));
  });
  const terminal::AnswersRead read = askTerminal(terminal.keys[0], terminal.questions, 10s);
  other.join();
  sigaction(SIGUSR1, &before, nullptr);
  EXPECT_TRUE(read.complete);
  EXPECT_EQ(read.found.autowrap, false);
}

// In the background, the terminal is not the program's to change or to ask: with the keys
// from a pipe, the exchange over the output's terminal does not take place.
TEST(TerminalAsking, AsksNothingOverTheOutputsTerminalFromTheBackground) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string name = ptsname(master);
  const pid_t child = fork();
  if (child == 0) {
    // A session of its own on the terminal, and another process group in its foreground.
    setsid();
    const int terminal = open(name.c_str(), O_RDWR);
    ioctl(terminal, TIOCSCTTY, 0);
    const pid_t foreground = fork();
    if (foreground == 0) {
      setpgid(0, 0);
      while (true) pause();
    }
    setpgid(foreground, foreground);
    tcsetpgrp(terminal, foreground);
    // Were the terminal changed from here, that would go through rather than stop the test.
    signal(SIGTTOU, SIG_IGN);
    const bool taken = OutputTerminalExchange(terminal, 10ms).fd() >= 0;
    kill(foreground, SIGKILL);
    _exit(taken ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace gainwise::posix
