#pragma once
// The terminal's line discipline: raw keys for the program, and exactly the modes found at
// start put back on the way out.

#include <termios.h>

namespace gainwise::posix {

struct WindowSize {
  int columns = 80;
  int rows = 25;
};

// The size of the terminal on fd; 80 x 25 when it does not say.
WindowSize windowSize(int fd) noexcept;

// The modes the program runs in: bytes as they are typed, no echo, no line editing, no flow
// control; Ctrl-C and Ctrl-\ arrive as keys (codes 3 and 28), Ctrl-Z still suspends.
termios rawModesOf(const termios& found) noexcept;

class RawMode {
 public:
  explicit RawMode(int fd);  // takes the terminal's modes; does not change them yet
  ~RawMode();
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  void enter() noexcept;
  void leave() noexcept;  // the modes found, exactly
  int fd() const { return fd_; }
  const termios& found() const { return found_; }

 private:
  int fd_;
  termios found_{};
  bool entered_ = false;
};

}  // namespace gainwise::posix
