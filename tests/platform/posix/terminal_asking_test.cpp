// The exchange with the terminal at the start: what it reads by the bound, and that the person
// who wants out does not wait for it.
#include "platform/posix/terminal_asking.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <string>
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

}  // namespace
}  // namespace gainwise::posix
