// The lines of a script's input: each as it comes, none kept longer than its bound, and a
// stream that fails reported as failed.
#include "platform/line_source.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace gainwise {
namespace {

using Stream = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

Stream streamOf(std::string_view text) {
  Stream stream{std::tmpfile(), &std::fclose};
  std::fwrite(text.data(), 1, text.size(), stream.get());
  std::rewind(stream.get());
  return stream;
}

struct Seen {
  LineKind kind;
  std::string text;
  friend bool operator==(const Seen&, const Seen&) = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
  *out << static_cast<int>(seen.kind) << " '" << seen.text << "'";
}

// Every line up to the first that is not a whole one.
std::vector<Seen> linesOf(LineSource& source) {
  std::vector<Seen> seen;
  for (;;) {
    const SourcedLine line = source.next();
    seen.push_back({line.kind, std::string(line.text)});
    if (line.kind != LineKind::line) return seen;
  }
}

TEST(LineSource, GivesEachLineWithoutItsEndAndRefusesLongerOnes) {
  using enum LineKind;
  struct Case {
    std::string input;
    std::vector<Seen> lines;  // with at most 3 characters a line
  };
  const Case cases[] = {
      {"", {{end, ""}}},
      {"\n\n", {{line, ""}, {line, ""}, {end, ""}}},
      {"ab\nc", {{line, "ab"}, {line, "c"}, {end, ""}}},  // the last line without its LF
      {"abc\r\nd\r\n", {{line, "abc"}, {line, "d"}, {end, ""}}},
      {"a\rb\n\r", {{line, "a\rb"}, {line, ""}, {end, ""}}},  // only the CR before a LF goes
      {std::string("a\0b\n", 4), {{line, std::string("a\0b", 3)}, {end, ""}}},
      {"ab\nabcd\nx\n", {{line, "ab"}, {tooLong, "abcd"}}},
      {"abc\r\r\n", {{tooLong, "abc\r"}}},
      {"abcd", {{tooLong, "abcd"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const Stream stream = streamOf(c.input);
    LineSource source(stream.get(), 3);
    EXPECT_EQ(linesOf(source), c.lines);
  }
}

// A line far longer than the bound is refused as soon as it has passed it: what follows is
// neither read nor kept.
TEST(LineSource, StopsReadingALongLineAtItsBound) {
  const Stream stream = streamOf("1,2\n" + std::string(1'000'000, '7') + "\n3,4\n");
  LineSource source(stream.get(), 255);
  ASSERT_EQ(source.next().kind, LineKind::line);
  const SourcedLine refused = source.next();
  EXPECT_EQ(refused.kind, LineKind::tooLong);
  EXPECT_EQ(refused.text, std::string(256, '7'));
  EXPECT_EQ(std::ftell(stream.get()), 4 + 257);
}

// A stream that opens but cannot be read, such as a directory, fails with its reason.
TEST(LineSource, ReportsAStreamThatCannotBeRead) {
  const Stream directory{std::fopen(".", "r"), &std::fclose};
  ASSERT_NE(directory, nullptr);
  LineSource source(directory.get(), 255);
  const SourcedLine line = source.next();
  EXPECT_EQ(line.kind, LineKind::failed);
  EXPECT_EQ(line.error, EISDIR);
}

}  // namespace
}  // namespace gainwise
