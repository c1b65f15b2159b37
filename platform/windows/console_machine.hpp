#pragma once
// The Windows machine: the console as the PC's display, keyboard, speaker and break key, or
// one of the two where the other end is a pipe or a file. Every call it makes to the console
// goes through a ConsoleApi, so its tests run it on recorded calls and events.

#include <atomic>
#include <chrono>
#include <optional>

#include "platform/keyboard_buffer.hpp"
#include "platform/platform.hpp"
#include "platform/windows/beeper.hpp"
#include "platform/windows/console_api.hpp"
#include "platform/windows/console_display.hpp"
#include "platform/windows/stream_ends.hpp"

namespace gainwise::windows {

// The input mode while the program runs: keys one by one without echo, Ctrl+C to the control
// handler, the window's resizes as events; no mouse, no quick edit selecting with it.
inline constexpr DWORD programInputMode =
    ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;

// The end of the console machine that is no console, if one is: the keys as the bytes of stdin
// (the screen still shown in the window, and the break still Ctrl+C's), or the screens as plain
// lines to stdout (the keys still typed at the console, one by one).
struct RedirectedEnd {
  ReadBytes keys;
  std::FILE* lines = nullptr;
};

class ConsoleMachine final : public Platform {
 public:
  // Reads the console's settings and changes nothing yet.
  explicit ConsoleMachine(ConsoleApi& console, RedirectedEnd redirected = {});
  ~ConsoleMachine() override;

  // The console's modes for the run; called once the control handler is there to put them
  // back, so that no break between the two leaves the console without echo.
  void takeConsole();

  void showScreen(const ScreenView& view) override;
  // The console keeps no scrollback: these go to the lines alone.
  void rowScrolledOff(std::span<const Cell> row) override;
  void screenCleared(const ScreenView& before) override;
  KeyOrBreak nextKey() override;
  void watchBreak(bool on) override;
  Instant now() override;
  [[nodiscard]] bool sleepUntil(Instant when) override;
  void startTone(int hertz, Duration length) override;
  void stopTone() override;
  void startToneAfter(std::optional<Instant>& soundingUntil, int hertz, Duration length) override;
  void finish(int status) override;  // the last screen stays as it is

  // A control event (from the handler's thread): the break for Ctrl+C and Ctrl+Break; the
  // console put back before the process goes for a closed window, a log-off, a shut-down.
  // True when the event is handled here.
  bool controlEvent(DWORD event) noexcept;
  // The console's settings back as they were found; once, from whichever way out comes first
  // (safe from any thread).
  void handConsoleBack() noexcept { handBack(false); }
  // The same from the program's own thread as it leaves: after its end, in a window too small,
  // its last line shown below the request.
  void leaveConsole() noexcept { handBack(ended_); }
  // Waits for the tones handed to the speaker (the tests' look at what was played).
  void drainTones() { beeper_.drain(); }

 private:
  // Takes the waiting input events (keys into the buffer, the window's new size) and a break
  // press that the handler saw; true when a break is latched.
  bool serviceInput();
  void breakPressed() noexcept;
  // atEnd: the program has ended on this thread, and its last line is shown where the screen
  // could not be.
  void handBack(bool atEnd) noexcept;
  bool showLastLine();
  bool showsWindow() const { return !lines_; }

  ConsoleApi& console_;
  ConsoleSettings found_;
  ConsoleDisplay display_;
  Beeper beeper_;
  KeyboardBuffer keyboard_;
  std::optional<StreamKeys> streamKeys_;  // the keys of stdin, where it is no console
  std::optional<LinesOut> lines_;         // the screens' lines, where stdout is no console
  // The handler's side of the break, on its own thread: whether it is watched, and a press
  // not yet latched in the buffer.
  std::atomic<bool> watchingBreak_ = false;
  std::atomic<bool> breakArrived_ = false;
  std::atomic<bool> taken_ = false;
  std::atomic_flag handedBack_ = ATOMIC_FLAG_INIT;
  bool sendsShapes_ = false;  // the console reads control sequences: the cursor's shape too
  bool ended_ = false;
  std::optional<KeptView> kept_;  // none before the first screen
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace gainwise::windows
