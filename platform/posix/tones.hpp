#pragma once
// Tones: the real pitch and length on the Linux console, the terminal's bell elsewhere, and
// silence when the output is not a terminal.

#include "platform/platform.hpp"

namespace gainwise::posix {

class ToneOutput {
 public:
  // consoleFd: a terminal that may be the Linux console; bellFd: where the bell is rung
  // (-1: nowhere).
  ToneOutput(int consoleFd, int bellFd);
  ~ToneOutput();
  ToneOutput(const ToneOutput&) = delete;
  ToneOutput& operator=(const ToneOutput&) = delete;

  void start(int hertz, Duration length);
  void stop() noexcept;
  bool onLinuxConsole() const { return consoleFd_ >= 0; }

 private:
  int consoleFd_ = -1;  // set only where the console's tone generator answers
  int bellFd_ = -1;
};

}  // namespace gainwise::posix
