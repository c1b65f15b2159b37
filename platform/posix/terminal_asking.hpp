#pragma once
// The one exchange with the terminal before the program changes it: the questions out, the
// answers in, for a bounded time.

#include <termios.h>

#include <vector>

#include "platform/platform.hpp"
#include "platform/posix/key_reader.hpp"
#include "platform/terminal/terminal_answers.hpp"

namespace gainwise::posix {

// How long after the questions the answers of a slow terminal are still awaited when the
// terminal is handed back, where nobody else would read them. Until then they are read as they
// come, the screen drawn meanwhile.
inline constexpr Duration lateAnswerBound = std::chrono::seconds(1);

// The questions about the terminal's settings, out on outputFd. The answers come on the
// terminal's input, in the order asked, and before the terminal acts on anything sent after the
// questions: the screen may follow them at once.
void askTerminal(int outputFd);

// The exchange when the input is not the terminal (keys from a file, the screen on the
// terminal): over the output's terminal opened anew for reading, made quiet, provided the
// program is in its foreground. What else came is nobody's: dropped. Answers not yet come
// would be the shell's input, shown on its line, so the terminal stays open and quiet until
// they have all come or the end has waited for them.
class OutputTerminalExchange {
 public:
  // Asks, and reads nothing yet.
  explicit OutputTerminalExchange(int outputFd);
  ~OutputTerminalExchange() { finish(Duration::zero()); }
  OutputTerminalExchange(const OutputTerminalExchange&) = delete;
  OutputTerminalExchange& operator=(const OutputTerminalExchange&) = delete;

  // Reads the answers that have come, without waiting; true if they said something new.
  bool readWaiting();
  // The terminal to watch for answers still due (-1: none).
  int awaitedFd() const;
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
