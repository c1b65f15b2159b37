#pragma once
// Tones with Beep on a thread of their own: Beep returns only when its tone has ended, and the
// program goes on while a tone sounds. The waiting rule stays above the seam, on the machine's
// clock; a stop forgets the tone not yet started and ends the one sounding after its piece.
// Where Beep can make no sound (no audio device), the console's bell rings instead.

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/platform.hpp"
#include "platform/windows/console_api.hpp"

namespace gainwise::windows {

// Each Beep starts the sound anew through the audio stack, so that short slices of a tone
// come out choppy and long: a tone is one Beep, the bell's fifth of a second and the error
// beep's two notes whole. Beep cannot be cut short, so a tone longer than this (none of the
// program's) goes in pieces, and a stop silences the speaker within one of them.
inline constexpr DWORD beepPieceMilliseconds = 1000;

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
