#include "platform/windows/console_machine.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/waits_report.hpp"
#include "platform/windows/console_keys.hpp"

namespace gainwise::windows {

namespace {

// How often a window too small is looked at for its new size.
constexpr DWORD tooSmallLookMilliseconds = 200;
// How often the window is looked at while the program waits for a key: a window made smaller
// while its buffer stays larger sends no event.
constexpr DWORD windowLookMilliseconds = 250;

DWORD waitMilliseconds(Duration left) {
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<DWORD>(std::clamp<long long>(milliseconds, 0, 60'000));
}

}  // namespace

ConsoleMachine::ConsoleMachine(ConsoleApi& console, RedirectedEnd redirected)
    : console_(console),
      found_(console.settings()),
      display_(console, found_.attributes),
      beeper_(console) {
  if (redirected.keys) streamKeys_.emplace(std::move(redirected.keys));
  if (redirected.lines != nullptr) lines_.emplace(redirected.lines);
}

ConsoleMachine::~ConsoleMachine() {
  leaveConsole();
}

void ConsoleMachine::takeConsole() {
  if (!streamKeys_) console_.setInputMode(programInputMode);
  if (showsWindow()) {
    if (console_.takeControlSequences()) {
      sendsShapes_ = true;
      display_.sendCursorShapes();
    }
    display_.checkWindow();
  }
  taken_ = true;
}

void ConsoleMachine::handBack(bool atEnd) noexcept {
  if (!taken_ || handedBack_.test_and_set()) return;
  beeper_.stop();
  // The last screen stays; the cursor stands where the program left it, in the shape and the
  // colours found at the start, and below the line asking for room in a small window (and
  // below the program's last line there, the break or a fault, as the terminal shows it).
  if (showsWindow() && display_.tooSmall()) {
    const ConsoleWindow window = console_.window();
    const int below = atEnd && showLastLine() ? 2 : 1;
    console_.setCursorPosition({window.left, static_cast<SHORT>(window.top + below)});
  }
  if (sendsShapes_) console_.writeText(defaultCursorShapeSequence);
  console_.restore(found_);
}

bool ConsoleMachine::showLastLine() {
  // At the end the cursor stands at the start of the row below the program's last line.
  if (!kept_ || kept_->view.cursorRow < 2) return false;
  const ScreenView& view = kept_->view;
  return display_.showBelowRequest(view.cells.subspan(cellIndex(view.cursorRow - 1, 1, view.width),
                                                      static_cast<std::size_t>(view.width)));
}

bool ConsoleMachine::controlEvent(DWORD event) noexcept {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      breakPressed();
      console_.wake();
      return true;
    default:
      // The process ends once the handlers have run: the console is put back first.
      handConsoleBack();
      return false;
  }
}

void ConsoleMachine::breakPressed() noexcept {
  if (!watchingBreak_) return;
  // The break silences the speaker at once, as the PC's own handler did.
  beeper_.stop();
  breakArrived_ = true;
}

void ConsoleMachine::watchBreak(bool on) {
  watchingBreak_ = on;
  keyboard_.watchBreak(on);
}

bool ConsoleMachine::serviceInput() {
  std::array<INPUT_RECORD, 32> records{};
  while (true) {
    const std::size_t count = console_.readInput(records);
    for (std::size_t i = 0; i < count; ++i) {
      const INPUT_RECORD& record = records[i];
      if (record.EventType != KEY_EVENT) continue;
      const ConsoleKey key = pcKeyOf(record.Event.KeyEvent);
      if (key.kind == ConsoleKey::Kind::breakKey) breakPressed();
      if (key.kind != ConsoleKey::Kind::key) continue;
      for (WORD n = 0; n < std::max<WORD>(record.Event.KeyEvent.wRepeatCount, 1); ++n) {
        keyboard_.push(key.press);
      }
    }
    if (count < records.size()) break;
  }
  if (breakArrived_.exchange(false)) keyboard_.latchBreak();
  // Not every change of the window's size comes as an event: it is looked at each time.
  if (showsWindow() && display_.checkWindow() && kept_) display_.show(kept_->view);
  return keyboard_.breakLatched();
}

void ConsoleMachine::showScreen(const ScreenView& view) {
  serviceInput();
  if (lines_) {
    lines_->keep(view);
    return;
  }
  if (!kept_) kept_.emplace();
  kept_->keep(view);
  display_.show(kept_->view);
}

KeyOrBreak ConsoleMachine::nextKey() {
  bool reported = false;
  while (true) {
    const bool breakLatched = serviceInput();
    // Keys are held until the whole screen can be seen; the break is not.
    if (!display_.tooSmall() || breakLatched) {
      if (const std::optional<KeyOrBreak> taken = keyboard_.take()) return *taken;
      // The bytes of stdin come as they are read, the break between them as it is pressed.
      if (streamKeys_) return streamKeys_->next(keyboard_, [this] { serviceInput(); });
    }
    if (display_.tooSmall()) {
      console_.waitForInput(tooSmallLookMilliseconds);
      continue;
    }
    // Once for each wait for a key: neither a look at the window nor an event that is no key
    // (a key released, a modifier) is a new one, so that a test counting them is never ahead.
    if (!reported) reportWaitingForKey();
    reported = true;
    console_.waitForInput(windowLookMilliseconds);
  }
}

void ConsoleMachine::rowScrolledOff(std::span<const Cell> row) {
  if (lines_) lines_->rowScrolledOff(row);
}

void ConsoleMachine::screenCleared(const ScreenView& before) {
  if (lines_) lines_->screenCleared(before);
}

void ConsoleMachine::finish(int status) {
  ended_ = true;
  if (lines_) lines_->end();
  reportEnded(status);
}

Instant ConsoleMachine::now() {
  if (lines_) return lines_->transcript().now();
  return std::chrono::duration_cast<Instant>(std::chrono::steady_clock::now() - start_);
}

bool ConsoleMachine::sleepUntil(Instant when) {
  // Nobody hears a tone in the lines: its wait passes at once, and the break is the next key.
  if (lines_) {
    lines_->transcript().skipWaitUntil(when);
    return true;
  }
  while (true) {
    if (serviceInput()) return false;
    const Duration left = when - now();
    if (left <= Duration::zero()) return true;
    console_.waitForInput(waitMilliseconds(left));
  }
}

void ConsoleMachine::startTone(int hertz, Duration length) {
  if (showsWindow()) beeper_.start(hertz, length);
}

void ConsoleMachine::startToneAfter(std::optional<Instant>& soundingUntil, int hertz,
                                    Duration length) {
  if (lines_) {
    lines_->transcript().startToneAfter(soundingUntil, length);
  } else {
    Platform::startToneAfter(soundingUntil, hertz, length);
  }
}

void ConsoleMachine::stopTone() {
  beeper_.stop();
}

}  // namespace gainwise::windows
