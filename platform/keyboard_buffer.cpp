/*
 * Latches a break press only while watched; repeated presses leave one latch.
 */
#include "platform/keyboard_buffer.hpp"

namespace gainwise {

bool KeyboardBuffer::latchBreak() {
  if (!watchingBreak_) return false;
  breakLatched_ = true;
  return true;
}

}  // namespace gainwise
