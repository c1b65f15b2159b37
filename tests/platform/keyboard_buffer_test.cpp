// The keyboard buffer every machine holds its keys in: the keys in their order up to its
// capacity, the break's latch, and the break first.
#include "platform/keyboard_buffer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gainwise {
namespace {

// What is typed: each character a key, '!' a press of the break key. What is taken: each key's
// character, '!' the break, '.' nothing waiting.
struct BufferCase {
  const char* what;
  bool watched;
  std::string typed;
  std::string taken;
};

TEST(KeyboardBuffer, HoldsKeysUpToItsCapacityAndHandsOutTheBreakFirst) {
  const std::vector<BufferCase> cases = {
      {"keys in their order", true, "abc", "abc."},
      {"a break wins over the keys waiting, which stay", true, "ab!c", "!abc."},
      {"presses before the break is taken are one", true, "!a!", "!a."},
      {"a press nobody watches is ignored", false, "a!b", "ab."},
      {"keys typed into a full buffer are lost", true, "abcdefghijklmnopqrst", "abcdefghijklmno."},
  };
  for (const BufferCase& c : cases) {
    SCOPED_TRACE(c.what);
    KeyboardBuffer buffer;
    buffer.watchBreak(c.watched);
    std::string accepted;
    for (const char typed : c.typed) {
      if (typed == '!') {
        EXPECT_EQ(buffer.latchBreak(), c.watched);
      } else if (buffer.push({static_cast<std::uint8_t>(typed), 0})) {
        accepted += typed;
      }
    }
    std::string taken;
    for (std::size_t i = 0; i < c.taken.size(); ++i) {
      const std::optional<KeyOrBreak> next = buffer.take();
      taken += !next ? '.' : next->isBreak() ? '!' : static_cast<char>(next->key->charCode);
    }
    EXPECT_EQ(taken, c.taken);
    std::string keysTaken = taken;
    std::erase_if(keysTaken, [](char took) { return took == '!' || took == '.'; });
    EXPECT_EQ(accepted, keysTaken) << "push says which keys it kept";
    EXPECT_FALSE(buffer.breakLatched());
    EXPECT_FALSE(buffer.hasKey());
  }
}

}  // namespace
}  // namespace gainwise
