#include "platform/posix/key_stream.hpp"

namespace gainwise::posix {

void KeyStream::add(std::span<const std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void KeyStream::decode(Duration quiet) {
  std::size_t start = 0;
  while (start < bytes_.size()) {
    const std::span<const std::uint8_t> rest(bytes_.data() + start, bytes_.size() - start);
    // Keys from a pipe: a CR that was taken alone, for want of a byte after it, and the LF that
    // follows later are one line end.
    if (afterLoneCarriageReturn_ && rest[0] == '\n') {
      afterLoneCarriageReturn_ = false;
      ++start;
      continue;
    }
    const DecodedKey decoded = decodeKey(rest, quiet, options_);
    if (decoded.used == 0) break;
    afterLoneCarriageReturn_ =
        options_.lineFeedIsEnter && decoded.used == 1 && rest[0] == '\r' && rest.size() == 1;
    keys_.push_back(decoded.key);
    start += decoded.used;
  }
  bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(start));
}

KeyPress KeyStream::takeKey() {
  if (keys_.empty()) return {};
  const KeyPress key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace gainwise::posix
