// The terminal's byte budget and the key stream's speed. The byte counts are exact for a
// given change; a run that breaks the budget ends with an error.
#include <benchmark/benchmark.h>

#include <numeric>
#include <string>
#include <vector>

#include "app/converter.hpp"
#include "platform/memory_machine.hpp"
#include "platform/posix/key_stream.hpp"
#include "platform/posix/renderer.hpp"
#include "platform/posix/text_output.hpp"
#include "program/program.hpp"

namespace {

using namespace gainwise;
using namespace gainwise::posix;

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
  std::size_t sent = 0;
  for (auto _ : state) {
    TerminalShadow shown;
    std::string bytes;
    appendTakeOver(bytes, shown);
    bytes.clear();
    appendChanges(bytes, title.view, shown, {});
    sent = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  const double budget = 1.2 * static_cast<double>(glyphBytes) + 8.0 * screenRows;
  state.counters["bytes"] = static_cast<double>(sent);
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

// Every screen a scripted session shows, in order.
class SessionScreens final : public MemoryMachine {
 public:
  std::vector<std::vector<Cell>> frames;
  std::vector<ScreenView> views;
  void showScreen(const ScreenView& shown) override {
    frames.emplace_back(shown.cells.begin(), shown.cells.end());
    views.push_back(shown);
    MemoryMachine::showScreen(shown);
  }
  // The bytes sent for each screen, from the terminal just taken over.
  std::vector<std::size_t> bytesOfEachScreen() const {
    TerminalShadow shown;
    std::string bytes;
    appendTakeOver(bytes, shown);
    std::vector<std::size_t> sent;
    for (std::size_t i = 0; i < views.size(); ++i) {
      ScreenView view = views[i];
      view.cells = frames[i];
      bytes.clear();
      appendChanges(bytes, view, shown, {});
      sent.push_back(bytes.size());
    }
    return sent;
  }
};

// The bytes an edit key costs at the menu's reply "12 345": at its end, and with the cursor
// three cells back from it (Left three times). The script's end after the key is the break,
// so the screen that waits for the next key is the last but one.
std::size_t bytesOfEditKey(KeyPress key, bool inside) {
  SessionScreens session;
  session.typeText("\r\r12 345");
  if (inside) session.typeText("\x1d\x1d\x1d");
  session.pressKey(key);
  runProgram(session, runConverterDialogue);
  const std::vector<std::size_t> sent = session.bytesOfEachScreen();
  return sent.at(sent.size() - 2);
}

void editKeys(benchmark::State& state) {
  // oneCell: the key changes one cell at most or only moves the cursor; the others rewrite
  // the cells they shift or blank, a byte or more each.
  struct EditKey {
    const char* name;
    KeyPress key;
    bool inside;
    bool oneCell;
  };
  const auto extended = [](ExtendedKey key, Modifier modifier = Modifier::none) {
    return extendedKeyPress(key, modifier);
  };
  const EditKey keys[] = {
      {"backspace", backspaceKey, false, true},
      {"left", extended(ExtendedKey::left), false, true},
      {"insert", extended(ExtendedKey::insert), false, true},
      {"typed", plainKeyPress('7'), false, true},
      {"right", extended(ExtendedKey::right), true, true},
      {"end", extended(ExtendedKey::end), true, true},
      {"deleteInside", extended(ExtendedKey::del), true, false},
      {"ctrlEndInside", extended(ExtendedKey::end, Modifier::ctrl), true, false},
      {"backspaceInside", backspaceKey, true, false},
      {"escape", escapeKey, false, false},
  };
  std::size_t most = 0;
  for (auto _ : state) {
    for (const EditKey& edit : keys) {
      const std::size_t sent = bytesOfEditKey(edit.key, edit.inside);
      state.counters[edit.name] = static_cast<double>(sent);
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
  SessionScreens session;
  session.typeText("\r\r1\r2\r1\r\r2\r1\r10\r\r3\r100\r1\r\r4\r\r");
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
  std::size_t sent = 0;
  for (auto _ : state) {
    const std::vector<std::size_t> each = session.bytesOfEachScreen();
    sent = std::accumulate(each.begin(), each.end(), std::size_t{0});
    benchmark::DoNotOptimize(sent);
  }
  TerminalShadow shown;
  std::string bytes;
  appendTakeOver(bytes, shown);
  appendHandBack(bytes, {});
  const std::size_t framing = bytes.size();
  state.counters["screens"] = static_cast<double>(session.frames.size());
  state.counters["bytes"] = static_cast<double>(sent);
  state.counters["lowerBound"] = static_cast<double>(lowerBound);
  state.counters["takeOverAndHandBack"] = static_cast<double>(framing);
}
BENCHMARK(wholeSessionBytes);

}  // namespace

BENCHMARK_MAIN();
