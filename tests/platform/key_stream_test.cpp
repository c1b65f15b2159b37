// The key stream: keys split across reads, the Esc decided by the quiet after it, and a CR
// from a pipe whose LF comes later.
#include "platform/posix/key_stream.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc_keys.hpp"

namespace gainwise::posix {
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
};

Decoded decodeReads(const std::vector<Read>& reads, bool fromPipe) {
  KeyDecoderOptions options;
  options.lineFeedIsEnter = fromPipe;
  KeyStream stream(options);
  Decoded decoded;
  for (const Read& read : reads) {
    stream.add({reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size()});
    stream.decode(read.quietAfter);
    while (stream.keyReady()) decoded.keys.push_back(stream.takeKey());
  }
  decoded.begun = stream.keyBegun();
  return decoded;
}

struct StreamCase {
  const char* what;
  std::vector<Read> reads;
  bool fromPipe;
  std::vector<KeyPress> keys;
  bool begun;
};

TEST(KeyStream, decodesKeysAsTheirBytesArriveAndTheInputFallsQuiet) {
  const KeyPress up{0, scan::up};
  const KeyPress keyA{'a', scanCodeOfCharacter('a')};
  const KeyPress altA{0, scanCodeOfCharacter('a')};
  const std::vector<StreamCase> cases = {
      {"a sequence split across reads", {{"\x1b["}, {"A"}}, false, {up}, false},
      {"a sequence begun waits", {{"\x1b[1;"}}, false, {}, true},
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
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Decoded decoded = decodeReads(c.reads, c.fromPipe);
    EXPECT_EQ(decoded.keys, c.keys);
    EXPECT_EQ(decoded.begun, c.begun);
  }
}

}  // namespace
}  // namespace gainwise::posix
