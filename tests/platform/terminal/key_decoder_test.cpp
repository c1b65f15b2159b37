// The key decoder: what each terminal's bytes become, byte-by-byte arrival, the Esc wait, and
// the reports a terminal sends of itself, which are no keys.
#include "platform/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include "platform/pc_keys.hpp"

#include <string>
#include <tuple>
#include <vector>

namespace gainwise::terminal {
namespace {

using namespace std::chrono_literals;

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A character code with the scan code of the typing key on which this character stands.
KeyPress onKey(std::uint8_t code, char key) {
  return {code, scanCodeOfCharacter(static_cast<std::uint8_t>(key))};
}

// Bytes that have waited `quiet` since the last arrived: how many make a key (none while more
// may come), and which key.
struct QuietCase {
  std::string bytes;
  Duration quiet;
  std::size_t used;
  KeyPress key;
};

void expectDecodedAfterQuiet(const std::vector<QuietCase>& rows, const KeyDecoderOptions& options) {
  for (const QuietCase& row : rows) {
    const DecodedKey decoded = decodeKey(bytesOf(row.bytes), row.quiet, options);
    EXPECT_EQ(decoded.used, row.used) << row.bytes.substr(1) << " after " << row.quiet.count();
    if (row.used != 0) {
      EXPECT_EQ(decoded.key, row.key) << row.bytes.substr(1) << " after " << row.quiet.count();
    }
  }
}

struct KeyCase {
  const char* what;
  std::string bytes;
  KeyPress key;
};

// Each sequence arrives whole and must be one key, using every byte.
const std::vector<KeyCase> terminalKeys = {
    {"letter", "a", onKey('a', 'a')},
    {"capital", "Q", onKey('Q', 'q')},
    {"digit", "7", onKey('7', '7')},
    {"Enter is CR", "\r", enterKey},
    {"LF at a terminal is Ctrl-J", "\n", onKey(10, 'j')},
    {"Backspace as DEL", "\x7f", backspaceKey},
    {"Backspace as BS", "\b", backspaceKey},
    {"Ctrl-C is code 3", "\x03", onKey(3, 'c')},
    {"Ctrl-\\ is code 28", "\x1c", onKey(28, '\\')},
    {"Ctrl-] is code 29", "\x1d", onKey(29, ']')},
    {"Ctrl-^ is code 30", "\x1e", onKey(30, '6')},
    {"Ctrl-_ is code 31", "\x1f", onKey(31, '-')},
    {"Ctrl-@ is an extended key", std::string(1, '\0'), onKey(0, '2')},
    {"Tab", "\t", {'\t', scan::tab}},
    {"Up", "\x1b[A", {0, scan::up}},
    {"Down in SS3 form", "\x1bOB", {0, scan::down}},
    {"Right", "\x1b[C", {0, scan::right}},
    {"Left in SS3 form", "\x1bOD", {0, scan::left}},
    {"Ctrl-Left", "\x1b[1;5D", {0, scan::ctrlLeft}},
    {"Ctrl-Right", "\x1b[1;5C", {0, scan::ctrlRight}},
    {"Ctrl-Right, old form", "\x1b[5C", {0, scan::ctrlRight}},
    {"Ctrl-Left, rxvt", "\x1bOd", {0, scan::ctrlLeft}},
    {"Shift-Left, rxvt", "\x1b[d", {0, scan::left}},
    {"Shift-Left is Left", "\x1b[1;2D", {0, scan::left}},
    {"Alt-Left", "\x1b[1;3D", {0, scan::altLeft}},
    {"Home as CSI H", "\x1b[H", {0, scan::home}},
    {"Home as CSI 1 ~", "\x1b[1~", {0, scan::home}},
    {"Home, rxvt", "\x1b[7~", {0, scan::home}},
    {"Home in SS3 form", "\x1bOH", {0, scan::home}},
    {"End as CSI F", "\x1b[F", {0, scan::end}},
    {"End as CSI 4 ~", "\x1b[4~", {0, scan::end}},
    {"End in SS3 form", "\x1bOF", {0, scan::end}},
    {"Ctrl-Home", "\x1b[1;5H", {0, scan::ctrlHome}},
    {"Ctrl-Home, rxvt", "\x1b[7^", {0, scan::ctrlHome}},
    {"Ctrl-End", "\x1b[1;5F", {0, scan::ctrlEnd}},
    {"Ctrl-End, rxvt", "\x1b[8^", {0, scan::ctrlEnd}},
    {"Ins", "\x1b[2~", {0, scan::insert}},
    {"Del", "\x1b[3~", {0, scan::del}},
    {"PgUp", "\x1b[5~", {0, scan::pageUp}},
    {"PgDn", "\x1b[6~", {0, scan::pageDown}},
    {"Ctrl-PgDn", "\x1b[6;5~", {0, scan::ctrlPageDown}},
    {"Ctrl-PgDn, rxvt", "\x1b[6^", {0, scan::ctrlPageDown}},
    {"Shift-Del, rxvt", "\x1b[3$", {0, scan::del}},
    {"F1 in SS3 form", "\x1bOP", {0, scan::f1}},
    {"F1 as CSI 11 ~", "\x1b[11~", {0, scan::f1}},
    {"F1, Linux console", "\x1b[[A", {0, scan::f1}},
    {"F4", "\x1bOS", {0, scan::f1 + 3}},
    {"F5, Linux console", "\x1b[[E", {0, scan::f1 + 4}},
    {"F5", "\x1b[15~", {0, scan::f1 + 4}},
    {"F6", "\x1b[17~", {0, scan::f1 + 5}},
    {"F10", "\x1b[21~", {0, scan::f10}},
    {"F11", "\x1b[23~", {0, scan::f11}},
    {"Shift-F12", "\x1b[24;2~", {0, scan::shiftF12}},
    {"Ctrl-F10", "\x1b[21;5~", {0, scan::ctrlF1 + 9}},
    {"Ctrl-F1", "\x1b[1;5P", {0, scan::ctrlF1}},
    {"Alt-a",
     "\x1b"
     "a",
     onKey(0, 'a')},
    {"Alt-A",
     "\x1b"
     "A",
     onKey(0, 'a')},
    {"Alt-1",
     "\x1b"
     "1",
     {0, scan::altOne}},
    {"Alt-0",
     "\x1b"
     "0",
     {0, scan::altOne + 9}},
    {"Alt-=", "\x1b=", {0, scan::altOne + 11}},
    {"Alt-Tab", "\x1b\t", {0, scan::altTab}},
    {"keypad Enter", "\x1bOM", enterKey},
    {"keypad 7", "\x1bOw", {'7', scan::none}},
    {"Shift-Tab", "\x1b[Z", backTabKey},
    {"UTF-8 e acute is code 130", "\xc3\xa9", {130, scan::none}},
    {"UTF-8 sun is code 15", "\xe2\x98\xbc", {15, scan::none}},
    {"UTF-8 box corner is code 201", "\xe2\x95\x94", {201, scan::none}},
};

// The editing keys of the terminals gainwise meets, as their terminfo entries list them in
// keypad transmit mode (the program's mode), and as they send them outside it where that
// differs. One group per terminal.
const KeyPress ins{0, scan::insert}, del{0, scan::del}, home{0, scan::home}, end{0, scan::end};
const KeyPress left{0, scan::left}, right{0, scan::right}, up{0, scan::up}, down{0, scan::down};
const KeyPress ctrlLeft{0, scan::ctrlLeft}, ctrlRight{0, scan::ctrlRight};
const KeyPress ctrlHome{0, scan::ctrlHome}, ctrlEnd{0, scan::ctrlEnd};
const KeyPress ctrlPageDown{0, scan::ctrlPageDown}, pageUp{0, scan::pageUp};
const KeyPress f1{0, scan::f1}, f5{0, scan::f1 + 4};

using KeyRows = std::vector<std::pair<std::string, KeyPress>>;

struct TerminalGroup {
  const char* terminal;
  KeyRows keys;
};

KeyRows joined(KeyRows first, const KeyRows& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// xterm in keypad transmit mode; VTE, Konsole, kitty, foot and alacritty list the same.
const KeyRows xtermKeypadKeys = {
    {"\x1b[2~", ins},
    {"\x1b[3~", del},
    {"\x1bOH", home},
    {"\x1bOF", end},
    {"\x1bOD", left},
    {"\x1bOC", right},
    {"\x1bOA", up},
    {"\x1bOB", down},
    {"\x1b[1;5D", ctrlLeft},
    {"\x1b[1;5C", ctrlRight},
    {"\x1b[1;5H", ctrlHome},
    {"\x1b[1;5F", ctrlEnd},
    {"\x1b[6;5~", ctrlPageDown},
    {"\x1b[5~", pageUp},
    {"\x1bOP", f1},
    {"\x1b[15~", f5},
    {"\x7f", backspaceKey},
    {"\x1bOM", enterKey},
};
// Ins, Del, Home and End as the VT220's editing keypad sent them: tmux, GNU screen, st and the
// Linux console.
const KeyRows vt220EditingKeys = {
    {"\x1b[2~", ins}, {"\x1b[3~", del}, {"\x1b[1~", home}, {"\x1b[4~", end}};

const std::vector<TerminalGroup> terminalGroups = {
    {"xterm", xtermKeypadKeys},
    {"xterm outside keypad mode",
     {{"\x1b[D", left}, {"\x1b[C", right}, {"\x1b[A", up}, {"\x1b[H", home}, {"\x1b[F", end}}},
    {"VTE", xtermKeypadKeys},
    {"Konsole", xtermKeypadKeys},
    {"kitty", xtermKeypadKeys},
    {"foot", xtermKeypadKeys},
    {"alacritty", xtermKeypadKeys},
    {"tmux",
     joined(vt220EditingKeys,
            {{"\x1bOD", left}, {"\x1b[1;5D", ctrlLeft}, {"\x1b[1;5F", ctrlEnd}, {"\x1bOP", f1}})},
    {"GNU screen", joined(vt220EditingKeys,
                          {{"\x1bOD", left}, {"\x1bOC", right}, {"\x1bOP", f1}, {"\x1b[15~", f5}})},
    {"rxvt and urxvt",
     {{"\x1b[2~", ins},
      {"\x1b[3~", del},
      {"\x1b[7~", home},
      {"\x1b[8~", end},
      {"\x1b[D", left},
      {"\x1b[C", right},
      {"\x1bOd", ctrlLeft},
      {"\x1bOc", ctrlRight},
      {"\x1b[7^", ctrlHome},
      {"\x1b[8^", ctrlEnd},
      {"\x1b[6^", ctrlPageDown},
      {"\x1b[8$", end},
      {"\x1b[11~", f1},
      {"\x1b[15~", f5},
      {"\x1bOM", enterKey}}},
    {"st", joined(vt220EditingKeys, {{"\x1bOD", left},
                                     {"\x1b[1;5D", ctrlLeft},
                                     {"\x1b[1;5F", ctrlEnd},
                                     {"\x1b[6;5~", ctrlPageDown}})},
    {"st outside keypad mode",
     {{"\x1b[4h", ins},
      {"\x1b[P", del},
      {"\x1b[J", ctrlEnd},
      {"\x1b[H", home},
      {"\x1b[4~", end},
      {"\x1b[4l", ins},
      {"\x1b[2K", del},
      {"\x1b[K", end}}},
    {"Linux console", joined(vt220EditingKeys, {{"\x1b[D", left},
                                                {"\x1bOD", left},
                                                {"\x1b[[A", f1},
                                                {"\x1b[[E", f5},
                                                {"\x1b[5~", pageUp},
                                                {"\x7f", backspaceKey}})},
};

TEST(KeyDecoder, TurnsTheKeysOfEveryCommonTerminalIntoTheirPcKeys) {
  for (const TerminalGroup& group : terminalGroups) {
    for (const auto& [bytes, key] : group.keys) {
      const DecodedKey decoded = decodeKey(bytesOf(bytes + "a"), 0ms, {});
      EXPECT_EQ(decoded.used, bytes.size()) << group.terminal << ": " << bytes.substr(1);
      EXPECT_EQ(decoded.key, key) << group.terminal << ": " << bytes.substr(1) << " gave "
                                  << int(decoded.key.charCode) << ":" << int(decoded.key.scanCode);
      EXPECT_FALSE(decoded.report) << group.terminal << ": " << bytes.substr(1);
    }
  }
}

TEST(KeyDecoder, TurnsEachTerminalSequenceIntoItsPcKey) {
  for (const KeyCase& row : terminalKeys) {
    const DecodedKey decoded = decodeKey(bytesOf(row.bytes), 0ms, {});
    EXPECT_EQ(decoded.used, row.bytes.size()) << row.what;
    EXPECT_EQ(decoded.key, row.key)
        << row.what << " gave " << int(decoded.key.charCode) << ":" << int(decoded.key.scanCode);
  }
}

TEST(KeyDecoder, WaitsForTheRestOfAKeyArrivingByteByByte) {
  for (const KeyCase& row : terminalKeys) {
    if (row.bytes.size() < 2) continue;
    for (std::size_t part = 1; part < row.bytes.size(); ++part) {
      const std::string begun = row.bytes.substr(0, part);
      EXPECT_EQ(decodeKey(bytesOf(begun), 0ms, {}).used, 0u) << row.what << ", " << part;
    }
  }
}

struct WrongCase {
  const char* what;
  std::string bytes;
  std::size_t used;  // the whole of the broken or unknown key, nothing after it
};

TEST(KeyDecoder, ConsumesUnknownAndMalformedKeysWholeAsAKeyThatBeeps) {
  const std::vector<WrongCase> wrong = {
      {"unknown CSI final", "\x1b[1;5Xa", 6},
      {"unknown tilde number", "\x1b[99~a", 5},
      {"CSI broken by a control byte", "\x1b[12\x03", 4},
      {"CSI cut short by the end of the input", "\x1b[1;5", 5},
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
      {"an intermediate byte in a key", "\x1b[2\"~a", 5},
      {"SS3 with a space", "\x1bO a", 3},
      {"SS3 with a tilde", "\x1bO~a", 3},
  };
  for (const WrongCase& row : wrong) {
    const DecodedKey decoded = decodeKey(bytesOf(row.bytes), inputEnded, {});
    EXPECT_EQ(decoded.used, row.used) << row.what;
    EXPECT_EQ(decoded.key, unknownKey) << row.what;
  }
}

// What terminals say of themselves: answers to the program's questions (also one that comes
// after the program has stopped waiting for it), mouse and focus reports, the marks around a
// paste, strings, and sequences too long for a key. Each is consumed whole and is no key.
TEST(KeyDecoder, TakesEveryTerminalReportWholeAsNoKey) {
  const std::vector<std::pair<const char*, std::string>> reports = {
      {"device attributes", "\x1b[?62;22c"},
      {"secondary device attributes", "\x1b[>41;379;0c"},
      {"cursor position", "\x1b[12;40R"},
      {"cursor style (status string)", "\x1bP1$r2 q\x1b\\"},
      {"status string, old form", "\x1bP0$r\x1b\\"},
      {"autowrap mode", "\x1b[?7;2$y"},
      {"cursor keys mode", "\x1b[?1;1$y"},
      {"insert mode", "\x1b[4;2$y"},
      {"device status", "\x1b[0n"},
      {"window size", "\x1b[8;25;80t"},
      {"colour, ended by ST", "\x1b]11;rgb:0000/0000/0000\x1b\\"},
      {"colour, ended by BEL", "\x1b]11;rgb:ffff/ffff/ffff\a"},
      {"application string", "\x1b_Gi=1;OK\x1b\\"},
      {"X10 mouse", "\x1b[M !!"},
      {"X10 mouse, UTF-8 coordinates", "\x1b[M \xc4\x80!"},
      {"SGR mouse press", "\x1b[<0;10;5M"},
      {"SGR mouse release", "\x1b[<0;10;5m"},
      {"urxvt mouse", "\x1b[32;10;5M"},
      {"focus in", "\x1b[I"},
      {"focus out", "\x1b[O"},
      {"paste begins", "\x1b[200~"},
      {"paste ends", "\x1b[201~"},
      {"long control sequence", "\x1b[" + std::string(40, '1') + "~"},
      {"long private reply", "\x1b[?1;1;1;1;1;1;1;1;1;1;1;1;1;1;5c"},
      {"long string", "\x1b]" + std::string(60, 'x') + "\a"},
  };
  for (const auto& [what, bytes] : reports) {
    const DecodedKey decoded = decodeKey(bytesOf(bytes + "a"), 0ms, {});
    EXPECT_TRUE(decoded.report) << what;
    EXPECT_EQ(decoded.used, bytes.size()) << what;
    EXPECT_EQ(decoded.rest, ReportRest::none) << what;
    for (std::size_t part = 3; part < bytes.size() && part <= 16; ++part) {
      EXPECT_EQ(decodeKey(bytesOf(bytes.substr(0, part)), 0ms, {}).used, 0u)
          << what << ", " << part;
    }
  }
}

// A slow link may pause inside a report: what came is dropped and its rest awaited, so that the
// rest is no key. Nobody types a sequence that fast.
TEST(KeyDecoder, TakesASequencePausedInsideItForAReportWhoseRestIsToCome) {
  struct Row {
    const char* what;
    std::string bytes;
    ReportRest rest;
  };
  const std::vector<Row> rows = {
      {"cursor position", "\x1b[12;", ReportRest::controlSequence},
      {"SGR mouse", "\x1b[<0;10", ReportRest::controlSequence},
      {"a key's sequence", "\x1b[1;5", ReportRest::controlSequence},
      {"colour answer", "\x1b]11;rgb:00", ReportRest::string},
      {"status string up to its Esc", "\x1bP1$r2 q\x1b", ReportRest::stringEnding},
  };
  for (const Row& row : rows) {
    const DecodedKey decoded = decodeKey(bytesOf(row.bytes), escapeTimeout, {});
    EXPECT_TRUE(decoded.report) << row.what;
    EXPECT_EQ(decoded.used, row.bytes.size()) << row.what;
    EXPECT_EQ(decoded.rest, row.rest) << row.what;
  }
}

// Inside a terminal multiplexer an Esc held and sent with the key after it is those two keys;
// elsewhere the same bytes are an Alt-key.
TEST(KeyDecoder, TakesEscAndTheKeyWithItForTwoKeysWhereAMultiplexerHoldsTheEsc) {
  KeyDecoderOptions multiplexer;
  multiplexer.escapeComesWithNextKey = true;
  const std::vector<QuietCase> rows = {
      {"\x1bx", 0ms, 1, escapeKey},
      {"\x1b"
       "1",
       0ms, 1, escapeKey},
      {"\x1b\r", 0ms, 1, escapeKey},
      {"\x1b\x7f", 0ms, 1, escapeKey},
      {"\x1b\xc3\xa9", 0ms, 1, escapeKey},
      {"\x1b[", escapeTimeout, 1, escapeKey},
      {"\x1bO", escapeTimeout, 1, escapeKey},
      {"\x1bP", escapeTimeout, 1, escapeKey},
      {"\x1b[", 0ms, 0, {}},  // a sequence may follow
      {"\x1b[A", 0ms, 3, {0, scan::up}},
      {"\x1bOD", 0ms, 3, {0, scan::left}},
      {"\x1b\x1b", 0ms, 1, escapeKey},  // Esc twice
      {"\x1b", escapeTimeout, 1, escapeKey},
  };
  expectDecodedAfterQuiet(rows, multiplexer);
  EXPECT_EQ(decodeKey(bytesOf("\x1bx"), 0ms, {}).key, onKey(0, 'x'));
}

// Esc and then an editing key, held by the multiplexer and sent in one write: Esc, then that
// key, for the key's sequence in every form the multiplexers send it. Elsewhere the same bytes
// are Alt with the key (rxvt's form), which only beeps.
TEST(KeyDecoder, TakesEscBeforeAnEditingKeyForTwoKeysWhereAMultiplexerHoldsTheEsc) {
  KeyDecoderOptions multiplexer;
  multiplexer.escapeComesWithNextKey = true;
  const std::vector<std::pair<std::string, KeyPress>> rows = {
      {"\x1b[D", {0, scan::left}},  {"\x1bOD", {0, scan::left}},
      {"\x1b[C", {0, scan::right}}, {"\x1bOC", {0, scan::right}},
      {"\x1b[3~", {0, scan::del}},  {"\x1b[2~", {0, scan::insert}},
      {"\x1b[4~", {0, scan::end}},  {"\x1b[F", {0, scan::end}},
      {"\x1bOF", {0, scan::end}},   {"\x1b[1;5F", {0, scan::ctrlEnd}},
      {"\x1b[8~", {0, scan::end}},  {"\x1b[8^", {0, scan::ctrlEnd}},
      {"\x1b[1~", {0, scan::home}}, {"\x1b[A", {0, scan::up}},
  };
  for (const auto& [sequence, key] : rows) {
    const std::string joined = "\x1b" + sequence;
    const DecodedKey first = decodeKey(bytesOf(joined), 0ms, multiplexer);
    EXPECT_EQ(first.used, 1u) << sequence.substr(1);
    EXPECT_EQ(first.key, escapeKey) << sequence.substr(1);
    const DecodedKey second = decodeKey(bytesOf(sequence), 0ms, multiplexer);
    EXPECT_EQ(second.used, sequence.size()) << sequence.substr(1);
    EXPECT_EQ(second.key, key) << sequence.substr(1);
    const DecodedKey alt = decodeKey(bytesOf(joined), 0ms, {});
    EXPECT_EQ(alt.used, joined.size()) << sequence.substr(1);
    EXPECT_EQ(alt.key, unknownKey) << sequence.substr(1);
  }
  // tmux sends the held Esc before some keys as the key with Alt.
  const std::vector<std::tuple<std::string, KeyPress, KeyPress>> altForms = {
      {"\x1b[1;3F", {0, scan::end}, {0, scan::altEnd}},
      {"\x1b[1;3H", {0, scan::home}, {0, scan::altHome}},
      {"\x1b[3;3~", {0, scan::del}, {0, scan::altDel}},
      {"\x1b[1;3D", {0, scan::left}, {0, scan::altLeft}},
      {"\x1bO3C", {0, scan::right}, {0, scan::altRight}},
  };
  for (const auto& [sequence, key, withAlt] : altForms) {
    const DecodedKey held = decodeKey(bytesOf(sequence), 0ms, multiplexer);
    EXPECT_EQ(held.used, sequence.size()) << sequence.substr(1);
    EXPECT_TRUE(held.escapeBefore) << sequence.substr(1);
    EXPECT_EQ(held.key, key) << sequence.substr(1);
    const DecodedKey elsewhere = decodeKey(bytesOf(sequence), 0ms, {});
    EXPECT_FALSE(elsewhere.escapeBefore) << sequence.substr(1);
    EXPECT_EQ(elsewhere.key, withAlt) << sequence.substr(1);
  }
  // Ctrl stays a key of its own.
  EXPECT_FALSE(decodeKey(bytesOf("\x1b[1;5F"), 0ms, multiplexer).escapeBefore);
}

TEST(KeyDecoder, BreaksAReportOffAtAControlByteSoThatTheByteIsAKeyAgain) {
  const std::vector<std::pair<std::string, std::size_t>> rows = {
      {"\x1b]11;rgb:00\x03", 11},
      {"\x1bP1$r2\x03", 6},
      {"\x1b[?7;2\x03", 6},
      {"\x1b[M \x03", 4},
      {"\x1b[M\xc5\x03", 4},  // a UTF-8 coordinate begun
      {"\x1b]" + std::string(40, 'x') + "\x03", 42},
  };
  for (const auto& [bytes, used] : rows) {
    const std::span<const std::uint8_t> all = bytesOf(bytes);
    std::size_t at = 0;
    DecodedKey decoded = decodeKey(all, 0ms, {});
    EXPECT_TRUE(decoded.report) << bytes.substr(1, 4);
    at += decoded.used;
    const RestSkipped skipped = skipReportRest(all.subspan(at), decoded.rest);
    EXPECT_EQ(skipped.rest, ReportRest::none) << bytes.substr(1, 4);
    EXPECT_EQ(at + skipped.used, used) << bytes.substr(1, 4);
  }
}

TEST(KeyDecoder, DropsTheRestOfAReportTooLongToHoldAsItArrives) {
  struct Row {
    ReportRest rest;
    std::string bytes;
    std::size_t used;
    ReportRest after;
  };
  const std::vector<Row> rows = {
      {ReportRest::controlSequence, "1;2;3", 5, ReportRest::controlSequence},
      {ReportRest::controlSequence, "4~a", 2, ReportRest::none},
      {ReportRest::string, "abc", 3, ReportRest::string},
      {ReportRest::string, "bc\x1b", 3, ReportRest::stringEnding},
      {ReportRest::stringEnding, "\\a", 1, ReportRest::none},
      {ReportRest::string, "c\aa", 2, ReportRest::none},
      {ReportRest::string, "c\x1b[A", 1, ReportRest::none},  // an ESC that is no ST begins a key
  };
  for (const Row& row : rows) {
    const RestSkipped skipped = skipReportRest(bytesOf(row.bytes), row.rest);
    EXPECT_EQ(skipped.used, row.used) << row.bytes;
    EXPECT_EQ(skipped.rest, row.after) << row.bytes;
  }
}

TEST(KeyDecoder, TellsALoneEscFromASequenceByTheQuietAfterIt) {
  const std::vector<QuietCase> rows = {
      {"\x1b", 0ms, 0, {}},
      {"\x1b", escapeTimeout - 1ms, 0, {}},
      {"\x1b", escapeTimeout, 1, escapeKey},
      {"\x1b", inputEnded, 1, escapeKey},
      {"\x1b[", 10ms, 0, {}},
      {"\x1b[", escapeTimeout, 2, onKey(0, '[')},  // Alt-[
      {"\x1bO", escapeTimeout, 2, onKey(0, 'o')},  // Alt-O
      {"\x1bP", 0ms, 0, {}},
      {"\x1bP", escapeTimeout, 2, onKey(0, 'p')},  // Alt-P, no status string
      {"\x1b]", escapeTimeout, 2, onKey(0, ']')},  // Alt-], no colour report
      {"\x1b\x03", 0ms, 1, escapeKey},             // Esc, then Ctrl-C on its own
      {"\x1b\x1b", 0ms, 0, {}},                    // Esc twice, or rxvt's Meta form begun
      {"\x1b\x1b", escapeTimeout, 1, escapeKey},   // Esc twice
  };
  static_assert(escapeTimeout <= 50ms);
  expectDecodedAfterQuiet(rows, {});
}

TEST(KeyDecoder, EndsALineAtLfAndCrLfOnlyForKeysFromAPipe) {
  const KeyDecoderOptions pipe{KeyEncoding::utf8, true};
  struct Row {
    std::string bytes;
    Duration quiet;
    std::size_t used;
  };
  const std::vector<Row> rows = {
      {"\n", 0ms, 1},        {"\r\n", 0ms, 2}, {"\r1", 0ms, 1}, {"\r", 0ms, 0},  // an LF may follow
      {"\r", inputEnded, 1},
  };
  for (const Row& row : rows) {
    const DecodedKey decoded = decodeKey(bytesOf(row.bytes), row.quiet, pipe);
    EXPECT_EQ(decoded.used, row.used) << row.bytes.size();
    if (row.used != 0) {
      EXPECT_EQ(decoded.key, enterKey);
    }
  }
}

TEST(KeyDecoder, TakesBytesAsTheirCodesWhereTheTerminalSpeaksCodePage437) {
  const KeyDecoderOptions cp437{KeyEncoding::cp437, false};
  EXPECT_EQ(decodeKey(bytesOf("\x82"), 0ms, cp437).key, (KeyPress{130, scan::none}));
  EXPECT_EQ(decodeKey(bytesOf("\xc9"), 0ms, cp437).key, (KeyPress{201, scan::none}));
}

}  // namespace
}  // namespace gainwise::terminal
