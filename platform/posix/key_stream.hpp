#pragma once
// Terminal bytes to PC keys as a stream: bytes go in as they arrive, and keys come out once the
// bytes after them, or the quiet since the last byte, show where each one ends. It has no file
// descriptor and no clock of its own, so the key reader and the fuzzers' machines run the same
// rules on the same bytes.

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "platform/pc_keys.hpp"
#include "platform/posix/key_decoder.hpp"

namespace gainwise::posix {

// How the stream holds the keys it has decoded until they are taken.
struct KeyHolding {
  std::size_t limit = 0;        // keys held at most, those beyond dropped; 0: every key
  bool breakOnArrival = false;  // Ctrl-C is the break key as it arrives, no key to hold
};
// Keys from a script (a pipe, a file): every one, in order, Ctrl-C in its turn.
inline constexpr KeyHolding scriptKeys{};
// Keys typed at a terminal, held as the PC's keyboard buffer holds them, a paste's too; and the
// break at once, whatever waits before it.
inline constexpr KeyHolding keyboardBuffer{keyboardBufferKeys, true};

class KeyStream {
 public:
  explicit KeyStream(KeyDecoderOptions options, KeyHolding holding = scriptKeys)
      : options_(options), holding_(holding) {}

  void add(std::span<const std::uint8_t> bytes);
  // Decodes every key that is complete after this much quiet since the last byte came
  // (inputEnded: no byte will come any more).
  void decode(Duration quiet);

  bool keyReady() const { return !keys_.empty(); }
  // The next decoded key; only called when keyReady() said so.
  KeyPress takeKey();
  // Some bytes are waiting for the rest of their key, or a report is still arriving.
  bool keyBegun() const { return !bytes_.empty() || rest_ != ReportRest::none; }
  // True once for the Ctrl-C presses that arrived since the last call, with breakOnArrival.
  bool takeBreakArrived();

 private:
  void hold(KeyPress key);

  KeyDecoderOptions options_;
  KeyHolding holding_;
  std::vector<std::uint8_t> bytes_;
  std::deque<KeyPress> keys_;
  ReportRest rest_ = ReportRest::none;
  bool afterLoneCarriageReturn_ = false;
  bool breakArrived_ = false;
};

}  // namespace gainwise::posix
