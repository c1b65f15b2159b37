#include "platform/posix/key_decoder.hpp"

#include <optional>

#include "platform/cp437.hpp"
#include "platform/pc_keys.hpp"

namespace gainwise::posix {

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint8_t esc = 0x1B;
// A sequence longer than this is garbage, not a key.
constexpr std::size_t longestSequence = 32;

DecodedKey waitForMore() noexcept {
  return {};
}

DecodedKey unknownOf(std::size_t used) noexcept {
  return {used, unknownKey};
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
struct CsiParameters {
  int first = 0;
  int second = 0;
  int count = 1;
};

CsiParameters parametersOf(Bytes text) noexcept {
  CsiParameters numbers;
  for (const std::uint8_t byte : text) {
    int& current = numbers.count == 1 ? numbers.first : numbers.second;
    if (byte == ';') {
      ++numbers.count;
    } else if (byte >= '0' && byte <= '9' && numbers.count <= 2 && current < 10000) {
      current = current * 10 + (byte - '0');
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

KeyPress csiKey(Bytes parameterText, std::uint8_t final) noexcept {
  if (!parameterText.empty() && parameterText[0] >= '<' && parameterText[0] <= '?') {
    return unknownKey;  // private replies, never a key
  }
  const CsiParameters numbers = parametersOf(parameterText);
  const int first = numbers.first;
  const int second = numbers.second;
  if (const auto key = letterKey(final)) {
    // "CSI 1 ; 5 D" and the older "CSI 5 D" both carry the modifier.
    return extendedKeyPress(*key, modifierOfParameter(numbers.count > 1 ? second : first));
  }
  if (const auto key = rxvtArrow(final)) return extendedKeyPress(*key, Modifier::shift);
  if (final == 'Z') return backTabKey;
  const auto key = tildeKey(first);
  if (!key) return unknownKey;
  switch (final) {
    case '~':
      return extendedKeyPress(*key, modifierOfParameter(second));
    case '^':
    case '@':
      return extendedKeyPress(*key, Modifier::ctrl);
    case '$':
      return extendedKeyPress(*key, Modifier::shift);
    default:
      return unknownKey;
  }
}

// bytes start with ESC [.
DecodedKey decodeCsi(Bytes bytes, bool quietLongEnough) noexcept {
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
  std::size_t at = 2;
  while (at < bytes.size() && at < longestSequence) {
    const std::uint8_t byte = bytes[at];
    // rxvt ends its Shift forms with $, which is otherwise an intermediate byte.
    if ((byte >= 0x40 && byte <= 0x7E) || byte == '$') {
      return {at + 1, csiKey(bytes.subspan(2, at - 2), byte)};
    }
    if (byte < 0x20 || byte > 0x3F) return unknownOf(at);  // broken off: drop what came
    ++at;
  }
  if (at == longestSequence) {
    // Too long to be a key: drop it whole, with the rest of its parameters and its final byte
    // as far as they have come, so that none of it lands in the line.
    while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x3F) ++at;
    if (at < bytes.size() && bytes[at] >= 0x40 && bytes[at] <= 0x7E) ++at;
    return unknownOf(at);
  }
  if (!quietLongEnough) return waitForMore();
  // ESC [ alone is Alt-[; a sequence cut short is dropped whole.
  return at == 2 ? DecodedKey{2, altKeyPress('[')} : unknownOf(at);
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

DecodedKey decodeEscape(Bytes bytes, bool quietLongEnough,
                        const KeyDecoderOptions& options) noexcept {
  if (bytes.size() == 1) return quietLongEnough ? DecodedKey{1, escapeKey} : waitForMore();
  const std::uint8_t next = bytes[1];
  if (next == esc && bytes.size() > 2 && (bytes[2] == '[' || bytes[2] == 'O')) {
    // Meta with an extended key, as rxvt sends it: Esc before the key's own sequence.
    const DecodedKey key = decodeEscape(bytes.subspan(1), quietLongEnough, options);
    return key.used == 0 ? waitForMore() : unknownOf(1 + key.used);
  }
  if (next == '[') return decodeCsi(bytes, quietLongEnough);
  if (next == 'O') return decodeSs3(bytes, quietLongEnough);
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

DecodedKey decodeKey(Bytes bytes, Duration quiet, const KeyDecoderOptions& options) noexcept {
  if (bytes.empty()) return waitForMore();
  const bool quietLongEnough = quiet >= escapeTimeout;
  const std::uint8_t first = bytes[0];
  if (first == esc) return decodeEscape(bytes, quietLongEnough, options);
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

}  // namespace gainwise::posix
