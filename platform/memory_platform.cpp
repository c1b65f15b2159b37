/*
 * Plays a scripted session in which a break calls the registered handler directly, and records
 * screens, scrolled rows and tones. Keys stay in the script until takeKey removes them; asking
 * whether one waits, waiting for one and taking one each first play the pauses and breaks ahead of
 * it. Those pauses and the sleeps move the clock that stamps the tones.
 */
#include "platform/memory_platform.hpp"

#include "platform/cp437.hpp"

namespace gainwise {

void MemoryPlatform::typeText(std::string_view bytes) {
  for (const char byte : bytes) {
    const auto code = static_cast<std::uint8_t>(byte);
    pressKey({code, code == 13 ? scan::enter : std::uint8_t{0}});
  }
}

void MemoryPlatform::pressKey(KeyPress key) {
  script_.push_back({Step::Kind::key, key, {}});
}

void MemoryPlatform::pressExtended(std::uint8_t scanCode) {
  pressKey({0, scanCode});
}

void MemoryPlatform::pressBreak() {
  script_.push_back({Step::Kind::breakKey, {}, {}});
}

void MemoryPlatform::letTimePass(Duration span) {
  script_.push_back({Step::Kind::pause, {}, span});
}

void MemoryPlatform::playUpToNextKey() {
  // Each step leaves the queue before it acts, so the handler sees a script without it. With no
  // handler set, a break is simply used up.
  while (!script_.empty() && script_.front().kind != Step::Kind::key) {
    const Step step = script_.front();
    script_.pop_front();
    if (step.kind == Step::Kind::pause) {
      now_ += step.pause;
    } else if (onBreak_ != nullptr) {
      onBreak_();
    }
  }
}

void MemoryPlatform::showScreen(const ScreenView& view) {
  shown_.assign(view.cells.begin(), view.cells.end());
  shownView_ = view;
  // The kept view takes its cells from this object's own copy, not from the caller's.
  shownView_.cells = shown_;
}

void MemoryPlatform::rowScrolledOff(std::span<const Cell> row) {
  scrolledOff_.emplace_back(row.begin(), row.end());
}

void MemoryPlatform::screenCleared(const ScreenView&) {
  ++clears_;
}

bool MemoryPlatform::keyWaiting() {
  playUpToNextKey();
  return !script_.empty();
}

KeyPress MemoryPlatform::takeKey() {
  playUpToNextKey();
  // An exhausted script gives a default KeyPress instead of reading the front of an empty queue.
  if (script_.empty()) return {};
  const KeyPress key = script_.front().key;
  script_.pop_front();
  return key;
}

void MemoryPlatform::waitForKey() {
  playUpToNextKey();
  // Running out of script counts as a break, and each further wait calls the handler again.
  if (script_.empty() && onBreak_ != nullptr) onBreak_();
}

void MemoryPlatform::pressBreakDuringNextSleep() {
  breakDuringSleep_ = true;
}

void MemoryPlatform::sleepUntil(Instant when) {
  if (breakDuringSleep_) {
    // Cleared before the call, so a sleep started inside the handler does not trigger it again.
    breakDuringSleep_ = false;
    if (onBreak_ != nullptr) onBreak_();
  }
  // Once the handler returns, the sleep still completes and the clock reaches its target.
  if (when > now_) now_ = when;
}

void MemoryPlatform::startTone(int hertz, Duration length) {
  tones_.push_back({hertz, length, now_});
}

void MemoryPlatform::stopTone() {
  ++stops_;
}

std::string rowPicture(std::span<const Cell> cells, int row, int width) {
  std::string text;
  // Rows count from 1: row 2 at width 80 starts at cell 80.
  const auto first = static_cast<std::size_t>((row - 1) * width);
  std::size_t used = 0;
  for (int column = 0; column < width; ++column) {
    appendUtf8(text, cp437ToUnicode(cells[first + static_cast<std::size_t>(column)].code));
    if (text.back() != ' ') used = text.size();
  }
  text.resize(used);
  return text;
}

std::string screenPicture(std::span<const Cell> cells, int width) {
  std::string picture;
  // Integer division leaves out an incomplete last row.
  const int rows = static_cast<int>(cells.size()) / width;
  for (int row = 1; row <= rows; ++row) {
    picture += rowPicture(cells, row, width);
    if (row < rows) picture += '\n';
  }
  return picture;
}

}  // namespace gainwise
