#include "fuzz/watched_machine.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>

#include "platform/posix/key_stream.hpp"

namespace gainwise::fuzzing {

void failCheck(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

void WatchedMachine::countCall() {
  check(++callsSinceKey_ <= callsPerKeyLimit, "bounded work for one key");
}

void WatchedMachine::applyResizesDue() {
  while (nextResize_ < resizes.size() && resizes[nextResize_].afterKeys <= keysTaken_) {
    const WindowResize& resize = resizes[nextResize_++];
    columns_ = resize.columns;
    rows_ = resize.rows;
    if (!renderToTerminal || shownCells().empty()) continue;
    out_.clear();
    if (columns_ < screenColumns || rows_ < screenRows) {
      posix::appendTooSmall(out_, shadow_, columns_, rows_);
    } else {
      posix::appendRepaint(out_, shownView(), shadow_, posix::RenderStyle{}, columns_, rows_);
    }
    bytesRendered_ += out_.size();
  }
}

void WatchedMachine::render(const ScreenView& view) {
  if (!renderToTerminal || columns_ < screenColumns || rows_ < screenRows) return;
  out_.clear();
  posix::appendChanges(out_, view, shadow_, posix::RenderStyle{});
  // Every cell at most once, in the longest form the renderer has for a cell and its colours.
  check(out_.size() <= 64 * 1024, "a bounded number of bytes for one screen");
  bytesRendered_ += out_.size();
}

void WatchedMachine::showScreen(const ScreenView& view) {
  countCall();
  check(view.cursorRow >= 1 && view.cursorRow <= view.rows, "cursor row on the screen");
  check(view.cursorColumn >= 1 && view.cursorColumn <= view.width, "cursor column on the screen");
  check(view.cells.size() == static_cast<std::size_t>(view.rows * view.width), "whole screen");
  if (view.cursorVisible &&
      std::find(inputRows.begin(), inputRows.end(), view.cursorRow) == inputRows.end()) {
    inputRows.push_back(view.cursorRow);
  }
  MemoryMachine::showScreen(view);
  render(shownView());
  if (screenCheck != nullptr) screenCheck(shownView(), *this);
}

void WatchedMachine::rowScrolledOff(std::span<const Cell> row) {
  countCall();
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

// The keys the stream has completed, into the machine's script.
std::size_t scriptDecodedKeys(posix::KeyStream& stream, MemoryMachine& machine) {
  std::size_t keys = 0;
  for (; stream.keyReady(); ++keys) machine.pressKey(stream.takeKey());
  return keys;
}

}  // namespace

std::size_t scriptFromTerminalBytes(const std::uint8_t* data, std::size_t size,
                                    WatchedMachine& machine, bool cp437, bool lineFeedIsEnter) {
  posix::KeyStream stream(
      {cp437 ? posix::KeyEncoding::cp437 : posix::KeyEncoding::utf8, lineFeedIsEnter});
  std::size_t keys = 0;
  const auto decodeAfter = [&](Duration quiet) {
    stream.decode(quiet);
    keys += scriptDecodedKeys(stream, machine);
    // Quiet as long as what is begun may wait decides it.
    const std::optional<Duration> patience = stream.patience();
    check(!patience || quiet < *patience, "a quiet input always decodes");
  };
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t header = data[at++];
    const std::size_t length = std::min<std::size_t>(header & 0x0F, size - at);
    stream.add({data + at, length});
    at += length;
    decodeAfter(Duration::zero());
    switch (afterChunk(header)) {
      case After::nothing:
        break;
      case After::shortGap:
        machine.letTimePass(milliseconds(10));
        decodeAfter(milliseconds(10));
        break;
      case After::longGap:
        machine.letTimePass(milliseconds(100));
        decodeAfter(milliseconds(100));
        break;
      case After::breakKey:
        machine.pressBreak();
        break;
      case After::breakDuringSleep:
        machine.pressBreakDuringNextSleep();
        break;
      case After::resize: {
        WindowResize resize = windowSizes[(header >> 4) == 13 ? 0 : (header & 0x07)];
        resize.afterKeys = keys;
        machine.resizes.push_back(resize);
        break;
      }
    }
  }
  decodeAfter(posix::inputEnded);
  return keys;
}

}  // namespace gainwise::fuzzing
