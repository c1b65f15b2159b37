// The answers at the start, read among the keys as they come: what is learned, the keys kept,
// and the wait for late answers at the end bounded and cut short by the person who wants out.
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

#include "platform/posix/key_reader.hpp"
#include "platform/posix/signals.hpp"

namespace gainwise::posix {
namespace {

using namespace std::chrono_literals;

// A terminal whose answers and keys the test types: a pipe to the key reader, which listens
// for the answers.
struct TypedTerminal {
  std::array<int, 2> keys{-1, -1};
  KeyReader reader{-1, {}, terminal::KeySource::keyboard};
  TypedTerminal() {
    EXPECT_EQ(pipe(keys.data()), 0);
    reader = KeyReader(keys[0], {}, terminal::KeySource::keyboard);
    reader.listenForAnswers();
  }
  ~TypedTerminal() {
    for (const int fd : keys) close(fd);
  }
  void type(const std::string& bytes) const {
    EXPECT_EQ(write(keys[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // The characters of the keys decoded so far.
  std::string typed() {
    std::string characters;
    while (reader.keyReady()) characters.push_back(static_cast<char>(reader.takeKey().charCode));
    return characters;
  }
};

TEST(TerminalAsking, TakesTheAnswersOutOfTheKeysAsTheyCome) {
  TypedTerminal terminal;
  terminal.type("1\x1b[?7;2$y2");
  terminal.reader.readWaiting();
  EXPECT_EQ(terminal.typed(), "12");
  ASSERT_NE(terminal.reader.answers(), nullptr);
  EXPECT_EQ(terminal.reader.answers()->found().autowrap, false);
  EXPECT_FALSE(terminal.reader.answers()->complete());
  // The rest of an answer split over two reads, then the attributes and a key after them.
  terminal.type("\x1bP1$r6");
  terminal.reader.readWaiting();
  terminal.type(" q\x1b\\\x1b[?62;22c3");
  terminal.reader.readWaiting();
  EXPECT_EQ(terminal.typed(), "3");
  EXPECT_EQ(terminal.reader.answers()->found().cursorStyle, 6);
  EXPECT_TRUE(terminal.reader.answers()->complete());
}

TEST(TerminalAsking, AnEscTypedWhileListeningIsAKeyOnceTheInputIsQuiet) {
  TypedTerminal terminal;
  terminal.type("\x1b");
  terminal.reader.readWaiting();
  EXPECT_EQ(terminal.typed(), "");
  const std::optional<Duration> patience = terminal.reader.timeToComplete();
  ASSERT_TRUE(patience.has_value());
  // The program's own patience: how long it said it would wait for the rest.
  std::this_thread::sleep_for(*patience);
  terminal.reader.readWaiting();
  while (terminal.reader.timeToComplete()) {
    std::this_thread::sleep_for(*terminal.reader.timeToComplete());
    terminal.reader.readWaiting();
  }
  EXPECT_EQ(terminal.typed(), "\x1b");
}

TEST(TerminalAsking, AwaitsLateAnswersUntilTheyAllCameOrTheDeadline) {
  {
    TypedTerminal terminal;
    terminal.type("4\x1b[?7;2$y\x1b[?62;22c5");
    terminal.reader.awaitAnswers(Clock::now() + 10s);  // ends with the answers, not the bound
    EXPECT_TRUE(terminal.reader.answers()->complete());
    EXPECT_EQ(terminal.typed(), "45");
  }
  {
    TypedTerminal terminal;
    terminal.type("6");
    terminal.reader.awaitAnswers(Clock::now() + 20ms);
    EXPECT_FALSE(terminal.reader.answers()->complete());
    EXPECT_EQ(terminal.typed(), "6");
  }
}

// The bound is far beyond the time the test takes: the wait ends at the Ctrl-C or the signal,
// not at the bound, and the Ctrl-C is still the break.
TEST(TerminalAsking, EndsTheWaitAtOnceForACtrlCOrASignalledBreakOrEnd) {
  constexpr Duration bound = 10s;
  {
    TypedTerminal terminal;
    terminal.type("1\x03");
    const Clock::time_point start = Clock::now();
    terminal.reader.awaitAnswers(start + bound);
    EXPECT_LT(Clock::now() - start, bound);
    EXPECT_TRUE(terminal.reader.takeBreakArrived());
  }
  for (volatile std::sig_atomic_t* flag : {&signalFlags().breakKey, &signalFlags().leaveNow}) {
    TypedTerminal terminal;
    *flag = SIGINT;
    const Clock::time_point start = Clock::now();
    terminal.reader.awaitAnswers(start + bound);
    EXPECT_LT(Clock::now() - start, bound);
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
  TypedTerminal terminal;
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
  terminal.reader.awaitAnswers(Clock::now() + 10s);
  other.join();
  sigaction(SIGUSR1, &before, nullptr);
  EXPECT_TRUE(terminal.reader.answers()->complete());
  EXPECT_EQ(terminal.reader.answers()->found().autowrap, false);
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
    const bool taken = OutputTerminalExchange(terminal).fd() >= 0;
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
