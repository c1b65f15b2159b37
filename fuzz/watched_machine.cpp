#include "fuzz/watched_machine.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/posix/key_decoder.hpp"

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
    if (!renderToTerminal || memory.shownCells().empty()) continue;
    out_.clear();
    if (columns_ < screenColumns || rows_ < screenRows) {
      posix::appendTooSmall(out_, shadow_, columns_, rows_);
    } else {
      posix::appendRepaint(out_, memory.shownView(), shadow_, posix::RenderStyle{}, columns_,
                           rows_);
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
  memory.showScreen(view);
  render(memory.shownView());
  if (screenCheck != nullptr) screenCheck(memory.shownView(), *this);
}

void WatchedMachine::rowScrolledOff(std::span<const Cell> row) {
  countCall();
  for (int& inputRow : inputRows) --inputRow;
  std::erase_if(inputRows, [](int inputRow) { return inputRow < 1; });
  memory.rowScrolledOff(row);
}

void WatchedMachine::screenCleared(const ScreenView& before) {
  countCall();
  inputRows.clear();
  memory.screenCleared(before);
}

bool WatchedMachine::keyWaiting() {
  countCall();
  return memory.keyWaiting();
}

KeyPress WatchedMachine::takeKey() {
  callsSinceKey_ = 0;
  ++keysTaken_;
  applyResizesDue();
  return memory.takeKey();
}

void WatchedMachine::waitForKey() {
  countCall();
  memory.waitForKey();
}

void WatchedMachine::watchBreak(BreakHandler handler) {
  countCall();
  memory.watchBreak(handler);
}

Instant WatchedMachine::now() {
  countCall();
  return memory.now();
}

void WatchedMachine::sleepUntil(Instant when) {
  countCall();
  memory.sleepUntil(when);
}

void WatchedMachine::startTone(int hertz, Duration length) {
  countCall();
  memory.startTone(hertz, length);
}

void WatchedMachine::stopTone() {
  countCall();
  memory.stopTone();
}

void WatchedMachine::finish(int status) {
  memory.finish(status);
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

struct Decoding {
  WatchedMachine& machine;
  posix::KeyDecoderOptions options;
  std::vector<std::uint8_t> pending;
  DecodedScript script;

  // Takes every key the decoder can complete after this much quiet.
  void decodeAfter(Duration quiet) {
    std::size_t start = 0;
    while (start < pending.size()) {
      const std::span<const std::uint8_t> rest(pending.data() + start, pending.size() - start);
      const posix::DecodedKey decoded = posix::decodeKey(rest, quiet, options);
      ++script.decoderCalls;
      check(decoded.used <= rest.size(), "the decoder takes no more than it has");
      if (decoded.used == 0) {
        check(quiet != posix::inputEnded, "the ended input always decodes");
        break;
      }
      machine.memory.pressKey(decoded.key);
      ++script.keys;
      start += decoded.used;
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(start));
  }
};

}  // namespace

DecodedScript scriptFromTerminalBytes(const std::uint8_t* data, std::size_t size,
                                      WatchedMachine& machine, bool cp437, bool lineFeedIsEnter) {
  Decoding decoding{machine,
                    {cp437 ? posix::KeyEncoding::cp437 : posix::KeyEncoding::utf8, lineFeedIsEnter},
                    {},
                    {}};
  std::size_t chunks = 0;
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t header = data[at++];
    const std::size_t length = std::min<std::size_t>(header & 0x0F, size - at);
    decoding.pending.insert(decoding.pending.end(), data + at, data + at + length);
    at += length;
    ++chunks;
    decoding.decodeAfter(Duration::zero());
    switch (afterChunk(header)) {
      case After::nothing:
        break;
      case After::shortGap:
        machine.memory.letTimePass(milliseconds(10));
        decoding.decodeAfter(milliseconds(10));
        break;
      case After::longGap:
        machine.memory.letTimePass(milliseconds(100));
        decoding.decodeAfter(milliseconds(100));
        break;
      case After::breakKey:
        machine.memory.pressBreak();
        break;
      case After::breakDuringSleep:
        machine.memory.pressBreakDuringNextSleep();
        break;
      case After::resize: {
        WindowResize resize = windowSizes[(header >> 4) == 13 ? 0 : (header & 0x07)];
        resize.afterKeys = decoding.script.keys;
        machine.resizes.push_back(resize);
        break;
      }
    }
  }
  decoding.decodeAfter(posix::inputEnded);
  check(decoding.pending.empty(), "every byte becomes a key once the input ends");
  // Each call either takes a key or waits for the next chunk: bounded work for every byte.
  check(decoding.script.decoderCalls <= decoding.script.keys + 3 * chunks + 1,
        "the decoder makes progress on every call");
  return decoding.script;
}

}  // namespace gainwise::fuzzing
