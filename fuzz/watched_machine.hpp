#pragma once
// The in-memory machine with a watcher on it, for the fuzzers: every call is counted and checked
// before the memory machine answers it. The watcher aborts on a cursor off the screen and on a
// runaway (too many machine calls between two keys), and can mirror the screen through the
// terminal renderer, with window resizes between keys.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/memory_machine.hpp"
#include "platform/terminal/renderer.hpp"

namespace gainwise::fuzzing {

[[noreturn]] void failCheck(const char* what);
inline void check(bool holds, const char* what) {
  if (!holds) failCheck(what);
}

struct WindowResize {
  std::size_t afterKeys = 0;  // applied when this many keys have been taken
  int columns = screenColumns;
  int rows = screenRows;
};

class WatchedMachine final : public MemoryMachine {
 public:
  // A key takes a few machine calls (show, wait, a beep); a whole screen of output takes
  // one per scrolled row. Far more than this between two keys is a loop that does not end.
  static constexpr long callsPerKeyLimit = 4000;

  std::vector<WindowResize> resizes;  // in order of afterKeys
  bool renderToTerminal = false;
  // Rows (from 1) on which the cursor waited for a key since the last clear: the rows where
  // replies are typed. Scrolling moves them up with the text.
  std::vector<int> inputRows;
  // Called with every screen shown, after the cursor's row joined the input rows.
  void (*screenCheck)(const ScreenView& view, const WatchedMachine& machine) = nullptr;

  std::size_t keysTaken() const { return keysTaken_; }
  std::size_t bytesRendered() const { return bytesRendered_; }

  void showScreen(const ScreenView& view) override;
  void rowScrolledOff(std::span<const Cell> row) override;
  void screenCleared(const ScreenView& before) override;
  KeyOrBreak nextKey() override;
  void watchBreak(bool on) override;
  Instant now() override;
  [[nodiscard]] bool sleepUntil(Instant when) override;
  void startTone(int hertz, Duration length) override;
  void stopTone() override;

 private:
  void countCall();
  void applyResizesDue();
  // How a view differs from the one shown before it.
  struct Change {
    int rows = 0;         // the rows from the first down to the last that changed
    bool cursor = false;  // the cursor's place, visibility or shape
  };
  void render(const ScreenView& view, const Change& change);

  long callsSinceKey_ = 0;
  std::size_t keysTaken_ = 0;
  std::size_t nextResize_ = 0;
  int columns_ = screenColumns;
  int rows_ = screenRows;
  terminal::TerminalShadow shadow_{};
  // The shadow holds the view shown last, as the renderer drew it (not a window too small).
  bool shadowHoldsShownView_ = false;
  std::string out_;
  std::size_t bytesRendered_ = 0;
};

// The machines' script from terminal bytes, through the key stream that the POSIX machine reads
// its keys with, decoded once and the same for each machine. The input is a run of chunks: a
// header byte (low four bits: how many bytes follow; high four bits: what happens after them)
// and its bytes, as one read of a terminal would deliver them. Returns the number of keys
// scripted.
std::size_t scriptFromTerminalBytes(const std::uint8_t* data, std::size_t size,
                                    std::span<WatchedMachine* const> machines, bool cp437,
                                    bool lineFeedIsEnter);

}  // namespace gainwise::fuzzing
