#pragma once
// Tones: the real pitch and length on the Linux console, the terminal's bell elsewhere, and
// silence when the output is not a terminal.

#include "platform/platform.hpp"

namespace gainwise::posix {

class ToneOutput {
 public:
  // The terminal the program draws on (-1: none, so no sound). On the Linux console its tone
  // generator plays each tone; anywhere else each tone rings the terminal's bell.
  explicit ToneOutput(int terminalFd);
  ~ToneOutput();
  ToneOutput(const ToneOutput&) = delete;
  ToneOutput& operator=(const ToneOutput&) = delete;

  void start(int hertz, Duration length);
  void stop() noexcept;

 private:
  int bellFd_ = -1;
  int consoleFd_ = -1;  // set only where the console's tone generator answers
};

}  // namespace gainwise::posix
