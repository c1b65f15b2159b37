#pragma once
// A console for the Windows machine's tests: it records every call the machine makes and plays
// the input events a test queues, so the machine runs at its seam without a console.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows/console_api.hpp"

namespace gainwise::windows::testing {

struct WrittenRow {
  SMALL_RECT region;
  std::vector<CHAR_INFO> cells;
};

struct BeepCall {
  DWORD hertz;
  DWORD milliseconds;
};

class FakeConsole final : public ConsoleApi {
 public:
  ConsoleSettings found{ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT,
                        3,
                        850,
                        850,
                        CONSOLE_CURSOR_INFO{25, TRUE},
                        0x1F};
  ConsoleWindow shownWindow{0, 0, 80, 25};

  // What the machine did, in order.
  std::vector<ConsoleSettings> restored;
  std::vector<DWORD> inputModes;
  std::vector<WrittenRow> written;
  std::vector<COORD> cursorSpots;
  std::vector<CONSOLE_CURSOR_INFO> cursorInfos;
  std::vector<BeepCall> beeps;
  std::vector<std::string> texts;  // written as text: control sequences, the bell
  bool controlSequences = false;   // the console reads them (one made of a terminal)
  int wakes = 0;
  bool beepsTakeTheirTime = false;  // each beep returns after its length, as Beep does
  bool noAudioDevice = false;       // each beep fails, as Beep does with no sound to make

  // Safe from any thread: the calls the control handler's thread may make while the program's
  // goes on, and a test's window that changes meanwhile, hold the console's lock.
  void queue(const INPUT_RECORD& record) {
    std::lock_guard lock(mutex_);
    input_.push_back(record);
    changed_.notify_all();
  }
  // A control event (Ctrl+C, Ctrl+Break) that comes once the machine has taken the events
  // queued before it and waits: onControl gets it on the waiting thread, as the handler would.
  std::function<void(DWORD)> onControl;
  void queueControl(DWORD event) {
    INPUT_RECORD marker{};
    marker.EventType = controlMarker;
    marker.Event.KeyEvent.dwControlKeyState = event;
    queue(marker);
  }
  void setWindow(ConsoleWindow window) {
    std::lock_guard lock(mutex_);
    shownWindow = window;
    idleWaits_ = 0;
    ++changes_;
    changed_.notify_all();
  }
  std::size_t restoredCount() {
    std::lock_guard lock(mutex_);
    return restored.size();
  }
  void clearRecords() {
    written.clear();
    cursorSpots.clear();
    cursorInfos.clear();
  }
  std::vector<BeepCall> beepsSoFar() {
    std::lock_guard lock(beepMutex_);
    return beeps;
  }

  ConsoleSettings settings() override { return found; }
  void restore(const ConsoleSettings& settings) override {
    std::lock_guard lock(mutex_);
    restored.push_back(settings);
  }
  void setInputMode(DWORD mode) override {
    std::lock_guard lock(mutex_);
    inputModes.push_back(mode);
  }
  ConsoleWindow window() override {
    std::lock_guard lock(mutex_);
    return shownWindow;
  }
  void writeCells(std::span<const CHAR_INFO> cells, SMALL_RECT region) override {
    std::lock_guard lock(mutex_);
    written.push_back({region, {cells.begin(), cells.end()}});
  }
  void setCursorPosition(COORD spot) override {
    std::lock_guard lock(mutex_);
    cursorSpots.push_back(spot);
  }
  void setCursorInfo(const CONSOLE_CURSOR_INFO& info) override {
    std::lock_guard lock(mutex_);
    cursorInfos.push_back(info);
  }
  bool takeControlSequences() override { return controlSequences; }
  void writeText(std::string_view text) override {
    std::lock_guard lock(mutex_);
    texts.emplace_back(text);
  }
  // Waits as the console does: until input is queued, the time has passed, or (as the
  // console's window does not) the window is changed.
  WaitEnd waitForInput(DWORD milliseconds) override {
    std::unique_lock lock(mutex_);
    ++waits_;
    if (!input_.empty() && input_.front().EventType == controlMarker) {
      const DWORD event = input_.front().Event.KeyEvent.dwControlKeyState;
      input_.pop_front();
      lock.unlock();
      if (onControl) onControl(event);
      return WaitEnd::woken;
    }
    const int changesBefore = changes_;
    // Nothing will ever come: the machine would wait for ever.
    if (input_.empty() && (milliseconds == INFINITE || ++idleWaits_ > 200)) {
      throw std::logic_error("waits for input that never comes");
    }
    changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                      [&] { return !input_.empty() || changes_ != changesBefore; });
    if (input_.empty()) return WaitEnd::timeout;
    idleWaits_ = 0;
    return WaitEnd::input;
  }
  int waitsSoFar() {
    std::lock_guard lock(mutex_);
    return waits_;
  }
  std::size_t writtenSoFar() {
    std::lock_guard lock(mutex_);
    return written.size();
  }
  void wake() override {
    std::lock_guard lock(mutex_);
    ++wakes;
  }
  std::size_t readInput(std::span<INPUT_RECORD> records) override {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    while (count < records.size() && !input_.empty() && input_.front().EventType != controlMarker) {
      records[count++] = input_.front();
      input_.pop_front();
    }
    return count;
  }
  bool beep(DWORD hertz, DWORD milliseconds) override {
    {
      std::lock_guard lock(beepMutex_);
      beeps.push_back({hertz, milliseconds});
    }
    if (beepsTakeTheirTime) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return !noAudioDevice;
  }

 private:
  static constexpr WORD controlMarker = 0x7FFF;  // no event type of the console's
  std::deque<INPUT_RECORD> input_;
  int idleWaits_ = 0;
  int waits_ = 0;
  int changes_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::mutex beepMutex_;
};

// A key going down, as the console reports it.
inline INPUT_RECORD keyDown(WORD virtualKey, WORD scanCode, WCHAR character, DWORD state = 0,
                            WORD repeat = 1) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  key.bKeyDown = TRUE;
  key.wRepeatCount = repeat;
  key.wVirtualKeyCode = virtualKey;
  key.wVirtualScanCode = scanCode;
  key.uChar.UnicodeChar = character;
  key.dwControlKeyState = state;
  return record;
}

inline INPUT_RECORD resized(SHORT columns, SHORT rows) {
  INPUT_RECORD record{};
  record.EventType = WINDOW_BUFFER_SIZE_EVENT;
  record.Event.WindowBufferSizeEvent.dwSize = {columns, rows};
  return record;
}

}  // namespace gainwise::windows::testing
