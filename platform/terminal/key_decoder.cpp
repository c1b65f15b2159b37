#include "platform/terminal/key_decoder.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/cp437.hpp"
#include "platform/pc_keys.hpp"
#include "platform/terminal/control_codes.hpp"

namespace gainwise::terminal {

namespace {

using Bytes = std::span<const std::uint8_t>;

using controlByte::bel;
using controlByte::esc;
// No key is longer than this; a longer sequence is a report, dropped as its rest arrives.
constexpr std::size_t longestHeld = 32;

DecodedKey waitForMore() noexcept {
  return {};
}

DecodedKey unknownOf(std::size_t used) noexcept {
  return {used, unknownKey};
}

DecodedKey reportOf(std::size_t used, ReportRest rest = ReportRest::none) noexcept {
  return {used, {}, true, rest};
}

bool isControl(std::uint8_t byte) noexcept {
  return byte < 0x20;
}

// Parameter and intermediate bytes of a control sequence; anything from 0x40 to 0x7E ends it.
bool isInsideControlSequence(std::uint8_t byte) noexcept {
  return byte >= 0x20 && byte <= 0x3F;
}

bool isFinalByte(std::uint8_t byte) noexcept {
  return byte >= 0x40 && byte <= 0x7E;
}

bool isContinuation(std::uint8_t byte) noexcept {
  return (byte & 0xC0) == 0x80;
}

// One UTF-8 character: its code page 437 code, or an unknown key when it has none or is
// malformed. A malformed start is consumed with the continuation bytes that follow it.
DecodedKey decodeUtf8(Bytes bytes, bool quietLongEnough) noexcept {
  const std::uint8_t lead = bytes[0];
  std::size_t length = 0;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07u;
  } else {
    std::size_t used = 1;
    while (used < bytes.size() && isContinuation(bytes[used])) ++used;
    // More continuation bytes may be on their way: the whole run is one key, however it is split.
    if (used == bytes.size() && !quietLongEnough) return waitForMore();
    return unknownOf(used);
  }
  for (std::size_t at = 1; at < length; ++at) {
    if (at == bytes.size()) return quietLongEnough ? unknownOf(at) : waitForMore();
    if (!isContinuation(bytes[at])) return unknownOf(at);
    value = (value << 6) | (bytes[at] & 0x3Fu);
  }
  const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
  const bool outside = (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF;
  if (overlong || outside) return unknownOf(length);
  const std::optional<std::uint8_t> code = unicodeToCp437(value);
  if (!code) return unknownOf(length);
  return {length, KeyPress{*code, scan::none}};
}

// The modifier of an xterm-style parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta). Ctrl wins
// over Alt and Alt over Shift, as one PC key can carry only one of them.
Modifier modifierOfParameter(int parameter) noexcept {
  const int bits = parameter - 1;
  if (bits <= 0) return Modifier::none;
  if ((bits & 4) != 0) return Modifier::ctrl;
  if ((bits & (2 | 8)) != 0) return Modifier::alt;
  return Modifier::shift;
}

// The first two number parameters of a CSI sequence; an empty one counts as absent (0).
// Intermediate bytes are no parameters.
struct CsiParameters {
  int first = 0;
  int second = 0;
  int count = 1;
  bool empty = true;  // no parameter byte at all
};

CsiParameters parametersOf(Bytes text) noexcept {
  CsiParameters numbers;
  for (const std::uint8_t byte : text) {
    int& current = numbers.count == 1 ? numbers.first : numbers.second;
    if (byte == ';') {
      ++numbers.count;
      numbers.empty = false;
    } else if (byte >= '0' && byte <= '9') {
      numbers.empty = false;
      if (numbers.count <= 2 && current < 10000) current = current * 10 + (byte - '0');
    }
  }
  return numbers;
}

// The key of a "CSI number ~" sequence (also with rxvt's ^, $ and @ finals).
std::optional<ExtendedKey> tildeKey(int number) noexcept {
  switch (number) {
    case 1:
    case 7:
      return ExtendedKey::home;
    case 2:
      return ExtendedKey::insert;
    case 3:
      return ExtendedKey::del;
    case 4:
    case 8:
      return ExtendedKey::end;
    case 5:
      return ExtendedKey::pageUp;
    case 6:
      return ExtendedKey::pageDown;
    case 23:
      return ExtendedKey::f11;
    case 24:
      return ExtendedKey::f12;
    default:
      break;
  }
  if (number >= 11 && number <= 15) {
    return static_cast<ExtendedKey>(static_cast<int>(ExtendedKey::f1) + number - 11);
  }
  if (number >= 17 && number <= 21) {
    return static_cast<ExtendedKey>(static_cast<int>(ExtendedKey::f6) + number - 17);
  }
  return std::nullopt;
}

// The key of a final letter shared by CSI and SS3: arrows, Home, End, keypad 5, F1 to F4.
std::optional<ExtendedKey> letterKey(std::uint8_t final) noexcept {
  switch (final) {
    case 'A':
      return ExtendedKey::up;
    case 'B':
      return ExtendedKey::down;
    case 'C':
      return ExtendedKey::right;
    case 'D':
      return ExtendedKey::left;
    case 'H':
      return ExtendedKey::home;
    case 'F':
      return ExtendedKey::end;
    case 'E':
      return ExtendedKey::keypadCentre;
    case 'P':
      return ExtendedKey::f1;
    case 'Q':
      return ExtendedKey::f2;
    case 'R':
      return ExtendedKey::f3;
    case 'S':
      return ExtendedKey::f4;
    default:
      return std::nullopt;
  }
}

// rxvt's lower-case arrows: Shift with CSI, Ctrl with SS3.
std::optional<ExtendedKey> rxvtArrow(std::uint8_t final) noexcept {
  if (final < 'a' || final > 'd') return std::nullopt;
  return letterKey(static_cast<std::uint8_t>(final - 'a' + 'A'));
}

// st's editing keys outside keypad transmit mode, which borrow the codes that edit a screen.
struct StKey {
  std::string_view parameters;
  std::uint8_t final;
  KeyPress key;
};
constexpr std::array<StKey, 8> stEditingKeys = {{
    {"4", 'h', {0, scan::insert}},
    {"4", 'l', {0, scan::insert}},  // Shift-Ins
    {"", 'L', {0, scan::ctrlInsert}},
    {"", 'P', {0, scan::del}},
    {"2", 'K', {0, scan::del}},  // Shift-Del
    {"", 'J', {0, scan::ctrlEnd}},
    {"", 'K', {0, scan::end}},    // Shift-End
    {"2", 'J', {0, scan::home}},  // Shift-Home
}};

std::optional<KeyPress> stKey(Bytes parameterText, std::uint8_t final) noexcept {
  const std::string_view text(reinterpret_cast<const char*>(parameterText.data()),
                              parameterText.size());
  for (const StKey& key : stEditingKeys) {
    if (key.final == final && key.parameters == text) return key.key;
  }
  return std::nullopt;
}

bool isPrivateMarker(std::uint8_t byte) noexcept {
  return byte >= '<' && byte <= '?';
}

bool hasIntermediate(Bytes parameterText) noexcept {
  return std::any_of(parameterText.begin(), parameterText.end(),
                     [](std::uint8_t byte) { return byte >= 0x20 && byte <= 0x2F; });
}

// What the terminal says of itself in a control sequence, never a key: device attributes and
// status (c, n, x), window reports (t), mode reports ($ y), focus in and out (I, O), urxvt's
// mouse (three numbers and M), a cursor position (R, except F3 with a modifier) and the marks
// around a paste with a modifier (200 ~, 201 ~).
bool isReport(Bytes parameterText, std::uint8_t final, const CsiParameters& numbers) noexcept {
  if (!parameterText.empty() && isPrivateMarker(parameterText[0])) return true;
  switch (final) {
    case 'c':
    case 'n':
    case 't':
    case 'x':
    case 'y':
      return true;
    case 'I':
    case 'O':
      return numbers.empty;
    case 'M':
      return numbers.count >= 3;
    case 'R':
      return numbers.count >= 2 && (numbers.first != 1 || numbers.second > 16);
    case '~':
      return numbers.first == 200 || numbers.first == 201;
    default:
      return false;
  }
}

// The marks around a paste: CSI 200 ~ and CSI 201 ~, exactly.
PasteMark pasteMarkOf(Bytes parameterText, std::uint8_t final) noexcept {
  const std::string_view text(reinterpret_cast<const char*>(parameterText.data()),
                              parameterText.size());
  if (final != '~') return PasteMark::none;
  if (text == "200") return PasteMark::start;
  if (text == "201") return PasteMark::end;
  return PasteMark::none;
}

DecodedKey csiKey(Bytes parameterText, std::uint8_t final, std::size_t used) noexcept {
  const CsiParameters numbers = parametersOf(parameterText);
  if (const PasteMark paste = pasteMarkOf(parameterText, final); paste != PasteMark::none) {
    DecodedKey mark = reportOf(used);
    mark.paste = paste;
    return mark;
  }
  if (isReport(parameterText, final, numbers)) return reportOf(used);
  const auto key = [used](KeyPress press) { return DecodedKey{used, press}; };
  if (hasIntermediate(parameterText)) return unknownOf(used);
  if (const auto press = stKey(parameterText, final)) return key(*press);
  const int first = numbers.first;
  const int second = numbers.second;
  if (const auto letter = letterKey(final)) {
    // "CSI 1 ; 5 D" and the older "CSI 5 D" both carry the modifier.
    return key(extendedKeyPress(*letter, modifierOfParameter(numbers.count > 1 ? second : first)));
  }
  if (const auto arrow = rxvtArrow(final)) return key(extendedKeyPress(*arrow, Modifier::shift));
  if (final == 'Z') return key(backTabKey);
  const auto tilde = tildeKey(first);
  if (!tilde) return unknownOf(used);
  switch (final) {
    case '~':
      return key(extendedKeyPress(*tilde, modifierOfParameter(second)));
    case '^':
    case '@':
      return key(extendedKeyPress(*tilde, Modifier::ctrl));
    case '$':
      return key(extendedKeyPress(*tilde, Modifier::shift));
    default:
      return unknownOf(used);
  }
}

// rxvt ends its Shift forms with $ after one number; with more numbers, or a private marker, $
// is the intermediate byte of a mode report.
bool endsRxvtShiftForm(Bytes parameterText) noexcept {
  return std::all_of(parameterText.begin(), parameterText.end(),
                     [](std::uint8_t byte) { return byte >= '0' && byte <= '9'; });
}

// A control sequence too long to be a key, from at on: dropped whole, with whatever of it is
// still to come.
DecodedKey longControlSequence(Bytes bytes, std::size_t at) noexcept {
  while (at < bytes.size() && isInsideControlSequence(bytes[at])) ++at;
  if (at == bytes.size()) return reportOf(at, ReportRest::controlSequence);
  return reportOf(isFinalByte(bytes[at]) ? at + 1 : at);
}

// One character of an X10 mouse report: a byte, or in UTF-8 a two-byte character (the
// extended coordinates); 0 where the bytes so far are not enough.
std::size_t mouseCharacterLength(Bytes bytes, bool utf8) noexcept {
  if (bytes.empty()) return 0;
  if (!utf8 || bytes[0] < 0xC2 || bytes[0] > 0xDF) return 1;
  if (bytes.size() < 2) return 0;
  return isContinuation(bytes[1]) ? 2 : 1;
}

// ESC [ M and three characters: the button, the column and the row.
DecodedKey decodeX10Mouse(Bytes bytes, bool quietLongEnough, bool utf8) noexcept {
  std::size_t at = 3;
  for (int character = 0; character < 3; ++character) {
    if (at < bytes.size() && isControl(bytes[at])) return reportOf(at);  // broken off
    const std::size_t length = mouseCharacterLength(bytes.subspan(at), utf8);
    if (length == 0) return quietLongEnough ? reportOf(bytes.size()) : waitForMore();
    at += length;
  }
  return reportOf(at);
}

// bytes start with ESC [.
DecodedKey decodeCsi(Bytes bytes, Duration quiet, const KeyDecoderOptions& options) noexcept {
  const bool quietLongEnough = quiet >= escapeTimeout;
  if (bytes.size() > 2 && bytes[2] == '[') {
    // The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
    if (bytes.size() == 3) return quietLongEnough ? unknownOf(3) : waitForMore();
    const std::uint8_t final = bytes[3];
    if (final >= 'A' && final <= 'E') {
      const auto key = static_cast<ExtendedKey>(static_cast<int>(ExtendedKey::f1) + final - 'A');
      return {4, extendedKeyPress(key, Modifier::none)};
    }
    return unknownOf(final >= 0x20 && final <= 0x7E ? 4 : 3);
  }
  if (bytes.size() > 2 && bytes[2] == 'M') {
    return decodeX10Mouse(bytes, quietLongEnough, options.encoding == KeyEncoding::utf8);
  }
  std::size_t at = 2;
  const bool privateReply = bytes.size() > 2 && isPrivateMarker(bytes[2]);
  while (at < bytes.size() && at < longestHeld) {
    const std::uint8_t byte = bytes[at];
    const Bytes parameterText = bytes.subspan(2, at - 2);
    if (isFinalByte(byte) || (byte == '$' && endsRxvtShiftForm(parameterText))) {
      return csiKey(parameterText, byte, at + 1);
    }
    if (!isInsideControlSequence(byte)) {
      // Broken off: drop what came.
      return privateReply ? reportOf(at) : unknownOf(at);
    }
    ++at;
  }
  if (at == longestHeld) return longControlSequence(bytes, at);
  if (!quietLongEnough) return waitForMore();
  // ESC [ alone is Alt-[. A sequence paused after more is a report that a slow link delivers
  // in parts: nobody types that fast. Its rest is dropped as it arrives. One cut short by the
  // end of the input is dropped whole.
  if (at == 2) return {2, altKeyPress('[')};
  if (quiet != inputEnded) return reportOf(at, ReportRest::controlSequence);
  return privateReply ? reportOf(at) : unknownOf(at);
}

// bytes start with ESC O.
DecodedKey decodeSs3(Bytes bytes, bool quietLongEnough) noexcept {
  std::size_t at = 2;
  int modifier = 0;
  while (at < bytes.size() && at < 4 && bytes[at] >= '0' && bytes[at] <= '9') {
    modifier = modifier * 10 + (bytes[at] - '0');
    ++at;
  }
  if (at == bytes.size()) {
    if (!quietLongEnough) return waitForMore();
    return at == 2 ? DecodedKey{2, altKeyPress('O')} : unknownOf(at);
  }
  const std::uint8_t final = bytes[at];
  if (const auto key = letterKey(final)) {
    return {at + 1, extendedKeyPress(*key, modifierOfParameter(modifier))};
  }
  if (const auto key = rxvtArrow(final)) return {at + 1, extendedKeyPress(*key, Modifier::ctrl)};
  if (final == 'M') return {at + 1, enterKey};
  if (final >= 'j' && final <= 'y') {
    // The keypad in application mode: * + , - . / and the digits.
    const auto character = static_cast<std::uint8_t>("*+,-./0123456789"[final - 'j']);
    return {at + 1, KeyPress{character, scan::none}};
  }
  if (at == 2 && (final < 0x20 || final > 0x7E)) return {2, altKeyPress('O')};
  return unknownOf(final >= 0x20 && final <= 0x7E ? at + 1 : at);
}

// The strings a terminal sends: DCS (P), SOS (X), OSC (]), PM (^) and APC (_).
bool opensString(std::uint8_t byte) noexcept {
  return byte == 'P' || byte == 'X' || byte == ']' || byte == '^' || byte == '_';
}

// bytes start with ESC and the letter that opens a string, and hold more than that.
DecodedKey decodeString(Bytes bytes, bool quietLongEnough) noexcept {
  const RestSkipped skipped = skipReportRest(bytes.subspan(2), ReportRest::string);
  const std::size_t used = 2 + skipped.used;
  if (skipped.rest == ReportRest::none) return reportOf(used);
  // Unfinished: held while short, dropped as it arrives once too long to hold or paused.
  if (used >= longestHeld || quietLongEnough) return reportOf(used, skipped.rest);
  return waitForMore();
}

// Where Esc comes with the next key: whether the bytes after the Esc are a key of their own
// rather than the rest of a sequence. A letter that may open one is a key when nothing follows.
// A second Esc begins the next key (an editing key's sequence, or Esc again): the multiplexer
// sends a held Esc before it as it sends Alt with a key, and Alt with an editing key is typed
// far less often than Esc and then that key.
bool escapeAloneBefore(Bytes bytes, bool quietLongEnough) noexcept {
  const std::uint8_t next = bytes[1];
  if (next == esc) return true;
  if (next == '[' || next == 'O' || opensString(next)) return bytes.size() == 2 && quietLongEnough;
  return true;
}

// An extended key with Alt as that key without it, or nullopt for any other key.
std::optional<KeyPress> withoutAlt(KeyPress press) noexcept {
  if (press.charCode != 0) return std::nullopt;
  for (int key = static_cast<int>(ExtendedKey::up); key <= static_cast<int>(ExtendedKey::f12);
       ++key) {
    const auto extended = static_cast<ExtendedKey>(key);
    if (extendedKeyPress(extended, Modifier::alt) == press) {
      return extendedKeyPress(extended, Modifier::none);
    }
  }
  return std::nullopt;
}

// Where Esc comes with the next key, an extended key with Alt is that Esc and the key: tmux
// sends a held Esc before End or Home as the key's sequence with the Alt parameter.
DecodedKey splitHeldEscape(DecodedKey decoded, const KeyDecoderOptions& options) noexcept {
  if (!options.escapeComesWithNextKey || decoded.report || decoded.used == 0) return decoded;
  if (const auto key = withoutAlt(decoded.key)) {
    decoded.key = *key;
    decoded.escapeBefore = true;
  }
  return decoded;
}

DecodedKey decodeEscape(Bytes bytes, Duration quiet, const KeyDecoderOptions& options) noexcept {
  const bool quietLongEnough = quiet >= escapeTimeout;
  if (bytes.size() == 1) return quietLongEnough ? DecodedKey{1, escapeKey} : waitForMore();
  const std::uint8_t next = bytes[1];
  if (options.escapeComesWithNextKey && escapeAloneBefore(bytes, quietLongEnough)) {
    return {1, escapeKey};
  }
  // A second Esc may begin rxvt's Meta form: what follows it decides.
  if (next == esc && bytes.size() == 2 && !quietLongEnough) return waitForMore();
  if (next == esc && bytes.size() > 2 && (bytes[2] == '[' || bytes[2] == 'O')) {
    // Meta with an extended key, as rxvt sends it: Esc before the key's own sequence.
    const DecodedKey key = decodeEscape(bytes.subspan(1), quiet, options);
    if (key.used == 0) return waitForMore();
    return key.report ? DecodedKey{1, escapeKey} : unknownOf(1 + key.used);
  }
  if (next == '[') return splitHeldEscape(decodeCsi(bytes, quiet, options), options);
  if (next == 'O') return splitHeldEscape(decodeSs3(bytes, quietLongEnough), options);
  if (opensString(next)) {
    // Alone and followed by quiet, the letter was typed with Alt.
    if (bytes.size() == 2)
      return quietLongEnough ? DecodedKey{2, altKeyPress(next)} : waitForMore();
    return decodeString(bytes, quietLongEnough);
  }
  if ((next >= 0x20 && next <= 0x7F) || next == '\b' || next == '\t' || next == '\r') {
    return {2, altKeyPress(next)};
  }
  if (next >= 0x80 && options.encoding == KeyEncoding::utf8) {
    const DecodedKey character = decodeUtf8(bytes.subspan(1), quietLongEnough);
    if (character.used == 0) return waitForMore();
    return unknownOf(1 + character.used);
  }
  return {1, escapeKey};  // Esc, then a key of its own
}

}  // namespace

RestSkipped skipReportRest(Bytes bytes, ReportRest rest) noexcept {
  std::size_t at = 0;
  if (rest == ReportRest::controlSequence) {
    while (at < bytes.size() && isInsideControlSequence(bytes[at])) ++at;
    if (at == bytes.size()) return {at, rest};
    return {isFinalByte(bytes[at]) ? at + 1 : at, ReportRest::none};
  }
  if (rest == ReportRest::stringEnding) {
    // ESC \ ends the string; anything else after the ESC broke it off, and the ESC (already
    // taken) begins the caller's next key.
    if (bytes.empty()) return {0, rest};
    return {bytes[0] == '\\' ? 1u : 0u, ReportRest::none};
  }
  if (rest != ReportRest::string) return {0, rest};
  for (; at < bytes.size(); ++at) {
    const std::uint8_t byte = bytes[at];
    if (byte == bel) return {at + 1, ReportRest::none};
    if (byte == esc) {
      if (at + 1 == bytes.size()) return {at + 1, ReportRest::stringEnding};
      // ESC \ is the end; any other ESC begins a key or a report of its own.
      return {bytes[at + 1] == '\\' ? at + 2 : at, ReportRest::none};
    }
    if (isControl(byte)) return {at, ReportRest::none};
  }
  return {at, rest};
}

DecodedKey decodeKey(Bytes bytes, Duration quiet, const KeyDecoderOptions& options) noexcept {
  if (bytes.empty()) return waitForMore();
  const bool quietLongEnough = quiet >= escapeTimeout;
  const std::uint8_t first = bytes[0];
  if (first == esc) return decodeEscape(bytes, quiet, options);
  if (options.lineFeedIsEnter) {
    if (first == '\n') return {1, enterKey};
    if (first == '\r') {
      if (bytes.size() > 1) return {bytes[1] == '\n' ? 2u : 1u, enterKey};
      return quietLongEnough ? DecodedKey{1, enterKey} : waitForMore();
    }
  }
  if (first < 0x80) return {1, plainKeyPress(first)};
  if (options.encoding == KeyEncoding::cp437) return {1, KeyPress{first, scan::none}};
  return decodeUtf8(bytes, quietLongEnough);
}

}  // namespace gainwise::terminal
