// The terminal's byte budget and the key stream's speed. The byte counts are exact for a
// given change; a run that breaks the budget ends with an error.
#include <benchmark/benchmark.h>

#include <numeric>
#include <string>
#include <vector>

#include "app/converter.hpp"
#include "bench/session_screens.hpp"
#include "platform/memory_machine.hpp"
#include "platform/posix/terminal_kind.hpp"
#include "platform/terminal/key_stream.hpp"
#include "platform/terminal/renderer.hpp"
#include "platform/terminal/text_output.hpp"
#include "program/program.hpp"

namespace {

using namespace gainwise;
using namespace gainwise::terminal;

// The style of a terminal that erases in the current colours with the erase and repeat codes
// (xterm-256color), and of one that does not (tmux-256color): today's way, in a window of the
// screen's size, as ncurses's peer draws in.
RenderStyle erasingStyle() {
  RenderStyle style;
  style.erases = true;
  style.repeats = true;
  style.screenFillsWindow = true;
  return style;
}
RenderStyle plainStyle() {
  RenderStyle style;
  style.screenFillsWindow = true;
  return style;
}

// The first screen the program shows: its title screen, taken from a run on the memory
// machine.
class FirstScreen final : public MemoryMachine {
 public:
  std::vector<Cell> cells;
  ScreenView view;
  void showScreen(const ScreenView& shown) override {
    if (cells.empty()) {
      cells.assign(shown.cells.begin(), shown.cells.end());
      view = shown;
      view.cells = cells;
    }
    MemoryMachine::showScreen(shown);
  }
};

const FirstScreen& titleScreen() {
  static FirstScreen machine;
  if (machine.cells.empty()) runProgram(machine, runConverterDialogue);
  return machine;
}

void firstFullScreen(benchmark::State& state) {
  const FirstScreen& title = titleScreen();
  std::size_t glyphBytes = 0;
  for (const Cell cell : title.cells) {
    std::string glyph;
    appendGlyph(glyph, cell.code, GlyphSet::utf8);
    glyphBytes += glyph.size();
  }
  const auto drawn = [&title](const RenderStyle& style) {
    TerminalShadow shown;
    std::string bytes;
    appendTakeOver(bytes, shown);
    bytes.clear();
    appendChanges(bytes, title.view, shown, style);
    return bytes.size();
  };
  std::size_t sent = 0;
  for (auto _ : state) {
    sent = drawn(plainStyle());
    benchmark::DoNotOptimize(sent);
  }
  const double budget = 1.2 * static_cast<double>(glyphBytes) + 8.0 * screenRows;
  state.counters["bytes"] = static_cast<double>(sent);
  state.counters["bytesErasing"] = static_cast<double>(drawn(erasingStyle()));
  state.counters["glyphBytes"] = static_cast<double>(glyphBytes);
  state.counters["budget"] = budget;
  if (static_cast<double>(sent) > budget) state.SkipWithError("over the byte budget");
}
BENCHMARK(firstFullScreen);

// The same screen as the lines of a transcript, as output that is no terminal gets it.
void transcriptScreen(benchmark::State& state) {
  const FirstScreen& title = titleScreen();
  std::string bytes;
  for (auto _ : state) {
    bytes.clear();
    appendTextScreen(bytes, title.cells, screenColumns, GlyphSet::utf8);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(transcriptScreen);

void typedCharacter(benchmark::State& state) {
  const FirstScreen& title = titleScreen();
  std::vector<Cell> cells = title.cells;
  ScreenView view = title.view;
  view.cells = cells;
  TerminalShadow shown;
  std::string bytes;
  appendChanges(bytes, view, shown, {});
  std::size_t sent = 0;
  std::uint8_t typed = '0';
  for (auto _ : state) {
    // 1. A key echoed at the cursor, 2. the cursor one column on, 3. the difference sent.
    cells[cellIndex(view.cursorRow, view.cursorColumn)].code = typed;
    typed = typed == '9' ? '0' : static_cast<std::uint8_t>(typed + 1);
    ++view.cursorColumn;
    if (view.cursorColumn > 70) view.cursorColumn = title.view.cursorColumn;
    bytes.clear();
    appendChanges(bytes, view, shown, {});
    sent = std::max(sent, bytes.size());
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["mostBytes"] = static_cast<double>(sent);
  if (sent > 16) state.SkipWithError("a typed character costs more than 16 bytes");
}
BENCHMARK(typedCharacter);

// The bytes sent for each screen of a session, from the terminal just taken over.
std::vector<std::size_t> bytesOfEachScreen(const bench::SessionScreens& session,
                                           const RenderStyle& style) {
  TerminalShadow shown;
  std::string bytes;
  appendTakeOver(bytes, shown);
  std::vector<std::size_t> sent;
  for (std::size_t i = 0; i < session.views.size(); ++i) {
    bytes.clear();
    appendChanges(bytes, session.view(i), shown, style);
    sent.push_back(bytes.size());
  }
  return sent;
}

std::size_t bytesOfEditKey(const bench::EditKey& edit, const RenderStyle& style) {
  bench::SessionScreens session;
  bench::runEditKey(session, edit);
  const std::vector<std::size_t> sent = bytesOfEachScreen(session, style);
  return sent.at(sent.size() - 2);
}

// Each edit key's bytes, on a terminal that erases (the key's name) and on one that does not
// (the name and "Plain").
void editKeys(benchmark::State& state) {
  std::size_t most = 0;
  for (auto _ : state) {
    for (const bench::EditKey& edit : bench::editKeys()) {
      const std::size_t sent = bytesOfEditKey(edit, erasingStyle());
      state.counters[edit.name] = static_cast<double>(sent);
      state.counters[std::string(edit.name) + "Plain"] =
          static_cast<double>(bytesOfEditKey(edit, plainStyle()));
      if (edit.oneCell) most = std::max(most, sent);
    }
  }
  state.counters["mostOfOneCell"] = static_cast<double>(most);
  if (most > 8) state.SkipWithError("an edit key of one cell costs more than 8 bytes");
}
BENCHMARK(editKeys)->Iterations(1);

void decodeKeyStream(benchmark::State& state) {
  std::string typed;
  for (int i = 0; i < 100; ++i) typed += "12.5\x1b[D\x1b[1;5C\x1b[3~\xc3\xa9\x7f\r";
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(typed.data()),
                                            typed.size());
  for (auto _ : state) {
    KeyStream stream({});
    stream.add(bytes);
    stream.decode(inputEnded);
    std::size_t keys = 0;
    for (; stream.keyReady(); ++keys) benchmark::DoNotOptimize(stream.takeKey());
    benchmark::DoNotOptimize(keys);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(typed.size()));
}
BENCHMARK(decodeKeyStream);

// A cell changes for the eye when its glyph changes, or its colours where they can be seen:
// the background always, the foreground unless the glyph is blank.
bool looksDifferent(Cell was, Cell is) {
  const auto blank = [](std::uint8_t code) { return code == 0 || code == 32 || code == 255; };
  if (blank(was.code) != blank(is.code) || (!blank(is.code) && was.code != is.code)) return true;
  if (((was.attribute ^ is.attribute) & 0x70) != 0) return true;
  return !blank(is.code) && ((was.attribute ^ is.attribute) & 0x0F) != 0;
}

// The title, the notice, a conversion of each kind with its typing, and the farewell: the bytes
// sent against the lower bound, the UTF-8 bytes of the cells that change from screen to screen.
void wholeSessionBytes(benchmark::State& state) {
  bench::SessionScreens session;
  session.typeText(bench::wholeSessionKeys);
  runProgram(session, runConverterDialogue);
  std::size_t lowerBound = 0;
  std::vector<Cell> previous(screenRows * screenColumns, Cell{});  // the cleared terminal
  for (const auto& frame : session.frames) {
    for (std::size_t i = 0; i < frame.size(); ++i) {
      if (!looksDifferent(previous[i], frame[i])) continue;
      std::string glyph;
      appendGlyph(glyph, frame[i].code, GlyphSet::utf8);
      lowerBound += glyph.size();
    }
    previous = frame;
  }
  const auto total = [&session](const RenderStyle& style) {
    const std::vector<std::size_t> each = bytesOfEachScreen(session, style);
    return std::accumulate(each.begin(), each.end(), std::size_t{0});
  };
  std::size_t sent = 0;
  for (auto _ : state) {
    sent = total(erasingStyle());
    benchmark::DoNotOptimize(sent);
  }
  TerminalShadow shown;
  std::string bytes;
  appendTakeOver(bytes, shown);
  appendHandBack(bytes, {});
  const std::size_t framing = bytes.size();
  state.counters["screens"] = static_cast<double>(session.frames.size());
  state.counters["bytes"] = static_cast<double>(sent);
  state.counters["bytesPlain"] = static_cast<double>(total(plainStyle()));
  state.counters["lowerBound"] = static_cast<double>(lowerBound);
  state.counters["takeOverAndHandBack"] = static_cast<double>(framing);
  const std::vector<std::size_t> each = bytesOfEachScreen(session, erasingStyle());
  for (std::size_t menu = 0; menu < bench::menuRedraws.size(); ++menu) {
    state.counters["menu" + std::to_string(menu + 1)] =
        static_cast<double>(each.at(bench::menuRedraws[menu]));
  }
}
BENCHMARK(wholeSessionBytes);

// The start's one look into the terminfo database, on the reader's own thread.
void terminfoLookUp(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(posix::lookUpTerminfo("xterm-256color"));
  }
}
BENCHMARK(terminfoLookUp);

}  // namespace

BENCHMARK_MAIN();
