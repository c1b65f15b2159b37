#pragma once
// Terminal bytes to PC keys as a stream: bytes go in as they arrive, and keys come out once the
// bytes after them, or the quiet since the last byte, show where each one ends. It has no file
// descriptor and no clock of its own, so the key reader and the fuzzers' machines run the same
// rules on the same bytes.

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "platform/posix/key_decoder.hpp"

namespace gainwise::posix {

class KeyStream {
 public:
  explicit KeyStream(KeyDecoderOptions options) : options_(options) {}

  void add(std::span<const std::uint8_t> bytes);
  // Decodes every key that is complete after this much quiet since the last byte came
  // (inputEnded: no byte will come any more).
  void decode(Duration quiet);

  bool keyReady() const { return !keys_.empty(); }
  // The next decoded key; only called when keyReady() said so.
  KeyPress takeKey();
  // Some bytes are waiting for the rest of their key.
  bool keyBegun() const { return !bytes_.empty(); }

 private:
  KeyDecoderOptions options_;
  std::vector<std::uint8_t> bytes_;
  std::deque<KeyPress> keys_;
  bool afterLoneCarriageReturn_ = false;
};

}  // namespace gainwise::posix
