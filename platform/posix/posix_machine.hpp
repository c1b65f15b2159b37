#pragma once
// The POSIX machine: the terminal (or pipes) as the PC's display, keyboard, speaker and break
// key.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/keyboard_buffer.hpp"
#include "platform/platform.hpp"
#include "platform/posix/key_reader.hpp"
#include "platform/posix/signals.hpp"
#include "platform/posix/terminal_asking.hpp"
#include "platform/posix/terminal_modes.hpp"
#include "platform/posix/tones.hpp"
#include "platform/terminal/line_terminal.hpp"
#include "platform/terminal/renderer.hpp"

namespace gainwise::posix {

// SIGTERM or SIGHUP (the signal), or an input that ended with nobody watching for the break
// (0): the session leaves at once, through every destructor.
struct SessionEnd {
  int signal = 0;
};

struct MachineSetup {
  int inputFd = 0;
  int outputFd = 1;
  bool inputIsTerminal = false;
  bool outputIsTerminal = false;   // and the program draws on it
  bool outputPrintsLines = false;  // a terminal that cannot place its cursor: lines
  bool asksTerminal = false;       // the terminal can be asked its settings
  // Inside a multiplexer, as TERM, TMUX or STY say (or, later, the terminal's answer): it sends
  // a held Esc with the next key, and takes fewer codes than the terminal TERM may name.
  bool insideMultiplexer = false;
  terminal::RenderStyle style;
};

// How this process was started: which ends are terminals and what they can do, the locale's
// glyphs, NO_COLOR.
MachineSetup setupOfThisProcess();

// Whose the terminal is, and what the program shows on it.
enum class TerminalState {
  handedBack,  // the shell's: before the start, while suspended, after the end
  drawing,     // the program's, the window large enough for the whole screen (or a pipe)
  tooSmall,    // the program's, the window too small: its request for a larger one shown
};

// How far the program's run is: at its end the last screen stays as the terminal goes back.
enum class RunState { running, ended };

class PosixMachine final : public Platform {
 public:
  explicit PosixMachine(const MachineSetup& setup);
  ~PosixMachine() override;

  void showScreen(const ScreenView& view) override;
  void rowScrolledOff(std::span<const Cell> row) override;
  void screenCleared(const ScreenView& before) override;
  KeyOrBreak nextKey() override;
  void watchBreak(bool on) override { keyboard_.watchBreak(on); }
  Instant now() override;
  [[nodiscard]] bool sleepUntil(Instant when) override;
  void startTone(int hertz, Duration length) override;
  void stopTone() override;
  void startToneAfter(std::optional<Instant>& soundingUntil, int hertz, Duration length) override;
  void finish(int status) override;

 private:
  // Acts on the signals that came since the last call; true if a break press was latched.
  bool serviceSignals();
  bool actOnSignals();
  // Reads the keys typed at a terminal; true if a Ctrl-C among them latched a break press.
  bool readTypedKeys();
  // The keys typed and the signals since the last call; true if a break press was latched.
  bool serviceEvents();
  // A script's next key is decoded and nothing waits in the keyboard buffer before it.
  bool scriptKeyNext();
  // Whether a wait for a key watches the input.
  bool inputWatched() const;
  // What the break key does while it is watched: the tone stops, the press is latched.
  bool breakPressed();
  void takeTerminal();
  void learnSettings();
  void handTerminalBack();
  // Where the whole screen could not be shown: the line the program wrote last (the break's,
  // or a fault's report), cut to the window. False if there is none.
  bool appendLastLine(std::string& out) const;
  void suspend();
  // Drawing, or too small, as the window's size is now.
  TerminalState stateForSize() const;
  void repaint();
  void keepView(const ScreenView& view);
  // The screen up to the cursor on a terminal that prints lines.
  void showLines();
  // A screen the program leaves, cleared or at the end, in the transcript or as lines.
  void sendScreenLeft(const ScreenView& screen);
  void waitForEvent(std::optional<Duration> timeout, bool watchInput);
  // A tone's wait on a terminal: false when a break press cut it short.
  bool waitForToneEnd(Instant when);
  // A tone's wait where no tone can be heard: it passes at once, on the tones' own clock.
  void skipUnheardWait(Instant when) { unheardTime_ = std::max(unheardTime_, when); }
  void send(const std::string& bytes);

  MachineSetup setup_;
  SignalWatch signals_;
  std::optional<RawMode> raw_;
  KeyReader keys_;
  KeyboardBuffer keyboard_;
  ToneOutput tones_;
  terminal::TerminalShadow shown_;
  terminal::LineShadow lines_;
  terminal::LineStyle lineStyle_;
  terminal::FoundSettings found_;
  std::optional<AsideExchange> aside_;  // asked over the output's terminal, answers still due
  TerminalState terminal_ = TerminalState::handedBack;
  RunState run_ = RunState::running;
  std::optional<KeptView> kept_;  // none before the first screen
  int tooSmallRows_ = 1;          // the rows the request for a larger window takes
  Clock::time_point start_ = Clock::now();
  Duration unheardTime_{};  // the tone waits skipped where no tone can be heard
  std::string out_;
};

}  // namespace gainwise::posix
