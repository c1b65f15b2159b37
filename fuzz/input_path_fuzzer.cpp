// The whole input path on the in-memory machine: terminal bytes through the key decoder (with
// pauses, so that Esc timeouts and split sequences happen), the break key and window resizes
// mixed in, then line entry and the input operation with one number or one string target.
//
// Each input is run twice from the same start. The first run is the model: the prompt, "? ",
// readLine and an independent reading of the field rules for one target, with the messages the
// input operation prints for a refused line. The second run calls inputValues itself. Both must
// take the same keys, draw the same screen and end alike, and every value inputValues returns
// must be the one the model accepted for that line.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/print.hpp"
#include "console/text_screen.hpp"
#include "core/number_text.hpp"
#include "fuzz/watched_machine.hpp"
#include "input/input_values.hpp"
#include "input/line_entry.hpp"
#include "program/program.hpp"

namespace gainwise::fuzzing {
namespace {

enum class Target { lineOnly, number, text };
using Reply = std::variant<Single, std::string>;

struct Case {
  Target target = Target::lineOnly;
  unsigned options = 0;
  bool cp437 = false;
  bool lineFeedIsEnter = false;
  CursorPosition start;
  std::string_view prompt;
  bool render = false;
  const std::uint8_t* keys = nullptr;
  std::size_t keyBytes = 0;
};

// One run: its case, and the replies each finished input returned.
struct Run {
  const Case* fuzzCase = nullptr;
  std::vector<Reply> replies;
  const std::vector<Reply>* expected = nullptr;  // the model's, for the real run
};
Run* currentRun = nullptr;

constexpr std::array<CursorPosition, 8> startPositions{
    {{1, 1}, {12, 40}, {23, 70}, {24, 1}, {24, 70}, {24, 79}, {24, 80}, {1, 80}}};
constexpr std::array<std::string_view, 3> prompts{
    "", "To Continue Press <ENTER>. ",
    "A prompt longer than one row of the screen, which wraps past column eighty onto the next "
    "row "};

// --- The field rules for one target, read independently of the input operation ---

enum class Verdict { accepted, refused, overflow };
struct FieldReading {
  Verdict verdict = Verdict::refused;
  Reply value;
};

constexpr std::string_view blanks = " \t\n";

bool onlyBlanksFrom(std::string_view line, std::size_t position) {
  return position >= line.size() || line.find_first_not_of(blanks, position) == line.npos;
}

// A number, then nothing but blanks.
FieldReading readNumberLine(std::string_view line) {
  const ParseResult number = parseNumber(line, 0);
  if (number.overflow) return {Verdict::overflow, Single{}};
  if (!onlyBlanksFrom(line, number.position)) return {Verdict::refused, Single{}};
  return {Verdict::accepted, number.value};
}

// Leading blanks are dropped. A quoted text runs to the next quote or the end, and only blanks
// may follow it; a plain text may not hold a comma (that would be a second field) and loses
// its trailing spaces.
FieldReading readTextLine(std::string_view line) {
  const std::size_t first = line.find_first_not_of(blanks);
  if (first == line.npos) return {Verdict::accepted, std::string{}};
  if (line[first] == '"') {
    const std::size_t close = line.find('"', first + 1);
    if (close == line.npos) return {Verdict::accepted, std::string{line.substr(first + 1)}};
    if (!onlyBlanksFrom(line, close + 1)) return {Verdict::refused, std::string{}};
    return {Verdict::accepted, std::string{line.substr(first + 1, close - first - 1)}};
  }
  if (line.find(',', first) != line.npos) return {Verdict::refused, std::string{}};
  std::string_view text = line.substr(first);
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  return {Verdict::accepted, std::string{text}};
}

// --- The two runs ---

void checkCursorOnScreen() {
  const CursorPosition cursor = getCursor();
  check(cursor.row >= 1 && cursor.row <= screenRows, "cursor row after the line");
  check(cursor.column >= 1 && cursor.column <= screenColumns, "cursor column after the line");
}

void startAt(const Case& fuzzCase) {
  setCursor(fuzzCase.start.row, fuzzCase.start.column);
}

[[noreturn]] void runModel() {
  Run& run = *currentRun;
  const Case& fuzzCase = *run.fuzzCase;
  startAt(fuzzCase);
  for (;;) {
    putText(fuzzCase.prompt);
    if ((fuzzCase.options & noQuestionMark) == 0) putText("? ");
    const std::string line = readLine();
    check(line.size() <= 255, "a line of at most 255 characters");
    checkCursorOnScreen();
    if ((fuzzCase.options & stayOnLine) == 0) endLine();
    if (fuzzCase.target == Target::lineOnly) {
      run.replies.emplace_back(line);
      continue;
    }
    const FieldReading reading =
        fuzzCase.target == Target::number ? readNumberLine(line) : readTextLine(line);
    if (reading.verdict == Verdict::accepted) {
      run.replies.push_back(reading.value);
      continue;
    }
    if (reading.verdict == Verdict::overflow) {
      putText("Overflow");
      endLine();
    }
    putText("?Redo from start");
    endLine();
  }
}

// A value the model did not return for this input, so that an input that returned without
// assigning its target shows.
Reply differentFrom(const Reply& expected) {
  if (const Single* number = std::get_if<Single>(&expected)) {
    return *number == exactSingle(7) ? exactSingle(8) : exactSingle(7);
  }
  return std::string(256, 'x');
}

[[noreturn]] void runInputValues() {
  Run& run = *currentRun;
  const Case& fuzzCase = *run.fuzzCase;
  startAt(fuzzCase);
  for (;;) {
    const std::size_t index = run.replies.size();
    const bool modelAccepts = index < run.expected->size();
    Reply target = modelAccepts                        ? differentFrom((*run.expected)[index])
                   : fuzzCase.target == Target::number ? Reply{Single{}}
                                                       : Reply{std::string{}};
    if (Single* number = std::get_if<Single>(&target)) {
      inputValues(fuzzCase.prompt, fuzzCase.options, *number);
    } else {
      inputValues(fuzzCase.prompt, fuzzCase.options, std::get<std::string>(target));
      check(std::get<std::string>(target).size() <= 255, "a text of at most 255 characters");
    }
    check(modelAccepts, "inputValues returned for a line the model refused");
    check(target == (*run.expected)[index], "inputValues assigned the accepted field");
    run.replies.push_back(std::move(target));
  }
}

// One run on its machine, which keeps what the run showed and took.
void runOnce(Run& run, WatchedMachine& machine, void (*application)()) {
  currentRun = &run;
  const int status = runProgram(machine, application);
  currentRun = nullptr;
  check(machine.finishedStatus() == status, "the machine was told the ending status");
  // The script ends with the break that the end of input stands for.
  check(status == 3, "the input ends only through the break");
}

Case caseFrom(const std::uint8_t* data, std::size_t size) {
  Case fuzzCase;
  const std::uint8_t mode = data[0];
  const std::uint8_t look = data[1];
  constexpr std::array<Target, 4> targets{Target::lineOnly, Target::number, Target::text,
                                          Target::number};
  fuzzCase.target = targets[mode & 3];
  fuzzCase.options = (mode & 4) != 0 ? stayOnLine : 0;
  fuzzCase.cp437 = (mode & 8) != 0;
  fuzzCase.lineFeedIsEnter = (mode & 16) != 0;
  fuzzCase.start = startPositions[mode >> 5];
  fuzzCase.prompt = prompts[(look & 0x7F) % prompts.size()];
  fuzzCase.render = (look & 0x80) != 0;
  fuzzCase.keys = data + 2;
  fuzzCase.keyBytes = size - 2;
  return fuzzCase;
}

}  // namespace
}  // namespace gainwise::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gainwise::fuzzing;
  if (size < 2 || size > 4096) return 0;
  const Case fuzzCase = caseFrom(data, size);
  const bool twoRuns = fuzzCase.target != Target::lineOnly;
  WatchedMachine modelMachine;
  std::optional<WatchedMachine> realMachine;
  if (twoRuns) realMachine.emplace();
  // The real run has to draw the model's screens, which the renderer has had already.
  modelMachine.renderToTerminal = fuzzCase.render;
  const std::array<WatchedMachine*, 2> machines{&modelMachine,
                                                realMachine ? &*realMachine : nullptr};
  scriptFromTerminalBytes(fuzzCase.keys, fuzzCase.keyBytes,
                          std::span(machines).first(twoRuns ? 2 : 1), fuzzCase.cp437,
                          fuzzCase.lineFeedIsEnter);
  Run model{&fuzzCase, {}, nullptr};
  runOnce(model, modelMachine, &runModel);
  if (!twoRuns) return 0;
  Run real{&fuzzCase, {}, &model.replies};
  runOnce(real, *realMachine, &runInputValues);
  check(real.replies == model.replies, "inputValues returned the model's replies");
  check(realMachine->keysTaken() == modelMachine.keysTaken(), "inputValues took the model's keys");
  check(realMachine->shownCells() == modelMachine.shownCells(),
        "inputValues drew the model's screen");
  return 0;
}
