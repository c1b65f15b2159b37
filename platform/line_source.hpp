#pragma once
// Lines of text from a stream, for the scripts' input. Each line is handed on as soon as it has
// arrived, not when a buffer is full, so that pairs typed at a terminal get their results one
// by one. No line is kept longer than a bound: a longer one is reported as soon as it passes
// the bound, however long it goes on, so that memory stays flat whatever comes. A stream that
// fails is reported as a failure, never taken for the end of the input. Only the C library is
// used, so every machine reads its scripts with it.

#include <cstddef>
#include <cstdio>
#include <string_view>
#include <vector>

namespace gainwise {

enum class LineKind {
  line,     // a whole line, its LF and the CR of a CR LF left out
  tooLong,  // longer than the bound; the text is its start, and the rest is not read
  end,      // the end of the input: no more lines
  failed,   // the stream cannot be read; the text is what came of the line before, if anything
};

struct SourcedLine {
  LineKind kind = LineKind::end;
  std::string_view text;
  int error = 0;  // for a failed read: the C library's error number, 0 where it gave none
};

class LineSource {
 public:
  // Lines of at most `longest` characters from `stream`, which stays the caller's.
  LineSource(std::FILE* stream, std::size_t longest);

  // The next line; its text stays valid until the next call. After tooLong, end or failed
  // nothing more is read.
  SourcedLine next();

 private:
  std::FILE* stream_;
  std::size_t longest_;
  std::vector<char> buffer_;
};

}  // namespace gainwise
