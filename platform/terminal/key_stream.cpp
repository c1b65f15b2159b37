#include "platform/terminal/key_stream.hpp"

#include <utility>

#include "platform/pc_keys.hpp"
#include "platform/terminal/control_codes.hpp"

namespace gainwise::terminal {

namespace {

using controlByte::ctrlC;
using controlByte::esc;

}  // namespace

void KeyStream::add(std::span<const std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void KeyStream::decode(Duration quiet) {
  std::size_t start = 0;
  while (start < bytes_.size()) {
    const std::span<const std::uint8_t> rest(bytes_.data() + start, bytes_.size() - start);
    if (rest_ != ReportRest::none) {
      const RestSkipped skipped = skipReportRest(rest, rest_);
      if (rest_ == ReportRest::stringEnding && skipped.used == 0) {
        // No ST after all: the Esc taken with the string begins a key or a report of its own,
        // as it does when the string and the bytes after it arrive together.
        bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(start), esc);
      }
      rest_ = skipped.rest;
      start += skipped.used;
      continue;
    }
    // Printable ASCII is a key of its own whatever comes after it, and most keys are: a run of
    // it is taken in one go, without a look at what might follow.
    if (isPlainCharacter(rest[0])) {
      start += takePlainCharacters(rest);
      afterLoneCarriageReturn_ = false;
      continue;
    }
    // Keys from a pipe: a CR that was taken alone, for want of a byte after it, and the LF that
    // follows later are one line end.
    if (afterLoneCarriageReturn_ && rest[0] == '\n') {
      afterLoneCarriageReturn_ = false;
      ++start;
      continue;
    }
    const DecodedKey decoded = decodeKey(rest, quiet, options_);
    if (decoded.used == 0) break;
    start += decoded.used;
    if (decoded.report) {
      rest_ = decoded.rest;
      if (decoded.paste != PasteMark::none && source_ == KeySource::keyboard) {
        pasting_ = decoded.paste == PasteMark::start;
        pastedCarriageReturn_ = false;
      }
      continue;
    }
    afterLoneCarriageReturn_ =
        options_.lineFeedIsEnter && decoded.used == 1 && rest[0] == '\r' && rest.size() == 1;
    if (source_ == KeySource::keyboard && rest[0] == ctrlC) {
      breakArrived_ = true;
    } else if (pasting_) {
      keepPasted(decoded.key, rest[0]);
    } else {
      if (decoded.escapeBefore) keep(escapeKey);
      keep(decoded.key);
    }
  }
  bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(start));
  // A report cut short by a long pause has ended: what comes after the quiet is keys.
  if (bytes_.empty() && quiet >= reportPause) rest_ = ReportRest::none;
}

std::size_t KeyStream::takePlainCharacters(std::span<const std::uint8_t> bytes) {
  std::size_t used = 0;
  while (used < bytes.size() && isPlainCharacter(bytes[used])) {
    keep(plainKeyPress(bytes[used]));
    ++used;
  }
  return used;
}

void KeyStream::keep(KeyPress key) {
  if (pasting_) {
    pastedCarriageReturn_ = false;
    if (pasted_.size() < longestPaste) pasted_.push_back({key, false});
  } else if (pasted_.empty()) {
    keys_.push_back(key);
  } else if (typedBehindPaste_ < KeyboardBuffer::capacity) {
    // Typed while a paste is still being handed over: after it, held as the buffer holds keys.
    pasted_.push_back({key, true});
    ++typedBehindPaste_;
  }
}

void KeyStream::keepPasted(KeyPress key, std::uint8_t byte) {
  if (byte == '\n' && std::exchange(pastedCarriageReturn_, false)) return;
  keep(byte == '\n' ? enterKey : key);
  pastedCarriageReturn_ = byte == '\r';
}

std::optional<Duration> KeyStream::patience() const {
  if (!bytes_.empty()) return escapeTimeout;
  if (rest_ != ReportRest::none) return reportPause;
  return std::nullopt;
}

std::size_t KeyStream::skipCharacterKeys() {
  const std::size_t first = nextKey_;
  while (nextKey_ < keys_.size() && isPlainCharacter(keys_[nextKey_].charCode)) ++nextKey_;
  const std::size_t skipped = nextKey_ - first;
  if (nextKey_ == keys_.size()) {
    keys_.clear();
    nextKey_ = 0;
  }
  return skipped;
}

std::size_t KeyStream::skipCharacterBytes(std::span<const std::uint8_t> bytes) {
  if (keyReady() || !bytes_.empty() || rest_ != ReportRest::none || pasting_ || !pasted_.empty()) {
    return 0;
  }
  std::size_t plain = 0;
  while (plain < bytes.size() && isPlainCharacter(bytes[plain])) ++plain;
  if (plain > 0) afterLoneCarriageReturn_ = false;
  return plain;
}

void KeyStream::passKeys(KeyboardBuffer& buffer) {
  if (source_ == KeySource::script) {
    if (!buffer.hasKey() && keyReady()) buffer.push(takeKey());
    return;
  }
  while (keyReady()) buffer.push(takeKey());  // a key that finds the buffer full is lost
  // The next key of a paste once the program has taken every key before it.
  if (!buffer.hasKey() && !pasted_.empty()) {
    buffer.push(pasted_.front().key);
    if (pasted_.front().typed) --typedBehindPaste_;
    pasted_.pop_front();
  }
}

bool KeyStream::takeBreakArrived() {
  return std::exchange(breakArrived_, false);
}

}  // namespace gainwise::terminal
