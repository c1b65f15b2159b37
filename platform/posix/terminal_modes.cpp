#include "platform/posix/terminal_modes.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

namespace gainwise::posix {

WindowSize windowSize(int fd) noexcept {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
  return {size.ws_col, size.ws_row};
}

termios rawModesOf(const termios& found, bool drawsHere) noexcept {
  termios modes = found;
  modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF);
  // Line ends of a transcript on this terminal still need their carriage return.
  if (drawsHere) modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  modes.c_lflag |= ISIG;  // the suspend key still stops the program
  // ... without throwing away what was typed before it: a Ctrl-C there is still the break.
  modes.c_lflag |= NOFLSH;
  modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  modes.c_cflag |= CS8;
  modes.c_cc[VINTR] = _POSIX_VDISABLE;
  modes.c_cc[VQUIT] = _POSIX_VDISABLE;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

RawMode::RawMode(int fd, bool drawsHere) : fd_(fd), drawsHere_(drawsHere) {
  tcgetattr(fd_, &found_);
}

RawMode::~RawMode() {
  leave();
}

void RawMode::enter() noexcept {
  // Still raw (stopped and continued by someone else): the modes now are the program's own.
  if (!entered_) tcgetattr(fd_, &found_);
  const termios raw = rawModesOf(found_, drawsHere_);
  if (tcsetattr(fd_, TCSANOW, &raw) == 0) entered_ = true;
}

void RawMode::leave() noexcept {
  if (!entered_) return;
  tcsetattr(fd_, TCSANOW, &found_);
  entered_ = false;
}

}  // namespace gainwise::posix
