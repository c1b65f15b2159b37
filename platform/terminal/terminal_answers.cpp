#include "platform/terminal/terminal_answers.hpp"

#include <algorithm>
#include <string_view>

#include "platform/terminal/control_codes.hpp"

namespace gainwise::terminal {

namespace {

using Bytes = std::span<const std::uint8_t>;

using controlByte::esc;
// No answer of ours is longer; a longer run is something else.
constexpr std::size_t longestAnswer = 48;

constexpr int autowrapMode = 7;
constexpr int cursorKeysMode = 1;
constexpr int keypadMode = 66;  // asked as a mode, set as ESC = and ESC >
constexpr int originModeNumber = 6;
constexpr int insertModeNumber = 4;  // an ANSI mode, asked without the ?
constexpr int bracketedPasteMode = 2004;
// The first number of the secondary device attributes of the multiplexers: 'S' and 'T'.
constexpr std::array<int, 2> multiplexerIdentities = {83, 84};
constexpr std::string_view secondaryAttributesRequest = "\x1b[>c";

void appendDecModeQuestion(std::string& out, int mode) {
  out += sequence::decPrivate;
  appendNumber(out, mode);
  out += "$p";
}

void appendDecMode(std::string& out, int mode, bool on) {
  out += sequence::decPrivate;
  appendNumber(out, mode);
  out.push_back(on ? 'h' : 'l');
}

enum class Kind {
  none,
  prefix,
  deviceAttributes,
  secondaryAttributes,
  decMode,
  ansiMode,
  cursorStyle,
  otherStatus
};

struct Answer {
  Kind kind = Kind::none;
  std::size_t length = 0;
  int number = 0;  // the mode, or the cursor style
  int value = 0;   // the mode's state: 1 set, 2 reset, 3 always set, 4 always reset
};

// The numbers of a parameter string such as "7;2"; false when it holds anything else.
bool numbersOf(Bytes text, std::vector<int>& numbers) {
  numbers.assign(1, 0);
  for (const std::uint8_t byte : text) {
    if (byte == ';') {
      numbers.push_back(0);
    } else if (byte >= '0' && byte <= '9' && numbers.back() < 100000) {
      numbers.back() = numbers.back() * 10 + (byte - '0');
    } else {
      return false;
    }
  }
  return true;
}

bool isParameterByte(std::uint8_t byte) {
  return (byte >= '0' && byte <= '9') || byte == ';';
}

// ESC [ ? Ps ; ... c, ESC [ > Pp ; ... c, ESC [ ? Pd ; Ps $ y or ESC [ Pd ; Ps $ y.
Answer controlSequenceAt(Bytes bytes) {
  std::size_t at = 2;
  const bool dec = at < bytes.size() && bytes[at] == '?';
  const bool secondary = at < bytes.size() && bytes[at] == '>';
  if (dec || secondary) ++at;
  const std::size_t first = at;
  while (at < bytes.size() && isParameterByte(bytes[at])) ++at;
  if (at == bytes.size()) return {Kind::prefix};
  std::vector<int> numbers;
  numbersOf(bytes.subspan(first, at - first), numbers);
  if (dec && bytes[at] == 'c') return {Kind::deviceAttributes, at + 1};
  if (secondary) {
    if (bytes[at] != 'c') return {};
    return {Kind::secondaryAttributes, at + 1, numbers[0]};
  }
  if (bytes[at] != '$' || numbers.size() != 2) return {};
  if (++at == bytes.size()) return {Kind::prefix};
  if (bytes[at] != 'y') return {};
  return {dec ? Kind::decMode : Kind::ansiMode, at + 1, numbers[0], numbers[1]};
}

// ESC P 1 $ r text ESC \: a status string. Early terminals said 0 for a valid one, so the text
// decides: "Ps SP q" is the cursor style.
Answer statusStringAt(Bytes bytes) {
  constexpr std::array<std::string_view, 3> opening = {"01", "$", "r"};
  std::size_t at = 2;
  for (const std::string_view allowed : opening) {
    if (at == bytes.size()) return {Kind::prefix};
    if (allowed.find(static_cast<char>(bytes[at++])) == std::string_view::npos) return {};
  }
  const std::size_t text = at;
  while (at < bytes.size() && bytes[at] != esc) ++at;
  if (at + 1 >= bytes.size()) return {Kind::prefix};
  if (bytes[at + 1] != '\\') return {};
  const Bytes body = bytes.subspan(text, at - text);
  std::vector<int> numbers;
  if (body.size() >= 2 && body[body.size() - 2] == ' ' && body.back() == 'q' &&
      numbersOf(body.first(body.size() - 2), numbers) && numbers.size() == 1) {
    return {Kind::cursorStyle, at + 2, numbers[0]};
  }
  return {Kind::otherStatus, at + 2};
}

Answer answerAt(Bytes bytes) {
  if (bytes.size() < 2) return {Kind::prefix};
  Answer answer;
  if (bytes[1] == '[') answer = controlSequenceAt(bytes);
  if (bytes[1] == 'P') answer = statusStringAt(bytes);
  // However it began, a run this long answers nothing of ours.
  if (answer.kind == Kind::prefix && bytes.size() >= longestAnswer) return {};
  if (answer.kind != Kind::prefix && answer.length > longestAnswer) return {};
  return answer;
}

std::optional<bool> modeState(int value) {
  if (value == 1 || value == 3) return true;
  if (value == 2 || value == 4) return false;
  return std::nullopt;  // 0: the terminal does not know the mode
}

void learn(FoundSettings& found, const Answer& answer) {
  if (answer.kind == Kind::cursorStyle) found.cursorStyle = answer.number;
  if (answer.kind == Kind::secondaryAttributes) {
    found.multiplexer = std::find(multiplexerIdentities.begin(), multiplexerIdentities.end(),
                                  answer.number) != multiplexerIdentities.end();
  }
  if (answer.kind == Kind::ansiMode && answer.number == insertModeNumber) {
    found.insertMode = modeState(answer.value);
  }
  if (answer.kind != Kind::decMode) return;
  if (answer.number == autowrapMode) found.autowrap = modeState(answer.value);
  if (answer.number == cursorKeysMode) found.cursorKeys = modeState(answer.value);
  if (answer.number == keypadMode) found.keypad = modeState(answer.value);
  if (answer.number == originModeNumber) found.originMode = modeState(answer.value);
  if (answer.number == bracketedPasteMode) found.bracketedPaste = modeState(answer.value);
  const auto* mouse =
      std::find(mouseTrackingModes.begin(), mouseTrackingModes.end(), answer.number);
  if (mouse != mouseTrackingModes.end()) {
    found.mouseTracking[static_cast<std::size_t>(mouse - mouseTrackingModes.begin())] =
        modeState(answer.value);
  }
}

}  // namespace

std::string questionsToAsk() {
  std::string out(sequence::cursorStyleRequest);
  appendDecModeQuestion(out, autowrapMode);
  appendDecModeQuestion(out, cursorKeysMode);
  appendDecModeQuestion(out, keypadMode);
  appendDecModeQuestion(out, originModeNumber);
  out += sequence::csi;
  appendNumber(out, insertModeNumber);
  out += "$p";
  for (const int mode : mouseTrackingModes) appendDecModeQuestion(out, mode);
  appendDecModeQuestion(out, bracketedPasteMode);
  out += secondaryAttributesRequest;
  out += sequence::deviceAttributesRequest;
  return out;
}

namespace {

// As readAnswers, each answer learned on top of what was known before.
AnswersRead readAnswersOnto(std::span<const std::uint8_t> bytes, bool finished,
                            const FoundSettings& known) {
  AnswersRead read;
  read.found = known;
  std::size_t at = 0;
  while (at < bytes.size() && !read.complete) {
    if (bytes[at] != esc) {
      read.otherBytes.push_back(bytes[at++]);
      continue;
    }
    const Answer answer = answerAt(bytes.subspan(at));
    if (answer.kind == Kind::prefix && !finished) break;
    if (answer.kind == Kind::none || answer.kind == Kind::prefix) {
      read.otherBytes.push_back(bytes[at++]);  // an Esc of a key; its rest follows as it is
      continue;
    }
    learn(read.found, answer);
    read.complete = answer.kind == Kind::deviceAttributes;
    at += answer.length;
  }
  if (read.complete) {
    read.otherBytes.insert(read.otherBytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                           bytes.end());
    at = bytes.size();
  }
  read.used = at;
  return read;
}

}  // namespace

AnswersRead readAnswers(std::span<const std::uint8_t> bytes, bool finished) {
  return readAnswersOnto(bytes, finished, {});
}

void AnswerListener::add(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& keys) {
  if (complete_) {
    keys.insert(keys.end(), bytes.begin(), bytes.end());
    return;
  }
  held_.insert(held_.end(), bytes.begin(), bytes.end());
  take(readAnswersOnto(held_, false, found_), keys);
}

void AnswerListener::release(std::vector<std::uint8_t>& keys) {
  if (!held_.empty()) take(readAnswersOnto(held_, true, found_), keys);
}

void AnswerListener::take(const AnswersRead& read, std::vector<std::uint8_t>& keys) {
  // Each answer is learned once, whole, on top of those before it, as from all the bytes at once.
  const FoundSettings before = std::exchange(found_, read.found);
  keys.insert(keys.end(), read.otherBytes.begin(), read.otherBytes.end());
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(read.used));
  news_ = news_ || found_ != before || (read.complete && !complete_);
  complete_ = complete_ || read.complete;
}

void appendDrawingModes(std::string& out) {
  out += sequence::insertModeOff;
  appendDecMode(out, originModeNumber, false);
  out += sequence::wholeScrollRegion;
  for (const int mode : mouseTrackingModes) appendDecMode(out, mode, false);
}

void appendFoundModes(std::string& out, const FoundSettings& found, CursorSpot spot) {
  appendDecMode(out, autowrapMode, found.autowrap.value_or(true));
  appendDecMode(out, cursorKeysMode, found.cursorKeys.value_or(false));
  out += found.keypad.value_or(false) ? sequence::keypadApplication : sequence::keypadNumeric;
  appendDecMode(out, bracketedPasteMode, found.bracketedPaste.value_or(false));
  if (found.insertMode.value_or(false)) out += sequence::insertModeOn;
  for (std::size_t i = 0; i < mouseTrackingModes.size(); ++i) {
    if (found.mouseTracking[i].value_or(false)) appendDecMode(out, mouseTrackingModes[i], true);
  }
  if (!found.originMode.value_or(false)) return;
  appendDecMode(out, originModeNumber, true);
  // The scroll region is the whole screen, so the position means the same with origin mode.
  if (spot.row > 0) {
    out += sequence::csi;
    appendNumber(out, spot.row);
    out.push_back(';');
    appendNumber(out, std::max(spot.column, 1));
    out.push_back('H');
  }
}

void appendKeyModes(std::string& out) {
  appendDecMode(out, cursorKeysMode, true);
  out += sequence::keypadNumeric;
  appendDecMode(out, bracketedPasteMode, true);
}

void appendFoundCursorStyle(std::string& out, const FoundSettings& found, int unknown) {
  out += sequence::csi;
  appendNumber(out, found.cursorStyle.value_or(unknown));
  out += sequence::cursorStyleEnd;
}

}  // namespace gainwise::terminal
