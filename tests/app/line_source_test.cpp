// The lines of a script's input: each as it comes, none kept longer than its bound, and a
// stream that fails reported as failed.
#include "app/line_source.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace gainwise {
namespace {

// Hands the text on in reads of at most `piece` bytes, as a pipe does; after the text, the end,
// or the failure given. Counts the bytes handed on, and the reads.
struct PiecedInput {
  std::string text;
  std::size_t piece = LineSource::blockSize;
  int failure = 0;
  std::size_t given = 0;
  int reads = 0;

  ByteReader reader() {
    return [this](std::span<char> room) {
      ++reads;
      const std::size_t count = std::min({piece, room.size(), text.size() - given});
      if (count == 0) return StreamRead{0, failure};
      std::copy_n(text.data() + given, count, room.data());
      given += count;
      return StreamRead{count, 0};
    };
  }
};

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
  // Whole, and a byte a read: where the reads end changes no line.
  for (const std::size_t piece : {LineSource::blockSize, std::size_t{1}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.input + " in pieces of " + std::to_string(piece));
      PiecedInput input{.text = c.input, .piece = piece};
      LineSource source(input.reader(), 3);
      EXPECT_EQ(linesOf(source), c.lines);
    }
  }
}

// Lines that end in the middle of a block, and one that runs across the end of a block.
TEST(LineSource, JoinsALineThatTwoReadsBring) {
  std::string text;
  std::vector<Seen> expected;
  for (int i = 0; text.size() < 3 * LineSource::blockSize; ++i) {
    const std::string line =
        std::to_string(i * 7919) + "," + std::string(static_cast<std::size_t>(i % 200), ' ') + "1";
    text += line + "\n";
    expected.push_back({LineKind::line, line});
  }
  expected.push_back({LineKind::end, ""});
  PiecedInput input{.text = text};
  LineSource source(input.reader(), 255);
  EXPECT_EQ(linesOf(source), expected);
}

// A line that has arrived is handed on without another read: the reader of a coprocess may be
// waiting for its answer before it sends more.
TEST(LineSource, ReadsOnlyWhenNoWholeLineIsLeft) {
  PiecedInput input{.text = "10,1\n2,1\n3"};
  LineSource source(input.reader(), 255);
  EXPECT_EQ(source.next().text, "10,1");
  EXPECT_EQ(input.reads, 1);
  EXPECT_EQ(source.next().text, "2,1");
  EXPECT_EQ(input.reads, 1);
  EXPECT_EQ(source.next().text, "3");
  EXPECT_EQ(input.reads, 2);
}

// A line far longer than the bound is refused as soon as it has passed it: what follows is
// neither read nor kept.
TEST(LineSource, StopsReadingALongLineAtItsBound) {
  PiecedInput input{.text = "1,2\n" + std::string(1'000'000, '7') + "\n3,4\n"};
  LineSource source(input.reader(), 255);
  ASSERT_EQ(source.next().kind, LineKind::line);
  const SourcedLine refused = source.next();
  EXPECT_EQ(refused.kind, LineKind::tooLong);
  EXPECT_EQ(refused.text, std::string(256, '7'));
  EXPECT_LE(input.given, LineSource::blockSize + 257);
  EXPECT_EQ(source.next().kind, LineKind::end);
}

// A failed read ends the lines with its reason and what came of the line before it.
TEST(LineSource, ReportsAReadThatFails) {
  PiecedInput input{.text = "2,1\n3,", .failure = EIO};
  LineSource source(input.reader(), 255);
  EXPECT_EQ(source.next().text, "2,1");
  const SourcedLine line = source.next();
  EXPECT_EQ(line.kind, LineKind::failed);
  EXPECT_EQ(line.text, "3,");
  EXPECT_EQ(line.error, EIO);
  EXPECT_EQ(source.next().kind, LineKind::end);
}

}  // namespace
}  // namespace gainwise
