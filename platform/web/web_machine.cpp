#include "platform/web/web_machine.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/cp437.hpp"

namespace gainwise::web {

namespace {

// The page's side of the machine is the object it handed to the module as `page`. (The
// JavaScript in these macros is kept out of the C++ formatter's hands.)
// clang-format off
EM_JS(void, drawOnPage, (const std::uint32_t* cells, int count, int row, int column,
                         bool visible, int topLine), {
  Module.page.draw(HEAPU32.subarray(cells >> 2, (cells >> 2) + count), row, column, visible,
                   topLine);
});

// The page marks the screen as waiting for a key while the program does, with none queued.
EM_JS(void, tellWaiting, (bool waiting), { Module.page.waiting(waiting); });

EM_JS(void, startToneOnPage, (int hertz, double seconds), {
  Module.page.startTone(hertz, seconds);
});

EM_JS(void, stopToneOnPage, (), { Module.page.stopTone(); });

EM_JS(void, endOnPage, (int status), { Module.page.ended(status); });

// The page types text and pastes through the machine while it runs.
EM_JS(void, offerTyping, (WebMachine* machine), {
  Module.page.typing(machine === 0 ? null : (character, pasted) =>
      Module._typeOnMachine(machine, character, pasted));
});

EM_JS(bool, textIsSelected, (), { return String(window.getSelection()) !== ""; });

// Resolves when a key or a break arrives, or after the time (a negative time: no limit).
EM_ASYNC_JS(void, waitForWake, (double milliseconds), {
  await new Promise((resolve) => {
    const timer = milliseconds >= 0 ? setTimeout(resolve, milliseconds) : undefined;
    Module.wakeMachine = () => {
      clearTimeout(timer);
      resolve();
    };
  });
  Module.wakeMachine = undefined;
});

EM_JS(void, wakeMachine, (), {
  if (Module.wakeMachine) Module.wakeMachine();
});
// clang-format on

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void* machine) {
  const BrowserKey key{event->key,           event->code,        event->ctrlKey != 0,
                       event->shiftKey != 0, event->altKey != 0, event->metaKey != 0};
  return static_cast<WebMachine*>(machine)->receive(key) ? EM_TRUE : EM_FALSE;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void typeOnMachine(WebMachine* machine, int character,
                                                   bool pasted) {
  machine->receiveText(static_cast<char32_t>(character), pasted);
}

WebMachine::WebMachine() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &onKeyDown);
  offerTyping(this);
}

WebMachine::~WebMachine() {
  offerTyping(nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

bool WebMachine::receive(const BrowserKey& key) {
  // Ctrl-C copies what the reader selected; without a selection it is the break key.
  const KeyAction action = pcKeyOf(key, textIsSelected());
  switch (action.kind) {
    case KeyAction::Kind::browser:
      return false;
    case KeyAction::Kind::key:
      if (!keyboard_.push(action.press)) return true;  // the buffer is full: lost
      break;
    case KeyAction::Kind::breakKey:
      if (!keyboard_.latchBreak()) return true;
      // The break silences the speaker at once, as the PC's own handler did, and ends a paste.
      stopTone();
      pasted_.clear();
      break;
  }
  wake();
  return true;
}

void WebMachine::receiveText(char32_t character, bool pasted) {
  const KeyPress key = pcKeyOfCharacter(character);
  if (pasted) {
    pasted_.push_back(key);
  } else if (!keyboard_.push(key)) {
    return;  // the buffer is full: lost
  }
  wake();
}

void WebMachine::wake() {
  tellWaiting(false);
  wakeMachine();
}

void WebMachine::showScreen(const ScreenView& view) {
  const std::size_t count = std::min(view.cells.size(), picture_.size());
  for (std::size_t i = 0; i < count; ++i) {
    const Cell cell = view.cells[i];
    picture_[i] = (std::uint32_t{cell.attribute} << 24) | cp437ToUnicode(cell.code);
  }
  drawOnPage(picture_.data(), static_cast<int>(count), view.cursorRow, view.cursorColumn,
             view.cursorVisible, view.cursorTopLine);
}

KeyOrBreak WebMachine::nextKey() {
  for (;;) {
    if (const std::optional<KeyOrBreak> taken = keyboard_.take()) return *taken;
    if (!pasted_.empty()) {  // the next pasted key, now that the program asks for one
      const KeyPress key = pasted_.front();
      pasted_.pop_front();
      return {key};
    }
    tellWaiting(true);
    waitForWake(-1);
  }
}

Instant WebMachine::now() {
  return Instant{std::llround(emscripten_get_now() * 1e6)};
}

bool WebMachine::sleepUntil(Instant when) {
  for (;;) {
    if (keyboard_.breakLatched()) return false;
    const Duration left = when - now();
    if (left <= Duration::zero()) return true;
    waitForWake(std::ceil(std::chrono::duration<double, std::milli>(left).count()));
  }
}

void WebMachine::startTone(int hertz, Duration length) {
  startToneOnPage(hertz, std::chrono::duration<double>(length).count());
}

void WebMachine::stopTone() {
  stopToneOnPage();
}

void WebMachine::finish(int status) {
  endOnPage(status);
}

}  // namespace gainwise::web
