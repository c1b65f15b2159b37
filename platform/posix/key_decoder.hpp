#pragma once
// Terminal key bytes to PC keys. A terminal sends characters and escape sequences; the program
// expects what the PC keyboard reports: a character code and a scan code, with character code 0
// for the extended keys. The decoder is a pure function of the bytes waiting and of how long
// the input has been quiet, so the split of a sequence across reads and the Esc timeout are
// decided without a clock of its own.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/platform.hpp"

namespace gainwise::posix {

// How long a lone Esc may be the start of a sequence. Terminals send a sequence in one write,
// so a pause this long means the user pressed Esc itself.
inline constexpr Duration escapeTimeout = std::chrono::milliseconds(40);
// The input has ended: nothing more will come, every prefix is complete.
inline constexpr Duration inputEnded = Duration::max();

enum class KeyEncoding { utf8, cp437 };

struct KeyDecoderOptions {
  KeyEncoding encoding = KeyEncoding::utf8;
  bool lineFeedIsEnter = false;  // keys from a pipe or a file: LF and CR LF end a line
};

struct DecodedKey {
  std::size_t used = 0;  // 0: the bytes are the start of a longer key, wait for more
  KeyPress key;
};

// Decodes the first key of bytes. quiet is the time since the last byte arrived.
DecodedKey decodeKey(std::span<const std::uint8_t> bytes, Duration quiet,
                     const KeyDecoderOptions& options) noexcept;

}  // namespace gainwise::posix
