/*
 * Plays tones on a thread of its own, fed through a single slot, next_, that the mutex guards
 * together with the flags. A tone put in the slot replaces one still waiting there and cuts short
 * the one sounding at the end of its piece. One condition variable serves both directions: it
 * wakes the player for work and drain() when the player falls idle.
 */
#include "platform/windows/beeper.hpp"

#include <algorithm>

namespace gainwise::windows {

namespace {

// Beep's range of pitches.
constexpr int lowestHertz = 37;
constexpr int highestHertz = 32767;

}  // namespace

// player_ is declared last, so the mutex, the condition and the flags exist before the thread runs
// play().
Beeper::Beeper(ConsoleApi& console) : console_(console), player_([this] { play(); }) {}

Beeper::~Beeper() {
  {
    std::lock_guard lock(mutex_);
    leaving_ = true;
    stopped_ = true;
    next_.reset();
  }
  changed_.notify_all();
  // Waits for the piece now sounding, if any.
  player_.join();
}

void Beeper::start(int hertz, Duration length) {
  // Rounded up, so that 0.4 ms still sounds as 1 ms instead of being dropped as zero.
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(length).count();
  if (hertz <= 0 || milliseconds <= 0) return;
  {
    std::lock_guard lock(mutex_);
    next_ = Tone{static_cast<DWORD>(std::clamp(hertz, lowestHertz, highestHertz)),
                 static_cast<DWORD>(std::min<long long>(milliseconds, 60'000))};
    stopped_ = false;
  }
  changed_.notify_all();
}

void Beeper::stop() noexcept {
  {
    std::lock_guard lock(mutex_);
    next_.reset();
    stopped_ = true;
  }
  changed_.notify_all();
}

void Beeper::drain() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !next_ && !sounding_; });
}

void Beeper::play() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return leaving_ || next_; });
    if (leaving_) return;
    Tone tone = *next_;
    // Emptied under the same lock that sets sounding_, so drain() never finds both clear between
    // them.
    next_.reset();
    sounding_ = true;
    stopped_ = false;
    // Piece by piece, so that a stop or the next tone is heard after the piece.
    bool rang = false;
    while (tone.milliseconds > 0 && !stopped_ && !next_) {
      const DWORD piece = std::min(tone.milliseconds, beepPieceMilliseconds);
      // A tone of 2500 ms goes as 1000, 1000 and 500.
      tone.milliseconds -= piece;
      // Unlocked while Beep blocks, so that start() and stop() need not wait for the sound.
      lock.unlock();
      if (!console_.beep(tone.hertz, piece) && !rang) {
        console_.writeText("\a");
        rang = true;
      }
      lock.lock();
    }
    sounding_ = false;
    changed_.notify_all();
  }
}

}  // namespace gainwise::windows
