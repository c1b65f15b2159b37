#include "input/input_values.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/print.hpp"
#include "core/errors.hpp"
#include "core/number_text.hpp"
#include "input/line_entry.hpp"

namespace gainwise {

namespace {

using PendingValue = std::variant<Single, std::string>;

// A typed line read from left to right; the position only moves forward.
struct LineScan {
  std::string_view line;
  std::size_t position = 0;

  bool atEnd() const { return position >= line.size(); }
  char next() const { return line[position]; }
};

void skipBlanks(LineScan& scan) {
  while (!scan.atEnd() && isBlank(scan.next())) ++scan.position;
}

// A quoted field runs to the closing quote (or the end of the line); a plain one runs to the
// next comma and loses its trailing spaces.
std::string readStringField(LineScan& scan) {
  skipBlanks(scan);
  if (!scan.atEnd() && scan.next() == '"') {
    const std::size_t first = scan.position + 1;
    const std::size_t close = scan.line.find('"', first);
    if (close == std::string_view::npos) {
      scan.position = scan.line.size();
      return std::string{scan.line.substr(first)};
    }
    scan.position = close + 1;
    return std::string{scan.line.substr(first, close - first)};
  }
  const std::size_t first = scan.position;
  std::size_t stop = scan.line.find(',', first);
  if (stop == std::string_view::npos) stop = scan.line.size();
  scan.position = stop;
  std::string_view field = scan.line.substr(first, stop - first);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return std::string{field};
}

// After a field: blanks, then the end of the line after the last field, or else a comma before
// the next one. Nothing: the next field follows.
std::optional<LineVerdict> passFieldEnd(LineScan& scan, bool last) {
  skipBlanks(scan);
  if (last) return scan.atEnd() ? LineVerdict::accepted : LineVerdict::rejected;
  if (scan.atEnd() || scan.next() != ',') return LineVerdict::rejected;
  ++scan.position;
  return std::nullopt;
}

// Splits and converts the whole line into one pending value per target. Nothing here can
// fault: the number parser reports an overflow instead of raising it.
LineVerdict convertLine(std::string_view line, std::span<const InputTarget> targets,
                        std::vector<PendingValue>& pending) {
  LineScan scan{line};
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (std::holds_alternative<Single*>(targets[i])) {
      const ParseResult number = parseNumber(scan.line, scan.position);
      if (number.overflow) return LineVerdict::overflow;
      pending.emplace_back(number.value);
      scan.position = number.position;
    } else {
      pending.emplace_back(readStringField(scan));
    }
    if (const auto verdict = passFieldEnd(scan, i + 1 == targets.size())) return *verdict;
  }
  return LineVerdict::rejected;  // no targets: nothing can be assigned
}

void assignTargets(std::span<const InputTarget> targets, std::vector<PendingValue>& pending) {
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (Single* const* number = std::get_if<Single*>(&targets[i])) {
      **number = std::get<Single>(pending[i]);
    } else {
      *std::get<std::string*>(targets[i]) = std::move(std::get<std::string>(pending[i]));
    }
  }
}

std::string askForLine(std::string_view prompt, unsigned options) {
  // 1. The prompt wraps freely: no line-fit check. 2. "? ". 3. The edited line. 4. Its end.
  putText(prompt);
  if ((options & noQuestionMark) == 0) putText("? ");
  std::string line = readLine();
  if ((options & stayOnLine) == 0) endLine();
  return line;
}

}  // namespace

LineVerdict convertNumbers(std::string_view line, std::span<Single> values) {
  LineScan scan{line};
  for (std::size_t i = 0; i < values.size(); ++i) {
    const ParseResult number = parseNumber(scan.line, scan.position);
    if (number.overflow) return LineVerdict::overflow;
    values[i] = number.value;
    scan.position = number.position;
    if (const auto verdict = passFieldEnd(scan, i + 1 == values.size())) return *verdict;
  }
  return LineVerdict::rejected;
}

LineVerdict assignFields(std::string_view line, std::span<const InputTarget> targets) {
  std::vector<PendingValue> pending;
  pending.reserve(targets.size());
  const LineVerdict verdict = convertLine(line, targets, pending);
  if (verdict == LineVerdict::accepted) assignTargets(targets, pending);
  return verdict;
}

void inputValues(std::string_view prompt, unsigned options, std::span<const InputTarget> targets) {
  for (;;) {
    const std::string line = askForLine(prompt, options);
    const LineVerdict verdict = assignFields(line, targets);
    if (verdict == LineVerdict::accepted) return;
    // A number beyond the range is reported by the overflow's own message, not raised.
    if (verdict == LineVerdict::overflow) {
      putText(overflowError.message);
      endLine();
    }
    putText("?Redo from start");
    endLine();
  }
}

void inputValues(std::string_view prompt, unsigned options, Single& target) {
  const std::array<InputTarget, 1> targets{&target};
  inputValues(prompt, options, targets);
}

void inputValues(std::string_view prompt, unsigned options, std::string& target) {
  const std::array<InputTarget, 1> targets{&target};
  inputValues(prompt, options, targets);
}

}  // namespace gainwise
