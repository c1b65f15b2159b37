// The key decoder: what each terminal's bytes become, byte-by-byte arrival, and the Esc wait.
#include "platform/posix/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gainwise::posix {
namespace {

using namespace std::chrono_literals;

// The span only borrows the string's storage, so the text must outlive it; a temporary made from a
// literal in the same call lasts until decodeKey has returned. The length comes from size(), so a
// zero byte would not end it early.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// One key as a terminal sends it. Two tests walk the table of these rows, so a new row must both
// decode when whole and wait at each shorter length.
struct KeyCase {
  const char* what;
  std::string bytes;
  // The character code first, then the scan code. Keys without a character have 0 in front, as Up
  // is {0, 0x48}, and characters without a scan code have 0 behind.
  KeyPress key;
};

// Each sequence arrives whole and must be one key, using every byte.
const std::vector<KeyCase> terminalKeys = {
    {"letter", "a", {'a', 0x1E}},
    {"capital", "Q", {'Q', 0x10}},
    {"digit", "7", {'7', 0x08}},
    {"Enter is CR", "\r", {13, 0x1C}},
    {"LF at a terminal is Ctrl-J", "\n", {10, 0x24}},
    {"Backspace as DEL", "\x7f", {8, 0x0E}},
    {"Backspace as BS", "\b", {8, 0x0E}},
    {"Ctrl-C is code 3", "\x03", {3, 0x2E}},
    {"Ctrl-\\ is code 28", "\x1c", {28, 0x2B}},
    {"Tab", "\t", {9, 0x0F}},
    {"Up", "\x1b[A", {0, 0x48}},
    {"Down in SS3 form", "\x1bOB", {0, 0x50}},
    {"Right", "\x1b[C", {0, 0x4D}},
    {"Left in SS3 form", "\x1bOD", {0, 0x4B}},
    {"Ctrl-Left", "\x1b[1;5D", {0, 0x73}},
    {"Ctrl-Right", "\x1b[1;5C", {0, 0x74}},
    {"Ctrl-Right, old form", "\x1b[5C", {0, 0x74}},
    {"Ctrl-Left, rxvt", "\x1bOd", {0, 0x73}},
    {"Shift-Left, rxvt", "\x1b[d", {0, 0x4B}},
    {"Shift-Left is Left", "\x1b[1;2D", {0, 0x4B}},
    {"Alt-Left", "\x1b[1;3D", {0, 0x9B}},
    {"Home as CSI H", "\x1b[H", {0, 0x47}},
    {"Home as CSI 1 ~", "\x1b[1~", {0, 0x47}},
    {"Home, rxvt", "\x1b[7~", {0, 0x47}},
    {"Home in SS3 form", "\x1bOH", {0, 0x47}},
    {"End as CSI F", "\x1b[F", {0, 0x4F}},
    {"End as CSI 4 ~", "\x1b[4~", {0, 0x4F}},
    {"End in SS3 form", "\x1bOF", {0, 0x4F}},
    {"Ctrl-Home", "\x1b[1;5H", {0, 0x77}},
    {"Ctrl-Home, rxvt", "\x1b[7^", {0, 0x77}},
    {"Ctrl-End", "\x1b[1;5F", {0, 0x75}},
    {"Ctrl-End, rxvt", "\x1b[8^", {0, 0x75}},
    {"Ins", "\x1b[2~", {0, 0x52}},
    {"Del", "\x1b[3~", {0, 0x53}},
    {"PgUp", "\x1b[5~", {0, 0x49}},
    {"PgDn", "\x1b[6~", {0, 0x51}},
    {"Ctrl-PgDn", "\x1b[6;5~", {0, 0x76}},
    {"Ctrl-PgDn, rxvt", "\x1b[6^", {0, 0x76}},
    {"Shift-Del, rxvt", "\x1b[3$", {0, 0x53}},
    {"F1 in SS3 form", "\x1bOP", {0, 0x3B}},
    {"F1 as CSI 11 ~", "\x1b[11~", {0, 0x3B}},
    {"F1, Linux console", "\x1b[[A", {0, 0x3B}},
    {"F4", "\x1bOS", {0, 0x3E}},
    {"F5, Linux console", "\x1b[[E", {0, 0x3F}},
    {"F5", "\x1b[15~", {0, 0x3F}},
    {"F6", "\x1b[17~", {0, 0x40}},
    {"F10", "\x1b[21~", {0, 0x44}},
    {"Ctrl-F1", "\x1b[1;5P", {0, 0x5E}},
    {"Alt-a",
     "\x1b"
     "a",
     {0, 0x1E}},
    {"Alt-A",
     "\x1b"
     "A",
     {0, 0x1E}},
    {"Alt-1",
     "\x1b"
     "1",
     {0, 0x78}},
    {"keypad Enter", "\x1bOM", {13, 0x1C}},
    {"keypad 7", "\x1bOw", {'7', 0}},
    {"Shift-Tab", "\x1b[Z", {0, 0x0F}},
    {"UTF-8 e acute is code 130", "\xc3\xa9", {130, 0}},
    {"UTF-8 sun is code 15", "\xe2\x98\xbc", {15, 0}},
    {"UTF-8 box corner is code 201", "\xe2\x95\x94", {201, 0}},
};

// With no quiet time at all, the bytes alone must settle each key; a row that needed the timeout
// would fail here.
TEST(KeyDecoder, turnsEachTerminalSequenceIntoItsPcKey) {
  for (const KeyCase& row : terminalKeys) {
    const DecodedKey decoded = decodeKey(bytesOf(row.bytes), 0ms, {});
    // A decoder that stopped early would leave the tail of a sequence to be read as keys of its
    // own, so the length counts as much as the key.
    EXPECT_EQ(decoded.used, row.bytes.size()) << row.what;
    EXPECT_EQ(decoded.key, row.key)
        << row.what << " gave " << int(decoded.key.charCode) << ":" << int(decoded.key.scanCode);
  }
}

// Cuts each key at each point short of its end: Ctrl-Left has 6 bytes, so its first 1 to 5 are
// tried. A row beginning with two Esc bytes could not stand in the table, since that pair gives up
// a lone Esc at once.
TEST(KeyDecoder, waitsForTheRestOfAKeyArrivingByteByByte) {
  for (const KeyCase& row : terminalKeys) {
    if (row.bytes.size() < 2) continue;
    for (std::size_t part = 1; part < row.bytes.size(); ++part) {
      const std::string begun = row.bytes.substr(0, part);
      // Using 0 bytes is the decoder's answer for a key not yet decided: the caller keeps the
      // bytes and asks again with more.
      EXPECT_EQ(decodeKey(bytesOf(begun), 0ms, {}).used, 0u) << row.what << ", " << part;
    }
  }
}

struct WrongCase {
  const char* what;
  std::string bytes;
  std::size_t used;  // the whole of the broken or unknown key, nothing after it
};

// Many rows end in an extra 'a' that must be left for the next key: "\x1b[1;5Xa" has 7 bytes and 6
// are used. The CSI broken by \x03 uses 4 of 5, so the Ctrl-C after it still arrives as a key.
TEST(KeyDecoder, consumesUnknownAndMalformedKeysWholeAsAKeyThatBeeps) {
  const std::vector<WrongCase> wrong = {
      {"unknown CSI final", "\x1b[1;5Xa", 6},
      {"unknown tilde number", "\x1b[99~a", 5},
      {"private reply", "\x1b[?1;2ca", 7},
      {"CSI broken by a control byte", "\x1b[12\x03", 4},
      {"CSI cut short, input quiet", "\x1b[1;5", 5},
      {"overlong garbage", "\x1b[" + std::string(40, '1') + "~a", 43},
      {"overlong private reply", "\x1b[?1;1;1;1;1;1;1;1;1;1;1;1;1;1;5ca", 33},
      {"UTF-8 without a code page 437 glyph",
       "\xe2\x82\xac"
       "a",
       3},
      {"stray continuation bytes",
       "\x80\x81\x82"
       "a",
       3},
      {"UTF-8 lead broken off",
       "\xe2\x82"
       "a",
       2},
      {"overlong UTF-8", "\xe0\x80\xaf", 3},
      {"UTF-8 cut short, input quiet", "\xe2\x82", 2},
      {"Alt with a UTF-8 character", "\x1b\xe2\x82\xac", 4},
      // rxvt's Meta forms: Esc before the key's own sequence, one key, not Esc and a key.
      {"rxvt Alt-Up", "\x1b\x1b[Aa", 4},
      {"rxvt Alt-F1", "\x1b\x1b[11~a", 6},
  };
  for (const WrongCase& row : wrong) {
    // A second of quiet is well past escapeTimeout, so the rows cut short are decided too instead
    // of waiting for more.
    const DecodedKey decoded = decodeKey(bytesOf(row.bytes), 1s, {});
    EXPECT_EQ(decoded.used, row.used) << row.what;
    EXPECT_EQ(decoded.key, (KeyPress{0, unknownKeyScan})) << row.what;
  }
}

// The limit itself counts as quiet enough: one millisecond less still waits. A control byte or
// second Esc after the first settles it without any wait, and stays behind as the next key.
TEST(KeyDecoder, tellsALoneEscFromASequenceByTheQuietAfterIt) {
  struct Row {
    std::string bytes;
    Duration quiet;
    std::size_t used;
    KeyPress key;
  };
  const std::vector<Row> rows = {
      {"\x1b", 0ms, 0, {}},
      {"\x1b", escapeTimeout - 1ms, 0, {}},
      {"\x1b", escapeTimeout, 1, {27, 0x01}},
      {"\x1b", inputEnded, 1, {27, 0x01}},
      {"\x1b[", 10ms, 0, {}},
      {"\x1b[", escapeTimeout, 2, {0, 0x1A}},  // Alt-[
      {"\x1bO", escapeTimeout, 2, {0, 0x18}},  // Alt-O
      {"\x1b\x03", 0ms, 1, {27, 0x01}},        // Esc, then Ctrl-C on its own
      {"\x1b\x1b", 0ms, 1, {27, 0x01}},        // Esc twice
  };
  // Bounds how long a lone Esc is held back before it counts as a key; a longer timeout stops the
  // build.
  static_assert(escapeTimeout <= 50ms);
  for (const Row& row : rows) {
    const DecodedKey decoded = decodeKey(bytesOf(row.bytes), row.quiet, {});
    EXPECT_EQ(decoded.used, row.used) << row.quiet.count();
    // With nothing used there is no key yet, so the key field is not compared.
    if (row.used != 0) {
      EXPECT_EQ(decoded.key, row.key);
    }
  }
}

// The same "\n" that is Ctrl-J under the default options is Enter here. A lone CR waits even so,
// because taking it at once would turn a CR LF split between reads into two Enters.
TEST(KeyDecoder, endsALineAtLfAndCrLfOnlyForKeysFromAPipe) {
  const KeyDecoderOptions pipe{KeyEncoding::utf8, true};
  struct Row {
    std::string bytes;
    Duration quiet;
    std::size_t used;
  };
  // In "\r1" the 1 proves that no LF follows, so the CR is taken alone and the 1 is left.
  const std::vector<Row> rows = {
      {"\n", 0ms, 1},        {"\r\n", 0ms, 2}, {"\r1", 0ms, 1}, {"\r", 0ms, 0},  // an LF may follow
      {"\r", inputEnded, 1},
  };
  for (const Row& row : rows) {
    const DecodedKey decoded = decodeKey(bytesOf(row.bytes), row.quiet, pipe);
    EXPECT_EQ(decoded.used, row.used) << row.bytes.size();
    if (row.used != 0) {
      EXPECT_EQ(decoded.key, (KeyPress{13, 0x1C}));
    }
  }
}

// Byte 0x82 is code 130 and 0xC9 is 201, the same keys the table reaches through two and three
// bytes of UTF-8. Read as UTF-8, the first would be a stray continuation byte and the second an
// unfinished lead.
TEST(KeyDecoder, takesBytesAsTheirCodesWhereTheTerminalSpeaksCodePage437) {
  const KeyDecoderOptions cp437{KeyEncoding::cp437, false};
  EXPECT_EQ(decodeKey(bytesOf("\x82"), 0ms, cp437).key, (KeyPress{130, 0}));
  EXPECT_EQ(decodeKey(bytesOf("\xc9"), 0ms, cp437).key, (KeyPress{201, 0}));
}

}  // namespace
}  // namespace gainwise::posix
