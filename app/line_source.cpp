#include "app/line_source.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace gainwise {

LineSource::LineSource(ByteReader read, std::size_t longest)
    : read_(std::move(read)), longest_(longest), buffer_(blockSize + longest + 2) {
  // A block, and room for the unfinished line before it: the longest line, its CR and one byte
  // more, which tells that it is too long.
}

SourcedLine LineSource::take(std::size_t lineFeed) {
  std::string_view line(buffer_.data() + start_, lineFeed - start_);
  start_ = lineFeed + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() > longest_) {
    over_ = true;
    return {LineKind::tooLong, line, 0};
  }
  return {LineKind::line, line, 0};
}

bool LineSource::readMore() {
  const std::size_t kept = end_ - start_;
  std::memmove(buffer_.data(), buffer_.data() + start_, kept);
  start_ = 0;
  end_ = kept;
  const StreamRead read = read_(std::span<char>(buffer_).subspan(end_));
  end_ += read.count;
  if (read.count != 0) return true;
  over_ = true;
  error_ = read.error;
  return false;
}

SourcedLine LineSource::next() {
  if (over_) return {LineKind::end, {}, 0};
  // 1. A line ends at its LF, which lies no further than the longest line and its CR.
  // 2. Without one there, more is read, unless the unfinished line is too long already.
  // 3. The end of the input ends the last line, even without its LF; a failure reports what
  //    came of the line.
  for (std::size_t searched = 0;;) {  // the bytes of the line looked through so far
    const char* const line = buffer_.data() + start_;
    const std::size_t available = std::min(end_ - start_, longest_ + 2);
    if (const void* lineFeed = std::memchr(line + searched, '\n', available - searched)) {
      return take(static_cast<std::size_t>(static_cast<const char*>(lineFeed) - buffer_.data()));
    }
    if (available == longest_ + 2) {
      over_ = true;
      return {LineKind::tooLong, {line, longest_ + 1}, 0};
    }
    searched = available;
    if (!readMore()) {
      const std::string_view rest(buffer_.data() + start_, end_ - start_);
      if (error_ != 0) return {LineKind::failed, rest, error_};
      if (rest.empty()) return {LineKind::end, {}, 0};
      return take(end_);
    }
  }
}

}  // namespace gainwise
