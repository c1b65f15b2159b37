#include "platform/line_source.hpp"

#include <cerrno>

namespace gainwise {

LineSource::LineSource(std::FILE* stream, std::size_t longest)
    : stream_(stream), longest_(longest) {
  // The longest line, and the CR of its CR LF.
  text_.reserve(longest_ + 1);
}

SourcedLine LineSource::next() {
  text_.clear();
  errno = 0;
  for (;;) {
    const int byte = std::getc(stream_);
    if (byte == EOF) {
      // Read as far as the stream went: the last line may lack its LF.
      if (std::ferror(stream_) != 0) return {LineKind::failed, text_, errno};
      if (text_.empty()) return {LineKind::end, {}, 0};
      break;
    }
    if (byte == '\n') break;
    // One byte beyond the longest line is kept for a CR that a LF may follow.
    if (text_.size() > longest_) return {LineKind::tooLong, text_, 0};
    text_.push_back(static_cast<char>(byte));
  }
  std::string_view line = text_;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() > longest_) return {LineKind::tooLong, text_, 0};
  return {LineKind::line, line, 0};
}

}  // namespace gainwise
