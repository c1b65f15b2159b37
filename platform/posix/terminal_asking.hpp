#pragma once
// The one exchange with the terminal before the program changes it: the questions out, the
// answers in, for a bounded time.

#include "platform/platform.hpp"
#include "platform/posix/terminal_answers.hpp"

namespace gainwise::posix {

// A terminal answers within a round trip; one that answers nothing costs the program this.
inline constexpr Duration answerBound = std::chrono::milliseconds(250);

// Asks on outputFd and reads the answers from inputFd, which is the same terminal in raw mode.
// Whatever else arrives meanwhile is in the result's otherBytes, for the keys.
AnswersRead askTerminal(int inputFd, int outputFd, Duration bound = answerBound);

// The same exchange when the input is not the terminal (keys from a file, the screen on the
// terminal): over the output's terminal opened anew for reading, made quiet for the exchange
// alone, provided the program is in its foreground. What else came is nobody's: dropped.
FoundSettings askTerminalAside(int outputFd, Duration bound = answerBound);

// Both descriptors are the same terminal, so that answers to what goes out on one come in on
// the other.
bool isSameTerminal(int inputFd, int outputFd) noexcept;

}  // namespace gainwise::posix
