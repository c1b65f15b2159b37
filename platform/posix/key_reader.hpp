#pragma once
// Keys from a file descriptor: the bytes read so far go through the key stream, with the time
// since the last of them arrived.

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/terminal/key_stream.hpp"
#include "platform/terminal/terminal_answers.hpp"

namespace gainwise::posix {

using Clock = std::chrono::steady_clock;

// One read takes this much at most: a whole burst of typing or a good part of a script.
inline constexpr std::size_t readSize = 16384;

class KeyReader {
 public:
  KeyReader(int fd, terminal::KeyDecoderOptions options, terminal::KeySource source)
      : fd_(fd),
        readsAhead_(source == terminal::KeySource::keyboard),
        stream_(options, source),
        chunk_(std::make_unique_for_overwrite<std::uint8_t[]>(readSize)) {}

  // Reads what is waiting without blocking and decodes the keys that are complete. Typed keys
  // are all read as they come, so that the break is seen at once; keys from a script are read
  // only as far as the next key needs. Throws InputFailed where the input cannot be read.
  void readWaiting();
  bool keyReady() const { return stream_.keyReady(); }
  // The keys decoded into the buffer as their source hands them over.
  void passKeys(KeyboardBuffer& buffer) { stream_.passKeys(buffer); }
  // Drops the keys that come next while each is a typed character, those decoded and those
  // still to be read, reading on as the input has them now; how many.
  std::size_t skipCharacterKeys();
  // The next decoded key; only called when keyReady() said so.
  KeyPress takeKey() { return stream_.takeKey(); }
  // True once for the Ctrl-C presses read since the last call (keys typed at a terminal).
  bool takeBreakArrived() {
    const bool early = std::exchange(breakArrived_, false);
    return stream_.takeBreakArrived() || early;
  }
  // No byte will come any more.
  bool ended() const { return ended_; }
  // No byte will come any more and every key has been taken.
  bool exhausted() const { return ended_ && !stream_.keyBegun() && !stream_.keyReady(); }
  // How long to wait for the rest of a key begun, or nullopt when nothing is begun.
  std::optional<Duration> timeToComplete() const;
  int fd() const { return fd_; }
  void takeEscapeWithNextKey() { stream_.takeEscapeWithNextKey(); }
  void dropPaste() { stream_.dropPaste(); }
  // The terminal has been asked its settings: its answers are taken out of the bytes read from
  // now on, until they have all come, and what else arrives is keys.
  void listenForAnswers() { answers_.emplace(); }
  // The answers being listened for, or nullptr when none are.
  terminal::AnswerListener* answers() { return answers_ ? &*answers_ : nullptr; }
  // Reads the rest of the answers until deadline at most, the keys among them kept; a Ctrl-C,
  // a break or an end signalled ends the wait.
  void awaitAnswers(Clock::time_point deadline);
  // Bytes someone else read from the terminal first (keys typed while it was asked about its
  // settings): decoded before anything read later.
  void takeEarlyBytes(std::span<const std::uint8_t> bytes) {
    stream_.add(bytes);
    lastByte_ = Clock::now();
    stream_.decode(Duration::zero());
  }

 private:
  Duration quiet() const;
  // Reads what is waiting into chunk_, without blocking; how many bytes (0: none now, or the
  // end, which sets ended_).
  std::size_t readChunk();
  // The bytes read, through the answers while they are listened for, to the keys.
  void take(std::span<const std::uint8_t> bytes);
  // A tail held as a possible answer for as long as a key's bytes may be apart is a key.
  void releaseHeldAnswer();

  int fd_;
  bool readsAhead_;
  terminal::KeyStream stream_;
  // What one read takes, on the heap: on the stack it would be most of what a small stack
  // limit (ulimit -s 32) leaves the program. Left unfilled, so that only the pages a read
  // writes become resident: a session of a few keys touches one.
  std::unique_ptr<std::uint8_t[]> chunk_;
  Clock::time_point lastByte_{};
  bool ended_ = false;
  std::optional<terminal::AnswerListener> answers_;
  bool breakArrived_ = false;  // a Ctrl-C read while the answers were awaited
  std::vector<std::uint8_t> notAnswers_;
};

}  // namespace gainwise::posix
