#pragma once
// The one exchange with the terminal before the program changes it: the questions out, the
// answers in, for a bounded time.

#include <termios.h>

#include <vector>

#include "platform/platform.hpp"
#include "platform/posix/key_reader.hpp"
#include "platform/terminal/terminal_answers.hpp"

namespace gainwise::posix {

// A terminal answers within a round trip; one that answers nothing costs the program this.
inline constexpr Duration answerBound = std::chrono::milliseconds(250);
// How long after the questions the answers of a slow terminal are still awaited at the end,
// where nobody else would read them.
inline constexpr Duration lateAnswerBound = std::chrono::seconds(1);

// Asks on outputFd and reads the answers from inputFd, which is the same terminal in raw mode.
// Whatever else arrives meanwhile is in the result's otherBytes, for the keys. A Ctrl-C typed,
// or a break or an end signalled, ends the wait at once.
terminal::AnswersRead askTerminal(int inputFd, int outputFd, Duration bound = answerBound);

// The same exchange when the input is not the terminal (keys from a file, the screen on the
// terminal): over the output's terminal opened anew for reading, made quiet, provided the
// program is in its foreground. What else came is nobody's: dropped. Answers that come after
// the bound would be the shell's input, shown on its line, so the terminal stays open and
// quiet until they have all come or the end has waited for them.
class OutputTerminalExchange {
 public:
  explicit OutputTerminalExchange(int outputFd, Duration bound = answerBound);
  ~OutputTerminalExchange() { finish(Duration::zero()); }
  OutputTerminalExchange(const OutputTerminalExchange&) = delete;
  OutputTerminalExchange& operator=(const OutputTerminalExchange&) = delete;

  const terminal::FoundSettings& found() const { return read_.found; }
  // The terminal read for its answers (-1: none) and the modes that go back on it at the end.
  int fd() const { return fd_; }
  const termios& modes() const { return modes_; }
  // Reads the answers still to come, until lateBound after the questions at most, and puts the
  // terminal's modes back.
  void finish(Duration lateBound = lateAnswerBound);

 private:
  int fd_ = -1;
  termios modes_{};
  Clock::time_point asked_;
  std::vector<std::uint8_t> bytes_;
  terminal::AnswersRead read_;
};

// Both descriptors are the same terminal, so that answers to what goes out on one come in on
// the other.
bool isSameTerminal(int inputFd, int outputFd) noexcept;

}  // namespace gainwise::posix
