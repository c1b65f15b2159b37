#pragma once
// Lines of text from a stream, for the scripts' input. The stream is read in large blocks, but
// only when no whole line is left in hand, so that pairs typed at a terminal, or sent by a
// program that waits for each answer, get their results one by one. No line is kept longer
// than a bound: a longer one is reported as soon as it passes the bound, however long it goes
// on, so that memory stays flat whatever comes. A stream that fails is reported as a failure,
// never taken for the end of the input.

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/stream_read.hpp"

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
  int error = 0;  // for a failed read: the system's error number, 0 where it gave none
};

// Fills the bytes given with what has arrived, waiting for at least one byte, the end or a
// failure (readAvailable on a stream, in the program).
using ByteReader = std::function<StreamRead(std::span<char>)>;

class LineSource {
 public:
  // The bytes asked for at a time, where that much has come.
  static constexpr std::size_t blockSize = 16384;

  // Lines of at most `longest` characters from `read`.
  LineSource(ByteReader read, std::size_t longest);

  // The next line; its text stays valid until the next call. After tooLong, end or failed
  // nothing more is read.
  SourcedLine next();

 private:
  // The line that starts at start_ and ends at the LF found at lineFeed (or at end_).
  SourcedLine take(std::size_t lineFeed);
  // Moves the unfinished line to the front and reads after it: false at the end or a failure.
  bool readMore();

  ByteReader read_;
  std::size_t longest_;
  std::vector<char> buffer_;
  std::size_t start_ = 0;  // the first byte not yet handed on
  std::size_t end_ = 0;    // after the last byte read
  int error_ = 0;          // of the read that failed
  bool over_ = false;      // the end or a failure came
};

}  // namespace gainwise
