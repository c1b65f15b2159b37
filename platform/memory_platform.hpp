#pragma once
// A machine in memory, for tests: keys come from a script, time from a fake clock that only
// moves when the program waits, tones are recorded, and the display keeps what it was last
// shown.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace gainwise {

// Scan codes of the PC keyboard that the tests press.
namespace scan {
inline constexpr std::uint8_t enter = 0x1C, escape = 0x01, backspace = 0x0E, tab = 0x0F;
inline constexpr std::uint8_t home = 0x47, up = 0x48, pageUp = 0x49, left = 0x4B, right = 0x4D;
inline constexpr std::uint8_t end = 0x4F, down = 0x50, pageDown = 0x51, insert = 0x52;
inline constexpr std::uint8_t del = 0x53, f1 = 0x3B, f10 = 0x44, altA = 0x1E;
inline constexpr std::uint8_t ctrlLeft = 0x73, ctrlRight = 0x74, ctrlEnd = 0x75;
inline constexpr std::uint8_t ctrlPageDown = 0x76, ctrlHome = 0x77;
}  // namespace scan

struct ToneRecord {
  int hertz = 0;
  Duration length{};
  Instant start{};
  friend bool operator==(const ToneRecord&, const ToneRecord&) = default;
};

// Tests and benchmarks that watch a call or two derive from it and pass the call on.
class MemoryPlatform : public Platform {
 public:
  // --- The script, played in order ---
  // Each byte is a key with that character code; "\r" is Enter (code 13, scan 0x1C).
  void typeText(std::string_view bytes);
  void pressKey(KeyPress key);
  void pressExtended(std::uint8_t scanCode);  // character code 0
  void pressBreak();                          // the break key, between two keys
  void letTimePass(Duration span);            // the user pauses before the next key
  void pressBreakDuringNextSleep();           // the break key while the program waits for time
  // Once the script is used up, waitForKey reports a break, as the end of input does.

  // --- What the machine shows ---
  const std::vector<Cell>& shownCells() const { return shown_; }
  const ScreenView& shownView() const { return shownView_; }
  const std::vector<std::vector<Cell>>& scrolledOffRows() const { return scrolledOff_; }
  int clearCount() const { return clears_; }
  const std::vector<ToneRecord>& tones() const { return tones_; }
  int toneStops() const { return stops_; }  // stopTone calls so far
  bool watchingBreak() const { return onBreak_ != nullptr; }
  std::optional<int> finishedStatus() const { return status_; }
  Instant clock() const { return now_; }
  bool scriptUsedUp() const { return script_.empty(); }

  // --- Platform ---
  void showScreen(const ScreenView& view) override;
  void rowScrolledOff(std::span<const Cell> row) override;
  void screenCleared(const ScreenView& before) override;
  bool keyWaiting() override;
  KeyPress takeKey() override;
  void waitForKey() override;
  void watchBreak(BreakHandler handler) override { onBreak_ = handler; }
  Instant now() override { return now_; }
  void sleepUntil(Instant when) override;
  void startTone(int hertz, Duration length) override;
  void stopTone() override;
  void finish(int status) override { status_ = status; }

 private:
  struct Step {
    enum class Kind { key, breakKey, pause } kind = Kind::key;
    KeyPress key;
    Duration pause{};
  };
  // Plays pauses and breaks at the head of the script; stops at a key or at the end.
  void playUpToNextKey();

  std::deque<Step> script_;
  BreakHandler onBreak_ = nullptr;
  Instant now_{};
  std::vector<ToneRecord> tones_;
  std::vector<Cell> shown_;
  ScreenView shownView_;
  std::vector<std::vector<Cell>> scrolledOff_;
  int clears_ = 0;
  int stops_ = 0;
  bool breakDuringSleep_ = false;
  std::optional<int> status_;
};

// The screen as 25 rows of UTF-8 text joined by '\n', each row with its trailing blanks
// trimmed: the picture a test compares with.
std::string screenPicture(std::span<const Cell> cells, int width = screenColumns);
// One row (from 1) as UTF-8, trailing blanks trimmed.
std::string rowPicture(std::span<const Cell> cells, int row, int width = screenColumns);

}  // namespace gainwise
