#pragma once
// The terminal's line discipline: raw keys for the program, and exactly the modes found put
// back on the way out. The modes are found anew each time the program takes the terminal, so
// what a user set while it was suspended is what the end puts back.

#include <termios.h>

#include <cstdint>
#include <vector>

namespace gainwise::posix {

struct WindowSize {
  int columns = 80;
  int rows = 25;
};

// The size of the terminal on fd; 80 x 25 when it does not say.
WindowSize windowSize(int fd) noexcept;

// The modes the program runs in: bytes as they are typed, no echo, no line editing, no flow
// control; Ctrl-C and Ctrl-\ arrive as keys (codes 3 and 28), Ctrl-Z still suspends. The
// output is processed as raw as well only where the program draws on this terminal itself.
termios rawModesOf(const termios& found, bool drawsHere) noexcept;

class RawMode {
 public:
  RawMode(int fd, bool drawsHere);  // changes nothing yet
  ~RawMode();
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  // Takes the modes as they are now, unless already raw. Returns the keys typed before, which
  // the line discipline took in the modes found: each CR it turned into an LF is a CR again.
  std::vector<std::uint8_t> enter();
  void leave() noexcept;  // the modes found, exactly
  int fd() const { return fd_; }
  // This process is in the terminal's foreground: the terminal is its to read and change.
  bool inForeground() const noexcept;
  const termios& found() const { return found_; }

 private:
  // The count bytes waiting, read without waiting for more.
  std::vector<std::uint8_t> typedBefore(std::size_t count) const;

  int fd_;
  bool drawsHere_;
  termios found_{};
  bool entered_ = false;
};

}  // namespace gainwise::posix
