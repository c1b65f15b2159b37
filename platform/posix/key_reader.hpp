#pragma once
// Keys from a file descriptor: the bytes read so far go through the key stream, with the time
// since the last of them arrived.

#include <chrono>
#include <optional>

#include "platform/posix/key_stream.hpp"

namespace gainwise::posix {

using Clock = std::chrono::steady_clock;

class KeyReader {
 public:
  KeyReader(int fd, KeyDecoderOptions options) : fd_(fd), stream_(options) {}

  // Reads what is waiting without blocking and decodes the keys that are complete.
  void readWaiting();
  bool keyReady() const { return stream_.keyReady(); }
  KeyPress takeKey() { return stream_.takeKey(); }
  // No byte will come any more and every key has been taken.
  bool exhausted() const { return ended_ && !stream_.keyBegun() && !stream_.keyReady(); }
  // How long to wait for the rest of a key begun, or nullopt when nothing is begun.
  std::optional<Duration> timeToComplete() const;
  int fd() const { return fd_; }
  // Bytes someone else read from the terminal first (keys typed while it was asked about its
  // settings): decoded before anything read later.
  void takeEarlyBytes(std::span<const std::uint8_t> bytes) {
    stream_.add(bytes);
    lastByte_ = Clock::now();
  }

 private:
  Duration quiet() const;

  int fd_;
  KeyStream stream_;
  Clock::time_point lastByte_{};
  bool ended_ = false;
};

}  // namespace gainwise::posix
