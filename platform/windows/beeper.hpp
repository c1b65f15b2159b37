#pragma once
// Tones with Beep on a thread of their own: Beep returns only when its tone has ended, and the
// program goes on while a tone sounds. The waiting rule stays above the seam, on the machine's
// clock; a stop forgets the tone not yet started and cuts the one sounding at its next slice.

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/platform.hpp"
#include "platform/windows/console_api.hpp"

namespace gainwise::windows {

// Beep cannot be cut short, so a tone is played in slices of at most this length, and a stop
// silences the speaker within one of them.
inline constexpr DWORD beepSliceMilliseconds = 20;

class Beeper {
 public:
  explicit Beeper(ConsoleApi& console);
  ~Beeper();
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  void start(int hertz, Duration length);
  // Safe from any thread: the control handler calls it at a break press.
  void stop() noexcept;
  // Waits until no tone is to be played any more (for tests and for the end).
  void drain();

 private:
  struct Tone {
    DWORD hertz = 0;
    DWORD milliseconds = 0;
  };
  void play();

  ConsoleApi& console_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Tone> next_;
  bool sounding_ = false;
  bool stopped_ = false;
  bool leaving_ = false;
  std::thread player_;
};

}  // namespace gainwise::windows
