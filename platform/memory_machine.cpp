/*
 * Replays queued steps against a clock that moves only through scripted pauses and sleeps, and
 * records the program's output for inspection. A wait for a key first applies the pauses and
 * breaks at the head of the queue, then moves one key into the keyboard buffer and takes from
 * there, so the buffer's break rules apply here too.
 */
#include "platform/memory_machine.hpp"

#include <stdexcept>
#include <utility>

#include "platform/cp437.hpp"

namespace gainwise {

void MemoryMachine::typeText(std::string_view bytes) {
  for (const char byte : bytes) {
    const auto code = static_cast<std::uint8_t>(byte);
    pressKey({code, byte == '\r' ? scan::enter : scan::none});
  }
}

void MemoryMachine::pressKey(KeyPress key) {
  script_.push_back({Step::Kind::key, key, {}});
}

void MemoryMachine::pressExtended(std::uint8_t scanCode) {
  pressKey({0, scanCode});
}

void MemoryMachine::pressBreak() {
  script_.push_back({Step::Kind::breakKey, {}, {}});
}

void MemoryMachine::letTimePass(Duration span) {
  script_.push_back({Step::Kind::pause, {}, span});
}

void MemoryMachine::playUpToNextKey() {
  // Ends with the script empty or a key at its front, which lets nextKey read the front step's key
  // without checking its kind.
  while (!script_.empty() && script_.front().kind != Step::Kind::key) {
    const Step step = script_.front();
    script_.pop_front();
    if (step.kind == Step::Kind::pause) {
      now_ += step.pause;
    } else {
      breakPressed();
    }
  }
}

void MemoryMachine::breakPressed() {
  // An unwatched press is dropped and adds nothing to the stop count.
  if (keyboard_.latchBreak()) ++stops_;
}

void MemoryMachine::showScreen(const ScreenView& view) {
  shown_.keep(view);
}

void MemoryMachine::rowScrolledOff(std::span<const Cell> row) {
  scrolledOff_.emplace_back(row.begin(), row.end());
}

void MemoryMachine::screenCleared(const ScreenView&) {
  ++clears_;
}

KeyOrBreak MemoryMachine::nextKey() {
  playUpToNextKey();
  // Feeding a key only into an empty buffer means the push cannot find it full.
  if (!keyboard_.hasKey() && !script_.empty()) {
    keyboard_.push(script_.front().key);
    script_.pop_front();
  }
  if (!keyboard_.hasKey() && !keyboard_.breakLatched()) {
    waitingPastScript();
    breakPressed();
  }
  // With the break watched, a script of break then 'a' returns the break first; 'a' stays buffered
  // for the next call.
  if (const std::optional<KeyOrBreak> taken = keyboard_.take()) return *taken;
  // Nothing could end this wait: a test that forgot to watch the break key.
  throw std::logic_error("the script ran out with the break key unwatched");
}

void MemoryMachine::pressBreakDuringNextSleep() {
  breakDuringSleep_ = true;
}

bool MemoryMachine::sleepUntil(Instant when) {
  // The exchange clears the request even when the break is unwatched, so it affects one sleep at
  // most.
  if (std::exchange(breakDuringSleep_, false) && keyboard_.watchingBreak()) {
    breakPressed();
    return false;  // cut short at once: no time passes
  }
  // A time already past leaves the clock alone; it never runs backwards here.
  if (when > now_) now_ = when;
  return true;
}

void MemoryMachine::startTone(int hertz, Duration length) {
  tones_.push_back({hertz, length, now_});
}

void MemoryMachine::stopTone() {
  ++stops_;
}

std::string rowPicture(std::span<const Cell> cells, int row, int width) {
  std::string text;
  std::size_t used = 0;
  for (int column = 1; column <= width; ++column) {
    appendUtf8(text, cp437ToUnicode(cells[cellIndex(row, column, width)].code));
    // Marks the end of the last non-blank glyph in bytes, since a glyph may take several; blanks
    // inside the row survive the cut.
    if (text.back() != ' ') used = text.size();
  }
  text.resize(used);
  return text;
}

std::string screenPicture(std::span<const Cell> cells, int width) {
  std::string picture;
  const int rows = static_cast<int>(cells.size()) / width;
  for (int row = 1; row <= rows; ++row) {
    picture += rowPicture(cells, row, width);
    if (row < rows) picture += '\n';
  }
  return picture;
}

}  // namespace gainwise
