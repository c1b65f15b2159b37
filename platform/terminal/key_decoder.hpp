#pragma once
// Terminal key bytes to PC keys. A terminal sends characters and escape sequences; the program
// expects what the PC keyboard reports: a character code and a scan code, with character code 0
// for the extended keys. The decoder is a pure function of the bytes waiting and of how long
// the input has been quiet, so the split of a sequence across reads and the Esc timeout are
// decided without a clock of its own. What the terminal reports of itself (answers to
// questions, mouse and focus reports, strings) is consumed whole and is no key.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/platform.hpp"

namespace gainwise::terminal {

// How long a lone Esc may be the start of a sequence. Terminals send a sequence in one write,
// so a pause this long means the user pressed Esc itself.
inline constexpr Duration escapeTimeout = std::chrono::milliseconds(40);
// How long a report may pause inside itself and still be one report: a slow link delivers one
// in parts, and nobody types the start of one. What comes after a longer pause is keys.
inline constexpr Duration reportPause = std::chrono::milliseconds(500);
// The input has ended: nothing more will come, every prefix is complete.
inline constexpr Duration inputEnded = Duration::max();

enum class KeyEncoding { utf8, cp437 };

struct KeyDecoderOptions {
  KeyEncoding encoding = KeyEncoding::utf8;
  bool lineFeedIsEnter = false;  // keys from a pipe or a file: LF and CR LF end a line
  // A terminal multiplexer holds an Esc and sends it with the key typed after it, as an Alt-key
  // is sent: there, Esc and a character together are those two keys.
  bool escapeComesWithNextKey = false;
};

// A report too long to hold until its end: what is still to come of it, to be dropped as it
// arrives.
enum class ReportRest {
  none,
  controlSequence,  // up to its final byte
  string,           // up to ST (ESC \) or BEL
  stringEnding,     // the ESC of its ST has come
};

// The marks a terminal sets around a paste once asked to (bracketed paste).
enum class PasteMark { none, start, end };

struct DecodedKey {
  std::size_t used = 0;  // 0: the bytes are the start of a longer key, wait for more
  KeyPress key;
  bool report = false;                 // the bytes are a terminal's report (or its start), no key
  ReportRest rest = ReportRest::none;  // of a report: the part still to come after the bytes used
  // An Esc a multiplexer held came with the key as its Alt: the Esc, then the key.
  bool escapeBefore = false;
  PasteMark paste = PasteMark::none;  // of a report: the start or the end of a paste
};

// A printable ASCII character is a key of its own whatever follows it, in either encoding and
// from either source: itself, with the scan code of the key that types it (plainKeyPress).
constexpr bool isPlainCharacter(std::uint8_t byte) noexcept {
  return byte >= 0x20 && byte < 0x7F;
}

// Decodes the first key of bytes. quiet is the time since the last byte arrived.
DecodedKey decodeKey(std::span<const std::uint8_t> bytes, Duration quiet,
                     const KeyDecoderOptions& options) noexcept;

struct RestSkipped {
  std::size_t used = 0;                // the bytes that belong to the report
  ReportRest rest = ReportRest::none;  // what is still to come after them
};

// The part of a report's rest at the start of bytes. A control byte breaks a report off: it
// and what follows are keys again, so Ctrl-C always reaches the program.
RestSkipped skipReportRest(std::span<const std::uint8_t> bytes, ReportRest rest) noexcept;

}  // namespace gainwise::terminal
