#pragma once
// The keyboard as every machine holds it for the program: the keys typed ahead and the break
// key's latch. A machine fills it in its own way (a poll of the terminal, the browser's events,
// a script) and its nextKey waits until something can be taken.
//
// The rules, once for every machine:
// - At most `capacity` keys wait, as in the PC's keyboard buffer; a key typed while it is full
//   is lost, so no burst of typing queues more work than a moment's.
// - The break key is latched only while it is watched, and stays latched until taken (also
//   across a suspension of the program); presses before it is taken are one press.
// - A latched break wins over the keys already waiting: it is taken first and they stay for
//   the next take.

#include <array>
#include <cstddef>
#include <optional>

#include "platform/platform.hpp"

namespace gainwise {

class KeyboardBuffer {
 public:
  static constexpr std::size_t capacity = 15;

  // False when the buffer is full: the key is lost.
  bool push(KeyPress key) {
    if (full()) return false;
    keys_[wrapped(oldest_ + count_)] = key;
    ++count_;
    return true;
  }
  bool hasKey() const { return count_ != 0; }
  bool full() const { return count_ == capacity; }

  void watchBreak(bool on) { watchingBreak_ = on; }
  bool watchingBreak() const { return watchingBreak_; }
  // A press of the break key; true when it is watched and so latched (the machine then stops
  // any tone at once, as the PC's own handler did).
  bool latchBreak();
  bool breakLatched() const { return breakLatched_; }

  // A latched break or a key waits.
  bool canTake() const { return breakLatched_ || count_ != 0; }
  // The latched break first, then the oldest key; only called when canTake() said so. A
  // machine waits for keys with these two: a key in a plain KeyOrBreak is handed on in a
  // register, one in an optional of it by way of memory.
  KeyOrBreak takeNext() {
    if (breakLatched_) {
      breakLatched_ = false;
      return KeyOrBreak{};
    }
    const KeyPress key = keys_[oldest_];
    oldest_ = wrapped(oldest_ + 1);
    --count_;
    return KeyOrBreak{key};
  }
  // The same, nullopt when there is neither.
  std::optional<KeyOrBreak> take() {
    if (!canTake()) return std::nullopt;
    return takeNext();
  }

 private:
  // A place in the ring of keys, from one of up to twice its length.
  static constexpr std::size_t wrapped(std::size_t place) {
    return place < capacity ? place : place - capacity;
  }

  std::array<KeyPress, capacity> keys_{};
  std::size_t oldest_ = 0;
  std::size_t count_ = 0;
  bool watchingBreak_ = false;
  bool breakLatched_ = false;
};

}  // namespace gainwise
