// The key stream: keys split across reads, the Esc decided by the quiet after it, a CR from a
// pipe whose LF comes later, reports dropped however they are split, and the keyboard buffer
// with its break key.
#include "platform/terminal/key_stream.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/pc_keys.hpp"

namespace gainwise::terminal {
namespace {

using namespace std::chrono_literals;

// One read of the input and how long it stays quiet after it.
struct Read {
  std::string bytes;
  Duration quietAfter = 0ms;
};

struct Decoded {
  std::vector<KeyPress> keys;
  bool begun = false;  // bytes left waiting for the rest of their key
  bool breakArrived = false;
};

// The reads, each decoded and handed to the keyboard buffer as it comes; the keys are taken
// from the buffer only at the end, as a busy program takes them, when takeAtOnce is false.
Decoded decodeReads(const std::vector<Read>& reads, bool fromPipe,
                    KeySource source = KeySource::script, bool takeAtOnce = true) {
  KeyDecoderOptions options;
  options.lineFeedIsEnter = fromPipe;
  KeyStream stream(options, source);
  KeyboardBuffer buffer;
  Decoded decoded;
  const auto takeKeys = [&] {
    for (;;) {
      stream.passKeys(buffer);
      const std::optional<KeyOrBreak> taken = buffer.take();
      if (!taken) return;
      decoded.keys.push_back(*taken->key);
    }
  };
  for (const Read& read : reads) {
    stream.add({reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size()});
    stream.decode(read.quietAfter);
    stream.passKeys(buffer);
    if (takeAtOnce) takeKeys();
  }
  takeKeys();
  decoded.begun = stream.keyBegun();
  decoded.breakArrived = stream.takeBreakArrived();
  return decoded;
}

struct StreamCase {
  const char* what;
  std::vector<Read> reads;
  bool fromPipe;
  std::vector<KeyPress> keys;
  bool begun;
};

TEST(KeyStream, DecodesKeysAsTheirBytesArriveAndTheInputFallsQuiet) {
  const KeyPress up{0, scan::up};
  const KeyPress keyA{'a', scanCodeOfCharacter('a')};
  const KeyPress altA{0, scanCodeOfCharacter('a')};
  const KeyPress key4{'4', scanCodeOfCharacter('4')};
  constexpr Duration pause = 60ms;  // longer than the Esc wait, as a slow link may pause
  static_assert(pause > escapeTimeout && pause < reportPause);
  const std::vector<StreamCase> cases = {
      {"a sequence split across reads", {{"\x1b["}, {"A"}}, false, {up}, false},
      {"a sequence begun waits", {{"\x1b[1;"}}, false, {}, true},
      {"rxvt's Alt-Up split after its two Escs",
       {{"\x1b\x1b"}, {"[A"}},
       false,
       {unknownKey},
       false},
      {"two Escs, then quiet", {{"\x1b\x1b", escapeTimeout}}, false, {escapeKey, escapeKey}, false},
      {"stray continuation bytes split across reads",
       {{"\x80\x81"},
        {"\x82"
         "a"}},
       false,
       {unknownKey, keyA},
       false},
      {"Esc, then quiet", {{"\x1b", escapeTimeout}}, false, {escapeKey}, false},
      {"Esc, then a letter soon after", {{"\x1b"}, {"a"}}, false, {altA}, false},
      {"a CR at a terminal is Enter at once", {{"\r"}}, false, {enterKey}, false},
      {"CR LF in one read", {{"\r\na", inputEnded}}, true, {enterKey, keyA}, false},
      {"a CR from a pipe waits for a possible LF", {{"\r"}}, true, {}, true},
      {"a CR taken alone and its late LF are one Enter",
       {{"\r", escapeTimeout}, {"\na", inputEnded}},
       true,
       {enterKey, keyA},
       false},
      {"a late LF after a CR followed by more is an Enter of its own",
       {{"\ra", escapeTimeout}, {"\n", inputEnded}},
       true,
       {enterKey, keyA, enterKey},
       false},
      {"the end of the input completes every key",
       {{"\x1b[1", inputEnded}},
       false,
       {unknownKey},
       false},
      {"a colour report split across reads",
       {{"\x1b]11;rgb:00"}, {"00/0000/0000\x1b"}, {"\\a", inputEnded}},
       false,
       {keyA},
       false},
      {"a status string split after its Esc", {{"\x1bP1$r0 q\x1b"}, {"\\"}}, false, {}, false},
      {"a long control sequence and its late tail",
       {{"\x1b[" + std::string(40, '1')}, {"111;2~a"}},
       false,
       {keyA},
       false},
      {"a long string and its late tail",
       {{"\x1b]" + std::string(40, 'x')}, {std::string(400, 'y')}, {"\aa"}},
       false,
       {keyA},
       false},
      {"a long string broken off by an Esc split from the key it begins",
       {{"\x1b]" + std::string(40, 'x') + "\x1b"}, {"[A"}},
       false,
       {up},
       false},
      {"a report's tail is still awaited", {{"\x1b]" + std::string(40, 'x')}}, false, {}, true},
      {"a long quiet ends a report cut short: what follows is keys",
       {{"\x1b]" + std::string(40, 'x'), reportPause}, {"a"}},
       false,
       {keyA},
       false},
      {"a cursor position paused inside it",
       {{"\x1b[12;", pause}, {"40R"}, {"a"}},
       false,
       {keyA},
       false},
      {"a colour answer paused inside it",
       {{"\x1b]11;rgb:00", pause}, {"00/0000/0000\x1b\\a"}},
       false,
       {keyA},
       false},
      {"an SGR mouse report paused inside it",
       {{"\x1b[<0;10", pause}, {";5Ma"}},
       false,
       {keyA},
       false},
      {"a paused report awaits its rest", {{"\x1b[12;", pause}}, false, {}, true},
      {"printable characters around a key's sequence and a report",
       {{"a4\x1b[A4a\x1b[12;40R4", inputEnded}},
       false,
       {keyA, key4, up, key4, keyA, key4},
       false},
      {"a report paused longer than a report pauses ends: what follows is keys",
       {{"\x1b[12;", reportPause}, {"4a"}},
       false,
       {key4, keyA},
       false},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Decoded decoded = decodeReads(c.reads, c.fromPipe);
    EXPECT_EQ(decoded.keys, c.keys);
    EXPECT_EQ(decoded.begun, c.begun);
  }
}

// The stream takes runs of printable characters without the decoder: each must still be the
// key the decoder gives it alone, in either encoding, from a pipe or a terminal.
// A run of typed characters dropped at once: the decoded keys up to the first of another kind,
// then the bytes read next while nothing waits before them. What is left comes out as it
// would have, one key at a time.
TEST(KeyStream, SkipsTypedCharactersUpToTheFirstKeyOfAnotherKind) {
  struct Case {
    const char* what;
    std::string decodedFirst;  // decoded before the skip
    std::string readNext;      // read afterwards, skipped while plain
    std::size_t skipped;
  };
  const std::vector<Case> cases = {
      {"all plain", "abc", "def", 6},
      {"an Enter among the decoded keys", "ab\r1", "xyz", 2},
      {"an Enter among the bytes read", "ab", "cd\r1", 4},
      {"a key begun waits: the bytes after it are not skipped", "a\x1b", "bc", 1},
      {"nothing plain", "\x1b[A", "1", 0},
  };
  const auto bytesOf = [](const std::string& text) {
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                         text.size());
  };
  KeyDecoderOptions options;
  options.lineFeedIsEnter = true;
  for (const Case& c : cases) {
    KeyStream oneByOne(options);
    std::vector<KeyPress> all;
    oneByOne.add(bytesOf(c.decodedFirst));
    oneByOne.decode(0ms);
    oneByOne.add(bytesOf(c.readNext));
    oneByOne.decode(inputEnded);
    while (oneByOne.keyReady()) all.push_back(oneByOne.takeKey());

    KeyStream stream(options);
    stream.add(bytesOf(c.decodedFirst));
    stream.decode(0ms);
    std::size_t skipped = stream.skipCharacterKeys();
    const std::span<const std::uint8_t> next = bytesOf(c.readNext);
    const std::size_t plain = stream.skipCharacterBytes(next);
    skipped += plain;
    stream.add(next.subspan(plain));
    stream.decode(inputEnded);
    skipped += stream.skipCharacterKeys();
    std::vector<KeyPress> left;
    while (stream.keyReady()) left.push_back(stream.takeKey());
    EXPECT_EQ(skipped, c.skipped) << c.what;
    ASSERT_LE(skipped, all.size()) << c.what;
    EXPECT_EQ(left,
              std::vector<KeyPress>(all.begin() + static_cast<std::ptrdiff_t>(skipped), all.end()))
        << c.what;
  }
}

TEST(KeyStream, TakesEveryPrintableCharacterAsTheDecoderDoes) {
  std::string printable;
  for (int byte = 0x20; byte < 0x7F; ++byte) printable += static_cast<char>(byte);
  for (const KeyEncoding encoding : {KeyEncoding::utf8, KeyEncoding::cp437}) {
    for (const bool fromPipe : {false, true}) {
      KeyDecoderOptions options;
      options.encoding = encoding;
      options.lineFeedIsEnter = fromPipe;
      std::vector<KeyPress> expected;
      for (const char byte : printable) {
        const auto code = static_cast<std::uint8_t>(byte);
        expected.push_back(decodeKey({&code, 1}, inputEnded, options).key);
      }
      KeyStream stream(options);
      stream.add({reinterpret_cast<const std::uint8_t*>(printable.data()), printable.size()});
      stream.decode(inputEnded);
      std::vector<KeyPress> keys;
      while (stream.keyReady()) keys.push_back(stream.takeKey());
      EXPECT_EQ(keys, expected) << (fromPipe ? "from a pipe" : "typed");
    }
  }
}

TEST(KeyStream, HoldsTypedKeysAsTheKeyboardBufferDoesAndSeesTheBreakAtOnce) {
  const KeyPress keyA{'a', scanCodeOfCharacter('a')};
  const KeyPress ctrlC{3, scanCodeOfCharacter('c')};
  const std::string paste(10'000, 'a');
  const std::vector<KeyPress> bufferFull(KeyboardBuffer::capacity, keyA);

  // Typed at a terminal: a paste fills the buffer and the rest is dropped; a Ctrl-C behind it
  // is the break at once, and no key.
  const Decoded typed = decodeReads({{paste}, {"\x03"}}, false, KeySource::keyboard, false);
  EXPECT_EQ(typed.keys, bufferFull);
  EXPECT_TRUE(typed.breakArrived);
  // Keys taken as they come are never dropped.
  const Decoded takenAtOnce = decodeReads({{"a"}, {"a"}, {"a"}}, false, KeySource::keyboard);
  EXPECT_EQ(takenAtOnce.keys, std::vector<KeyPress>(3, keyA));
  EXPECT_FALSE(takenAtOnce.breakArrived);

  // From a script: every key in its order, Ctrl-C in its turn.
  const Decoded script = decodeReads({{paste}, {"\x03"}}, true, KeySource::script, false);
  ASSERT_EQ(script.keys.size(), paste.size() + 1);
  EXPECT_EQ(script.keys.back(), ctrlC);
  EXPECT_FALSE(script.breakArrived);
}

// A paste the terminal marks reaches the program whole, however busy it is, a key each time
// it takes one; typing around it keeps the buffer's limit.
TEST(KeyStream, HandsAMarkedPasteOverWholeAKeyAtATime) {
  const auto keysOf = [](std::string_view text) {
    std::vector<KeyPress> keys;
    for (const char c : text) keys.push_back(plainKeyPress(static_cast<std::uint8_t>(c)));
    return keys;
  };
  const std::string start = "\x1b[200~";
  const std::string end = "\x1b[201~";
  const std::string x20(20, 'x');
  const std::string y20(20, 'y');
  struct Row {
    const char* what;
    std::vector<Read> reads;
    std::vector<KeyPress> keys;
  };
  std::vector<KeyPress> lineEnds = keysOf("1\r2\r3\r4");
  const std::vector<Row> rows = {
      {"300 keys, every one",
       {{start + std::string(300, 'a') + end}},
       keysOf(std::string(300, 'a'))},
      {"CR, LF and CR LF are one Enter each", {{start + "1\r\n2\n3\r4" + end}}, lineEnds},
      {"CR and LF split across reads", {{start + "1\r"}, {"\n2" + end}}, keysOf("1\r2")},
      {"the marks split across reads", {{"\x1b[20"}, {"0~ab\x1b[2"}, {"01~"}}, keysOf("ab")},
      {"typed before and after: 15 each, in their order",
       {{x20}, {start + "aaaaa" + end}, {y20}},
       keysOf(x20.substr(0, 15) + "aaaaa" + y20.substr(0, 15))},
      {"an LF typed is no Enter", {{"\n"}}, keysOf("\n")},
      {"unmarked, a paste is typing", {{std::string(30, 'a')}}, keysOf(std::string(15, 'a'))},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(decodeReads(row.reads, false, KeySource::keyboard, false).keys, row.keys) << row.what;
  }
  // The break drops what is left of a paste.
  KeyStream stream({}, KeySource::keyboard);
  const std::string paste = start + "abc" + end;
  stream.add({reinterpret_cast<const std::uint8_t*>(paste.data()), paste.size()});
  stream.decode(0ms);
  KeyboardBuffer buffer;
  stream.passKeys(buffer);
  stream.dropPaste();
  ASSERT_TRUE(buffer.take().has_value());
  stream.passKeys(buffer);
  EXPECT_FALSE(buffer.hasKey());
}

TEST(KeyStream, SeesTheBreakInsideAReportAndBehindAnEscape) {
  for (const std::string& bytes : {std::string("\x1b]11;rgb:00\x03"), std::string("\x1b\x03"),
                                   "\x1b[" + std::string(40, '1') + "\x03"}) {
    const Decoded decoded = decodeReads({{bytes}}, false, KeySource::keyboard);
    EXPECT_TRUE(decoded.breakArrived) << bytes.substr(1, 4);
  }
}

}  // namespace
}  // namespace gainwise::terminal
