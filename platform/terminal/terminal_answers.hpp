#pragma once
// What the terminal was like before the program changed it. The questions go out together,
// followed by a device-attributes request that every terminal answers: a terminal answers in
// order, so an answer comes before the attributes or not at all, and no fixed wait is needed.
// Pure: bytes in, the settings learned and the bytes that were no answer (keys typed
// meanwhile) out.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace gainwise::terminal {

// The mouse tracking modes, any of which an earlier program may have left on.
inline constexpr std::array<int, 4> mouseTrackingModes = {9, 1000, 1002, 1003};

// Each setting the program changes, as found; nullopt where the terminal did not say.
struct FoundSettings {
  std::optional<int> cursorStyle;  // the parameter of ESC [ Ps SP q
  std::optional<bool> autowrap;
  std::optional<bool> cursorKeys;  // application cursor keys, the first half of keypad transmit
  std::optional<bool> keypad;      // the keypad in application mode, the second half
  std::optional<bool> insertMode;
  std::optional<bool> originMode;
  std::array<std::optional<bool>, mouseTrackingModes.size()> mouseTracking{};
  std::optional<bool> bracketedPaste;  // pastes marked with CSI 200 ~ and CSI 201 ~
  // The terminal is a multiplexer, as its secondary device attributes say: it takes fewer codes
  // than the terminal its TERM may name.
  bool multiplexer = false;
  friend bool operator==(const FoundSettings&, const FoundSettings&) = default;
};

// The questions about every setting above, and which terminal it is (its secondary device
// attributes), the device-attributes request last.
std::string questionsToAsk();

struct AnswersRead {
  FoundSettings found;
  std::vector<std::uint8_t> otherBytes;  // in the order they came
  bool complete = false;                 // the device attributes came: nothing more will
  std::size_t used = 0;                  // bytes taken; the rest may begin an answer
};

// Reads the answers in bytes, everything received so far. Bytes after the device attributes
// are keys. A tail that may still become an answer is left unused, unless the exchange is over
// (finished): then it goes to the other bytes too.
AnswersRead readAnswers(std::span<const std::uint8_t> bytes, bool finished);

// The answers read as they arrive, among the keys, while the program goes on: the questions go
// out, the screen straight after them, and each piece read is taken here first.
class AnswerListener {
 public:
  // Takes the bytes just read; those that are no answer are appended to keys, in their order.
  // A tail that may still become an answer is held back for the next piece.
  void add(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& keys);
  // The tail held back is no answer after all (quiet too long, or the exchange is over): it
  // goes to keys.
  void release(std::vector<std::uint8_t>& keys);
  const FoundSettings& found() const { return found_; }
  // The device attributes came: every answer is in, the rest is keys.
  bool complete() const { return complete_; }
  bool holding() const { return !held_.empty(); }
  // True once after the settings learned have changed, or the answers have all come.
  bool takeNews() { return std::exchange(news_, false); }

 private:
  void take(const AnswersRead& read, std::vector<std::uint8_t>& keys);

  std::vector<std::uint8_t> held_;
  FoundSettings found_;
  bool complete_ = false;
  bool news_ = false;
};

// Where the cursor stands when the terminal is handed back; 0: not known.
struct CursorSpot {
  int row = 0;
  int column = 0;
  friend bool operator==(const CursorSpot&, const CursorSpot&) = default;
};

// The modes drawing relies on, whatever an earlier program left: insert mode off, origin mode
// off, the whole screen as the scroll region, mouse tracking off.
void appendDrawingModes(std::string& out);
// Puts back the modes found, and the common default where a mode could not be learned. The
// cursor style is the caller's (it depends on the terminal). Setting origin mode moves the
// cursor home, so the cursor goes back to spot after it.
void appendFoundModes(std::string& out, const FoundSettings& found, CursorSpot spot);
// The key modes of the run: the cursor keys in application mode, as terminfo lists them, the
// keypad in numeric mode, and pastes marked, so that a paste is fed whole. In application mode some
// terminals send for the keypad's editing keys (NumLock off) the codes others send for its digits
// (NumLock on); in numeric mode the digits are digits and the editing keys send the codes of the
// main editing keys everywhere.
void appendKeyModes(std::string& out);
// The cursor style found, or the one given for a terminal that did not say.
void appendFoundCursorStyle(std::string& out, const FoundSettings& found, int unknown);

}  // namespace gainwise::terminal
