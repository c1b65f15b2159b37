#pragma once
// The Platform in a web page: the page's screen of 80 x 25 cells, the browser's key events as
// the PC's keys, Web Audio as the speaker. Its waits are waits of the browser's event loop, so
// the page stays alive while the program waits for a key or for a tone to end.

#include <array>
#include <deque>

#include "platform/keyboard_buffer.hpp"
#include "platform/platform.hpp"
#include "platform/web/browser_keys.hpp"

namespace gainwise::web {

class WebMachine final : public Platform {
 public:
  WebMachine();            // starts listening to the keyboard
  ~WebMachine() override;  // stops

  void showScreen(const ScreenView& view) override;
  void rowScrolledOff(std::span<const Cell>) override {}  // the page keeps no scrollback
  void screenCleared(const ScreenView&) override {}
  KeyOrBreak nextKey() override;
  void watchBreak(bool on) override { keyboard_.watchBreak(on); }
  Instant now() override;
  [[nodiscard]] bool sleepUntil(Instant when) override;
  void startTone(int hertz, Duration length) override;
  void stopTone() override;
  void finish(int status) override;

  // A keydown event; true when the page keeps the browser from acting on it.
  bool receive(const BrowserKey& key);
  // A character that came as text: typed (held in the keyboard buffer like a key), or pasted
  // (held apart and handed over one key at a time, as the program asks for keys, so that no
  // pasted key is lost to the buffer's limit).
  void receiveText(char32_t character, bool pasted);

 private:
  void wake();

  // Filled by the page's key events, also while the program is busy.
  KeyboardBuffer keyboard_;
  std::deque<KeyPress> pasted_;
  // The cells as the page draws them: the attribute in the top byte, the glyph's Unicode value
  // below it.
  std::array<std::uint32_t, screenRows * screenColumns> picture_{};
};

}  // namespace gainwise::web
