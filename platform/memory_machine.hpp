#pragma once
// A machine in memory, for tests: keys come from a script, time from a fake clock that only
// moves when the program waits, tones are recorded, and the display keeps what it was last
// shown.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard_buffer.hpp"
#include "platform/pc_keys.hpp"
#include "platform/platform.hpp"

namespace gainwise {

struct ToneRecord {
  int hertz = 0;
  Duration length{};
  Instant start{};
  friend bool operator==(const ToneRecord&, const ToneRecord&) = default;
};

// Tests, benchmarks and the fuzzers that watch a call or two derive from it and pass the call
// on.
class MemoryMachine : public Platform {
 public:
  // --- The script, played in order ---
  // Each byte is a key with that character code and no scan code; "\r" is Enter.
  void typeText(std::string_view bytes);
  void pressKey(KeyPress key);
  void pressExtended(std::uint8_t scanCode);  // character code 0
  void pressBreak();                          // the break key, between two keys
  void letTimePass(Duration span);            // the user pauses before the next key
  void pressBreakDuringNextSleep();           // the break key while the program waits for time
  // Once the script is used up, a wait for a key presses the break key, as the end of input
  // does.
  // Plays the pauses and breaks at the head of the script, as a wait for a key begins, and
  // takes no key.
  void playUpToNextKey();

  // --- What the machine shows ---
  const std::vector<Cell>& shownCells() const { return shown_.cells; }
  const ScreenView& shownView() const { return shown_.view; }
  const std::vector<std::vector<Cell>>& scrolledOffRows() const { return scrolledOff_; }
  int clearCount() const { return clears_; }
  const std::vector<ToneRecord>& tones() const { return tones_; }
  int toneStops() const { return stops_; }  // by stopTone or by a break press
  bool watchingBreak() const { return keyboard_.watchingBreak(); }
  bool breakLatched() const { return keyboard_.breakLatched(); }
  std::optional<int> finishedStatus() const { return status_; }
  Instant clock() const { return now_; }
  bool scriptUsedUp() const { return script_.empty() && !keyboard_.hasKey(); }

  // --- The seam ---
  void showScreen(const ScreenView& view) override;
  void rowScrolledOff(std::span<const Cell> row) override;
  void screenCleared(const ScreenView& before) override;
  KeyOrBreak nextKey() override;
  void watchBreak(bool on) override { keyboard_.watchBreak(on); }
  Instant now() override { return now_; }
  [[nodiscard]] bool sleepUntil(Instant when) override;
  void startTone(int hertz, Duration length) override;
  void stopTone() override;
  void finish(int status) override { status_ = status; }

 protected:
  // The program waits for a key with the script used up: the end of input presses the break
  // key next. Machines that watch the end of a session look here.
  virtual void waitingPastScript() {}

 private:
  struct Step {
    enum class Kind { key, breakKey, pause } kind = Kind::key;
    KeyPress key;
    Duration pause{};
  };
  // What the break key does while it is watched: the tone stops, the press is latched.
  void breakPressed();

  std::deque<Step> script_;
  // The script's keys reach it one at a time, as the program waits for them.
  KeyboardBuffer keyboard_;
  Instant now_{};
  std::vector<ToneRecord> tones_;
  KeptView shown_;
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
