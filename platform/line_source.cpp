#include "platform/line_source.hpp"

#include <algorithm>
#include <cerrno>

namespace gainwise {

namespace {

// Never written by fgets' terminator, so the last NUL in the buffer is that terminator.
constexpr char unwritten = '\xff';

}  // namespace

LineSource::LineSource(std::FILE* stream, std::size_t longest)
    : stream_(stream), longest_(longest), buffer_(longest + 3) {
  // The longest line, the CR of its CR LF, the LF, and the terminator fgets adds.
}

SourcedLine LineSource::next() {
  // 1. One read up to the LF, or as far as one byte more than the longest line with its CR.
  std::fill(buffer_.begin(), buffer_.end(), unwritten);
  errno = 0;
  if (std::fgets(buffer_.data(), static_cast<int>(buffer_.size()), stream_) == nullptr) {
    if (std::ferror(stream_) != 0) return {LineKind::failed, {}, errno};
    return {LineKind::end, {}, 0};
  }
  // 2. fgets stops at the first LF; without one, what was read ends at the terminator, the
  //    last NUL in the buffer: a NUL inside the line is a byte like any other.
  const std::string_view written(buffer_.data(), buffer_.size());
  std::string_view line;
  if (const std::size_t lineFeed = written.find('\n'); lineFeed != std::string_view::npos) {
    line = written.substr(0, lineFeed);
  } else {
    line = written.substr(0, written.rfind('\0'));
    // 3. No LF in all that: longer than the longest line, and the rest is left unread.
    if (line.size() == buffer_.size() - 1) {
      return {LineKind::tooLong, line.substr(0, longest_ + 1), 0};
    }
    if (std::ferror(stream_) != 0) return {LineKind::failed, line, errno};
  }
  // 4. The last line may lack its LF; a CR before the line end goes.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() > longest_) return {LineKind::tooLong, line, 0};
  return {LineKind::line, line, 0};
}

}  // namespace gainwise
