#include "platform/posix/terminal_modes.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include "platform/posix/signals.hpp"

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

std::vector<std::uint8_t> RawMode::enter() {
  // Still raw (stopped and continued by someone else): the modes now are the program's own.
  const bool fromFoundModes = !entered_;
  if (fromFoundModes) tcgetattr(fd_, &found_);
  // From here until leave(), a fatal signal puts the modes found back.
  rescueModes(ModesHandle::input, fd_, found_);
  int waiting = 0;
  if (fromFoundModes && ioctl(fd_, FIONREAD, &waiting) != 0) waiting = 0;
  const termios raw = rawModesOf(found_, drawsHere_);
  if (tcsetattr(fd_, TCSANOW, &raw) == 0) entered_ = true;
  return typedBefore(static_cast<std::size_t>(std::max(waiting, 0)));
}

std::vector<std::uint8_t> RawMode::typedBefore(std::size_t count) const {
  std::vector<std::uint8_t> bytes(count);
  std::size_t have = 0;
  while (have < count) {
    pollfd waiting{fd_, POLLIN, 0};
    if (poll(&waiting, 1, 0) <= 0) break;
    const auto got = read(fd_, bytes.data() + have, count - have);
    if (got <= 0) break;
    have += static_cast<std::size_t>(got);
  }
  bytes.resize(have);
  const bool crBecameLf = (found_.c_iflag & (ICRNL | IGNCR | INLCR)) == ICRNL;
  if (crBecameLf) std::replace(bytes.begin(), bytes.end(), std::uint8_t{'\n'}, std::uint8_t{'\r'});
  return bytes;
}

bool RawMode::inForeground() const noexcept {
  return tcgetpgrp(fd_) == getpgrp();
}

void RawMode::leave() noexcept {
  if (!entered_) return;
  tcsetattr(fd_, TCSANOW, &found_);
  dropModesRescue(ModesHandle::input);
  entered_ = false;
}

}  // namespace gainwise::posix
