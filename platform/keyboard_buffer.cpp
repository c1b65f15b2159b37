#include "platform/keyboard_buffer.hpp"

namespace gainwise {

bool KeyboardBuffer::push(KeyPress key) {
  if (full()) return false;
  keys_[(oldest_ + count_) % capacity] = key;
  ++count_;
  return true;
}

bool KeyboardBuffer::latchBreak() {
  if (!watchingBreak_) return false;
  breakLatched_ = true;
  return true;
}

KeyOrBreak KeyboardBuffer::takeNext() {
  if (breakLatched_) {
    breakLatched_ = false;
    return KeyOrBreak{};
  }
  const KeyPress key = keys_[oldest_];
  oldest_ = (oldest_ + 1) % capacity;
  --count_;
  return KeyOrBreak{key};
}

}  // namespace gainwise
