/*
 * Puts a counting and checking layer over the memory machine, and turns raw fuzz bytes into the
 * script that such machines play. Each override counts its call and then hands it to the base
 * class; nextKey restarts the count when it delivers a key, and only then applies the window
 * resizes that have come due. showScreen compares the new view with the one shown before, passes
 * it to the base, and sends the difference to the terminal renderer. The shadow and its flag carry
 * the terminal's state from one screen or resize to the next.
 */
#include "fuzz/watched_machine.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>

#include "platform/terminal/key_stream.hpp"

namespace gainwise::fuzzing {

namespace {

// Cells are two bytes without padding, so equal bytes are equal cells.
static_assert(sizeof(Cell) == 2);

// The rows of the view, from the first, down to the last one that differs from the view
// before (none: 0); all of them for a view of another size.
int rowsChanged(const ScreenView& view, const ScreenView& before) {
  // Equal sizes are also what lets the comparisons below read the same number of bytes from both
  // views.
  if (view.width != before.width || view.rows != before.rows ||
      view.cells.size() != before.cells.size()) {
    return view.rows;
  }
  if (std::memcmp(view.cells.data(), before.cells.data(), view.cells.size_bytes()) == 0) return 0;
  const auto width = static_cast<std::size_t>(view.width);
  // Searching from the bottom makes the first difference found the last changed row: with changes
  // in rows 3 and 10 the result is 10, and rows 4 to 9 count as changed too.
  for (int row = view.rows; row >= 1; --row) {
    const std::size_t first = cellIndex(row, 1, view.width);
    if (std::memcmp(&view.cells[first], &before.cells[first], width * sizeof(Cell)) != 0) {
      return row;
    }
  }
  return 0;
}

bool sameCursor(const ScreenView& one, const ScreenView& other) {
  return one.cursorRow == other.cursorRow && one.cursorColumn == other.cursorColumn &&
         one.cursorVisible == other.cursorVisible && one.cursorTopLine == other.cursorTopLine;
}

}  // namespace

void failCheck(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

void WatchedMachine::countCall() {
  // The count rises before the comparison, so call 4000 passes and call 4001 aborts.
  check(++callsSinceKey_ <= callsPerKeyLimit, "bounded work for one key");
}

void WatchedMachine::applyResizesDue() {
  // Stops at the first entry not yet due, so an entry out of order would hold back those behind
  // it. nextResize_ never goes back, so each entry is applied once.
  while (nextResize_ < resizes.size() && resizes[nextResize_].afterKeys <= keysTaken_) {
    const WindowResize& resize = resizes[nextResize_++];
    // A terminal tells of a new size only; the same size again is no event.
    if (resize.columns == columns_ && resize.rows == rows_) continue;
    columns_ = resize.columns;
    rows_ = resize.rows;
    if (!renderToTerminal || shownCells().empty()) continue;
    out_.clear();
    // Both dimensions must fit. While the flag is false, the next render that fits sends the whole
    // view, because the shadow then holds something else.
    shadowHoldsShownView_ = columns_ >= screenColumns && rows_ >= screenRows;
    if (shadowHoldsShownView_) {
      terminal::appendRepaint(out_, shownView(), shadow_, terminal::RenderStyle{}, columns_, rows_);
    } else {
      terminal::appendTooSmall(out_, shadow_, columns_, rows_);
    }
    bytesRendered_ += out_.size();
  }
}

void WatchedMachine::render(const ScreenView& view, const Change& change) {
  if (!renderToTerminal) return;
  ScreenView drawn = view;
  if (shadowHoldsShownView_) {
    // The rows below the last changed one are on the terminal already, so the renderer, given
    // the rows down to it, sends the bytes it would send for the whole view; for an unchanged
    // view it would send none.
    if (change.rows == 0 && !change.cursor) return;
    // A cursor change alone gives 0 rows and no cells; the renderer is still called, since drawn
    // keeps the view's cursor fields.
    drawn.rows = change.rows;
    drawn.cells = view.cells.first(static_cast<std::size_t>(drawn.rows * drawn.width));
  }
  shadowHoldsShownView_ = columns_ >= screenColumns && rows_ >= screenRows;
  if (!shadowHoldsShownView_) return;
  out_.clear();
  terminal::appendChanges(out_, drawn, shadow_, terminal::RenderStyle{});
  // Every cell at most once, in the longest form the renderer has for a cell and its colours.
  check(out_.size() <= 64 * 1024, "a bounded number of bytes for one screen");
  bytesRendered_ += out_.size();
}

void WatchedMachine::showScreen(const ScreenView& view) {
  countCall();
  check(view.cursorRow >= 1 && view.cursorRow <= view.rows, "cursor row on the screen");
  check(view.cursorColumn >= 1 && view.cursorColumn <= view.width, "cursor column on the screen");
  // rowsChanged and render index and cut the cells by rows and width, so they rely on this size.
  check(view.cells.size() == static_cast<std::size_t>(view.rows * view.width), "whole screen");
  if (view.cursorVisible &&
      std::find(inputRows.begin(), inputRows.end(), view.cursorRow) == inputRows.end()) {
    inputRows.push_back(view.cursorRow);
  }
  Change change;
  // This must come before the base takes the view: until then shownView() is still the previous
  // screen.
  if (renderToTerminal) change = {rowsChanged(view, shownView()), !sameCursor(view, shownView())};
  MemoryMachine::showScreen(view);
  render(shownView(), change);
  if (screenCheck != nullptr) screenCheck(shownView(), *this);
}

void WatchedMachine::rowScrolledOff(std::span<const Cell> row) {
  countCall();
  // The text moves up one row: input rows 1 and 24 become 0 and 23, and the 0 is dropped below.
  for (int& inputRow : inputRows) --inputRow;
  std::erase_if(inputRows, [](int inputRow) { return inputRow < 1; });
  MemoryMachine::rowScrolledOff(row);
}

void WatchedMachine::screenCleared(const ScreenView& before) {
  countCall();
  inputRows.clear();
  MemoryMachine::screenCleared(before);
}

KeyOrBreak WatchedMachine::nextKey() {
  countCall();
  const KeyOrBreak next = MemoryMachine::nextKey();
  // A break neither counts as a key nor restarts the call count, so a loop that receives nothing
  // but breaks still reaches the limit.
  if (next.isBreak()) return next;
  callsSinceKey_ = 0;
  ++keysTaken_;
  applyResizesDue();
  return next;
}

void WatchedMachine::watchBreak(bool on) {
  countCall();
  MemoryMachine::watchBreak(on);
}

Instant WatchedMachine::now() {
  countCall();
  return MemoryMachine::now();
}

bool WatchedMachine::sleepUntil(Instant when) {
  countCall();
  return MemoryMachine::sleepUntil(when);
}

void WatchedMachine::startTone(int hertz, Duration length) {
  countCall();
  MemoryMachine::startTone(hertz, length);
}

void WatchedMachine::stopTone() {
  countCall();
  MemoryMachine::stopTone();
}

namespace {

using std::chrono::milliseconds;

// What a chunk's header says happens after its bytes.
enum class After { nothing, shortGap, longGap, breakKey, breakDuringSleep, resize };

// The high four bits choose: 0x83 means three bytes and then a long gap, and values 0 to 5 add
// nothing.
After afterChunk(std::uint8_t header) {
  switch (header >> 4) {
    case 6:
    case 7:
      return After::shortGap;
    case 8:
    case 9:
      return After::longGap;
    case 10:
    case 11:
      return After::breakKey;
    case 12:
      return After::breakDuringSleep;
    case 13:
    case 14:
    case 15:
      return After::resize;
    default:
      return After::nothing;
  }
}

constexpr std::array<WindowResize, 8> windowSizes{{
    {0, 80, 25},
    {0, 120, 40},
    {0, 79, 25},
    {0, 80, 24},
    {0, 40, 10},
    {0, 200, 60},
    {0, 0, 0},
    {0, 81, 26},
}};

}  // namespace

std::size_t scriptFromTerminalBytes(const std::uint8_t* data, std::size_t size,
                                    std::span<WatchedMachine* const> machines, bool cp437,
                                    bool lineFeedIsEnter) {
  terminal::KeyStream stream(
      {cp437 ? terminal::KeyEncoding::cp437 : terminal::KeyEncoding::utf8, lineFeedIsEnter});
  std::size_t keys = 0;
  const auto onEach = [machines](auto step) {
    for (WatchedMachine* machine : machines) step(*machine);
  };
  // Moves every key that is ready into all the scripts, counting it once however many machines
  // there are. Bytes that may still begin a longer key stay in the stream for the next call.
  const auto decodeAfter = [&](Duration quiet) {
    stream.decode(quiet);
    for (; stream.keyReady(); ++keys) {
      const KeyPress key = stream.takeKey();
      onEach([key](WatchedMachine& machine) { machine.pressKey(key); });
    }
    // Quiet as long as what is begun may wait decides it.
    const std::optional<Duration> patience = stream.patience();
    check(!patience || quiet < *patience, "a quiet input always decodes");
  };
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t header = data[at++];
    // The last chunk may promise more than is left: a header asking for 15 bytes with 4 remaining
    // takes 4.
    const std::size_t length = std::min<std::size_t>(header & 0x0F, size - at);
    stream.add({data + at, length});
    at += length;
    decodeAfter(Duration::zero());
    switch (afterChunk(header)) {
      case After::nothing:
        break;
      case After::shortGap:
        // The scripts and the decoder get the same pause, and the scripts get it first, so a key
        // decided by the silence comes after it.
        onEach([](WatchedMachine& machine) { machine.letTimePass(milliseconds(10)); });
        decodeAfter(milliseconds(10));
        break;
      case After::longGap:
        onEach([](WatchedMachine& machine) { machine.letTimePass(milliseconds(100)); });
        decodeAfter(milliseconds(100));
        break;
      case After::breakKey:
        onEach([](WatchedMachine& machine) { machine.pressBreak(); });
        break;
      case After::breakDuringSleep:
        onEach([](WatchedMachine& machine) { machine.pressBreakDuringNextSleep(); });
        break;
      case After::resize: {
        // High bits 13 always pick the first size; 14 and 15 index the table with the low three
        // bits, which are also part of the length. 0xEA takes up to ten bytes and then entry 2, 79
        // by 25.
        WindowResize resize = windowSizes[(header >> 4) == 13 ? 0 : (header & 0x07)];
        // The count of keys scripted so far never falls, which keeps each machine's resizes in the
        // order applyResizesDue needs.
        resize.afterKeys = keys;
        onEach([resize](WatchedMachine& machine) { machine.resizes.push_back(resize); });
        break;
      }
    }
  }
  // No more bytes can come, so what still waits in the stream is decided now, and its keys are
  // part of the returned count.
  decodeAfter(terminal::inputEnded);
  return keys;
}

}  // namespace gainwise::fuzzing
