#pragma once
// Keys from a file descriptor: the bytes read so far, fed through the key decoder with the
// time since the last of them arrived.

#include <chrono>
#include <deque>
#include <optional>
#include <vector>

#include "platform/posix/key_decoder.hpp"

namespace gainwise::posix {

using Clock = std::chrono::steady_clock;

class KeyReader {
 public:
  KeyReader(int fd, KeyDecoderOptions options) : fd_(fd), options_(options) {}

  // Reads what is waiting without blocking and decodes the keys that are complete.
  void readWaiting();
  bool keyReady() const { return !keys_.empty(); }
  KeyPress takeKey();
  // No byte will come any more and every key has been taken.
  bool exhausted() const { return ended_ && bytes_.empty() && keys_.empty(); }
  // How long to wait for the rest of a key begun, or nullopt when nothing is begun.
  std::optional<Duration> timeToComplete() const;
  int fd() const { return fd_; }
  // Bytes someone else read from the terminal first (keys typed while it was asked about its
  // settings): decoded before anything read later.
  void takeEarlyBytes(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    lastByte_ = Clock::now();
  }

 private:
  void decodeWaiting();

  int fd_;
  KeyDecoderOptions options_;
  std::vector<std::uint8_t> bytes_;
  std::deque<KeyPress> keys_;
  Clock::time_point lastByte_{};
  bool ended_ = false;
  bool afterCarriageReturn_ = false;  // keys from a pipe: the last byte was a lone CR
};

}  // namespace gainwise::posix
