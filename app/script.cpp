#include "app/script.hpp"

#include <array>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <tuple>
#include <utility>

#include "app/line_source.hpp"
#include "input/line_entry.hpp"
#include "platform/echoed_text.hpp"
#include "platform/stream_read.hpp"

namespace gainwise::app {

namespace {

void write(std::FILE* stream, std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
}

void printDecibels(std::FILE* out, Single decibels) {
  write(out, scriptNumber(decibels).view());
  write(out, "\n");
}

// "gainwise: [line N: ]what: 'text'": the refused text as echoed() shows it.
void reportRefused(std::FILE* err, std::string_view where, std::string_view refusedAs,
                   std::string_view text) {
  write(err, "gainwise: ");
  write(err, where);
  write(err, refusedAs);
  write(err, ": ");
  write(err, echoed(text));
  write(err, "\n");
}

// A reply or a line the screen would have cut at its 256th character.
std::string tooLongRefusal() {
  return "longer than " + std::to_string(maxLineLength) + " characters";
}

std::string_view refusalOf(LineVerdict verdict, std::string_view otherwise) {
  return verdict == LineVerdict::overflow ? "number out of range" : otherwise;
}

void reportFault(std::FILE* err, std::string_view where, RuntimeError error) {
  write(err, "gainwise: ");
  write(err, where);
  write(err, runtimeErrorMessage(error));
  write(err, "\n");
}

// The status given, once every result has reached the output; the status of a failed write
// where one has not.
int statusAfterFlush(std::FILE* out, int status) {
  return std::fflush(out) == 0 && std::ferror(out) == 0 ? status : streamFailedStatus;
}

int convertArguments(const ConversionKind& kind, std::string_view secondText,
                     std::string_view firstText, std::FILE* out, std::FILE* err) {
  Single second;
  Single first;
  for (const auto& [text, value] : {std::pair{secondText, &second}, {firstText, &first}}) {
    // Each value is a reply of its own on the screen, which takes no more than this.
    if (text.size() > static_cast<std::size_t>(maxLineLength)) {
      reportRefused(err, "", tooLongRefusal(), text);
      return refusedStatus;
    }
    const LineVerdict verdict = readValue(text, *value);
    if (verdict != LineVerdict::accepted) {
      reportRefused(err, "", refusalOf(verdict, "not a number"), text);
      return refusedStatus;
    }
  }
  const ScriptedDecibels result = scriptedDecibels(kind, second, first);
  if (result.status == failedStatus) {
    reportFault(err, "", result.error);
    return failedStatus;
  }
  printDecibels(out, result.decibels);
  return statusAfterFlush(out, normalStatus);
}

// "line N: ", for the report of the line that stops the script.
std::string lineNumbered(unsigned long number) {
  return "line " + std::to_string(number) + ": ";
}

// "gainwise: line N: the input cannot be read[: why]".
void reportReadFailure(std::FILE* err, std::string_view where, int error) {
  write(err, "gainwise: ");
  write(err, where);
  write(err, "the input cannot be read");
  if (error != 0) {
    write(err, ": ");
    write(err, std::strerror(error));
  }
  write(err, "\n");
}

// The results of the lines, gathered into blocks: handed to the stream when a block is full and
// before every read of the input, so that a program that waits for each answer (a coprocess)
// has it before it sends the next pair, and a file of pairs costs a write a block.
class ResultBlocks {
 public:
  explicit ResultBlocks(std::FILE* out) : out_(out) {}

  void putLine(std::string_view text) {
    if (block_.size() - used_ < text.size() + 1) writeBlock();
    std::memcpy(block_.data() + used_, text.data(), text.size());
    used_ += text.size();
    block_[used_++] = '\n';
  }
  // Every result so far through to the stream's reader; false where a write failed.
  bool flush() {
    writeBlock();
    return std::fflush(out_) == 0 && std::ferror(out_) == 0;
  }
  // A block that could not be written: the reader is gone, or the disk full.
  bool failed() const { return failed_; }

 private:
  void writeBlock() {
    if (used_ != 0 && std::fwrite(block_.data(), 1, used_, out_) != used_) failed_ = true;
    used_ = 0;
  }

  std::FILE* out_;
  std::array<char, LineSource::blockSize> block_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

// One result a line, up to the end of the input or the first line that fails. The results
// before a failing line reach the reader before the report of that line.
int convertLines(const ConversionKind& kind, std::FILE* in, std::FILE* out, std::FILE* err) {
  ResultBlocks results(out);
  // Before a read that may wait, every result so far goes out; where that fails, no more is
  // read, and the status after the flush tells of the failed write.
  LineSource source(
      [&](std::span<char> room) {
        return results.flush() ? readAvailable(in, room) : StreamRead{};
      },
      maxLineLength);
  const auto statusAfterResults = [&](int status) {
    return results.flush() ? status : streamFailedStatus;
  };
  for (unsigned long number = 1;; ++number) {
    const SourcedLine line = source.next();
    switch (line.kind) {
      case LineKind::end:
        return statusAfterResults(normalStatus);
      case LineKind::failed: {
        const int status = statusAfterResults(streamFailedStatus);
        reportReadFailure(err, lineNumbered(number), line.error);
        return status;
      }
      case LineKind::tooLong: {
        // The screen takes no more characters than this either.
        const int status = statusAfterResults(refusedStatus);
        reportRefused(err, lineNumbered(number), tooLongRefusal(), line.text);
        return status;
      }
      case LineKind::line:
        break;
    }
    std::array<Single, 2> pair;
    const LineVerdict verdict = convertNumbers(line.text, pair);
    if (verdict != LineVerdict::accepted) {
      const int status = statusAfterResults(refusedStatus);
      reportRefused(err, lineNumbered(number), refusalOf(verdict, "not two numbers V2,V1"),
                    line.text);
      return status;
    }
    const ScriptedDecibels result = scriptedDecibels(kind, pair[0], pair[1]);
    if (result.status == failedStatus) {
      const int status = statusAfterResults(failedStatus);
      reportFault(err, lineNumbered(number), result.error);
      return status;
    }
    results.putLine(scriptNumber(result.decibels).view());
    if (results.failed()) return streamFailedStatus;
  }
}

void printUsage(std::FILE* err, std::string_view name) {
  write(err, "gainwise: ");
  write(err, name);
  write(err, " takes two values, V2 and V1, or none to read V2,V1 lines from stdin\n");
  write(err, "Usage: gainwise voltage|current|power [V2 V1]\n");
}

}  // namespace

const ConversionKind* conversionNamed(std::string_view name) {
  for (const ConversionKind& kind : conversionKinds) {
    if (kind.scriptName == name) return &kind;
  }
  return nullptr;
}

LineVerdict readValue(std::string_view reply, Single& value) {
  const std::array<InputTarget, 1> targets{&value};
  return assignFields(reply, targets);
}

LineVerdict readPair(std::string_view line, Single& second, Single& first) {
  std::array<Single, 2> pair;
  const LineVerdict verdict = convertNumbers(line, pair);
  if (verdict == LineVerdict::accepted) std::tie(second, first) = std::pair(pair[0], pair[1]);
  return verdict;
}

ScriptedDecibels scriptedDecibels(const ConversionKind& kind, Single second, Single first) {
  ScriptedDecibels result;
  try {
    result.decibels = conversionDecibels(kind, second, first);
  } catch (const RuntimeFault& fault) {
    result.status = failedStatus;
    result.error = fault.error;
  }
  return result;
}

NumberText scriptNumber(Single value) {
  NumberText text = formatNumber(value);
  if (text.length > 0 && text.chars[0] == ' ') {
    std::memmove(text.chars.data(), text.chars.data() + 1, text.length - 1u);
    --text.length;
  }
  return text;
}

std::optional<int> runScriptCommand(int argc, char** argv, std::FILE* in, std::FILE* out,
                                    std::FILE* err) {
  if (argc < 2) return std::nullopt;
  const ConversionKind* const kind = conversionNamed(argv[1]);
  if (kind == nullptr) return std::nullopt;
  if (argc == 2) return convertLines(*kind, in, out, err);
  if (argc == 4) return convertArguments(*kind, argv[2], argv[3], out, err);
  printUsage(err, argv[1]);
  return refusedStatus;
}

}  // namespace gainwise::app
