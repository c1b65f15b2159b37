#pragma once
// Terminal bytes to PC keys as a stream: bytes go in as they arrive, and keys come out once the
// bytes after them, or the quiet since the last byte, show where each one ends. It has no file
// descriptor and no clock of its own, so the key reader and the fuzzers' machines run the same
// rules on the same bytes.

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "platform/keyboard_buffer.hpp"
#include "platform/terminal/key_decoder.hpp"

namespace gainwise::terminal {

// Where the keys come from, and so how they reach the keyboard buffer.
enum class KeySource {
  // A script (a pipe, a file): every key in its order, Ctrl-C in its turn, handed over one at a
  // time as the program takes them.
  script,
  // Typed at a terminal: every key into the buffer as it comes, those it has no room for lost;
  // and Ctrl-C as the break at once, whatever waits before it. A paste the terminal marks is
  // held apart and handed over a key at a time, each once the buffer is empty, so that none
  // of it is lost; keys typed after it wait behind it, as many as the buffer holds. An
  // unmarked paste is typing.
  keyboard,
};

class KeyStream {
 public:
  explicit KeyStream(KeyDecoderOptions options, KeySource source = KeySource::script)
      : options_(options), source_(source) {}

  void add(std::span<const std::uint8_t> bytes);
  // A multiplexer found after the start: from now on it holds an Esc for the next key.
  void takeEscapeWithNextKey() { options_.escapeComesWithNextKey = true; }
  // Decodes every key that is complete after this much quiet since the last byte came
  // (inputEnded: no byte will come any more).
  void decode(Duration quiet);

  bool keyReady() const { return nextKey_ < keys_.size(); }
  // The next decoded key; only called when keyReady() said so.
  KeyPress takeKey() {
    if (!keyReady()) return {};
    const KeyPress key = keys_[nextKey_++];
    if (nextKey_ == keys_.size()) {
      keys_.clear();
      nextKey_ = 0;
    }
    return key;
  }
  // Takes the decoded keys that come next while each is a typed character (printable ASCII),
  // and drops them; how many there were.
  std::size_t skipCharacterKeys();
  // Bytes just read, when nothing decoded or begun waits before them: how many at their start
  // are typed characters, taken as keys and dropped at once (0 while anything waits).
  std::size_t skipCharacterBytes(std::span<const std::uint8_t> bytes);
  // The decoded keys into the buffer as their source hands them over.
  void passKeys(KeyboardBuffer& buffer);
  // Some bytes are waiting for the rest of their key, or a report is still arriving.
  bool keyBegun() const { return patience().has_value(); }
  // How long the input may stay quiet before what is begun is decided: the Esc wait for the
  // bytes of a key, the pause a report may make inside itself; nullopt when nothing is begun.
  std::optional<Duration> patience() const;
  // True once for the Ctrl-C presses that arrived since the last call, typed at a terminal.
  bool takeBreakArrived();
  // The break ends a paste: what is still held of it is dropped.
  void dropPaste() {
    pasted_.clear();
    typedBehindPaste_ = 0;
  }
  // The most keys of a paste held at once; the rest of a larger one is dropped.
  static constexpr std::size_t longestPaste = 65536;

 private:
  // The keys of the printable ASCII characters at the start of bytes; how many there are.
  std::size_t takePlainCharacters(std::span<const std::uint8_t> bytes);
  // A decoded key to the keys, or to the paste while a marked one arrives.
  void keep(KeyPress key);
  // A key of a paste: a line end (CR, LF or CR LF) is one Enter.
  void keepPasted(KeyPress key, std::uint8_t byte);

  KeyDecoderOptions options_;
  KeySource source_;
  std::vector<std::uint8_t> bytes_;
  // The decoded keys from nextKey_ on are still to be taken; emptied once all are.
  std::vector<KeyPress> keys_;
  std::size_t nextKey_ = 0;
  ReportRest rest_ = ReportRest::none;
  bool pasting_ = false;  // between the marks of a paste
  bool pastedCarriageReturn_ = false;
  struct HeldKey {
    KeyPress key;
    bool typed = false;  // typed after a paste, not part of it
  };
  // The keys of pastes still to be handed over, and those typed behind them.
  std::deque<HeldKey> pasted_;
  std::size_t typedBehindPaste_ = 0;
  bool afterLoneCarriageReturn_ = false;
  bool breakArrived_ = false;
};

}  // namespace gainwise::terminal
