#pragma once
// The POSIX machine: the terminal (or pipes) as the PC's display, keyboard, speaker and break
// key.

#include <optional>
#include <string>
#include <variant>

#include "platform/keyboard_buffer.hpp"
#include "platform/platform.hpp"
#include "platform/posix/key_reader.hpp"
#include "platform/posix/signals.hpp"
#include "platform/posix/terminal_asking.hpp"
#include "platform/posix/terminal_modes.hpp"
#include "platform/posix/tones.hpp"
#include "platform/terminal/line_terminal.hpp"
#include "platform/terminal/renderer.hpp"
#include "platform/terminal/transcript.hpp"

namespace gainwise::posix {

// SIGTERM or SIGHUP: the session leaves at once, through every destructor, and the process
// dies of the signal.
struct EndedBySignal {
  int signal = 0;
};

// How the screens reach the output, chosen once at the start.
enum class DisplayMode {
  fullScreen,    // a terminal that places its cursor: the screen drawn on it
  lineTerminal,  // a terminal that cannot (TERM=dumb): the screens as lines, as they are typed
  transcript,    // a pipe or a file: what a person would have seen, as plain lines
};

struct MachineSetup {
  int inputFd = 0;
  int outputFd = 1;
  bool inputIsTerminal = false;
  DisplayMode display = DisplayMode::transcript;
  bool asksTerminal = false;  // the terminal can be asked its settings
  // Inside a multiplexer, as TERM, TMUX or STY say (or, later, the terminal's answer): it sends
  // a held Esc with the next key, and takes fewer codes than the terminal TERM may name.
  bool insideMultiplexer = false;
  // How the full screen is drawn; the lines and the transcript take only its glyphs.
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

// The screen drawn on a terminal that places its cursor, and what that terminal is known to
// show and to have had before.
struct FullScreen {
  terminal::TerminalShadow shown;
  terminal::FoundSettings found;
  // Asked over the output's terminal (the input is not it): the answers still due. Where the
  // input is the terminal, its answers come among the keys.
  std::optional<OutputTerminalExchange> exchange;
  Clock::time_point asked{};     // when the questions went out
  std::optional<KeptView> kept;  // none before the first screen
  int tooSmallRows = 1;          // the rows the request for a larger window takes
};

// The screens printed as lines on a terminal that cannot place its cursor.
struct PrintedLines {
  terminal::LineShadow shown;
  terminal::LineStyle style;
  std::optional<KeptView> kept;  // none before the first screen
};

using Display = std::variant<FullScreen, PrintedLines, terminal::Transcript>;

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
  std::size_t refuseCharacterRun(std::optional<Instant>& soundingUntil,
                                 std::span<const Duration> tones) override;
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
  void takeFullScreen(FullScreen& screen, bool handedBack);
  void learnSettings(FullScreen& screen);
  // Reads the answers that have come; true if they said something new.
  bool answersArrived(FullScreen& screen);
  const terminal::FoundSettings* answersFound(const FullScreen& screen);
  // What the answers said taken in: what is put back, and how the screen is drawn.
  void takeAnswers(FullScreen& screen);
  // The answers still due at the hand-back, awaited until a bound after the questions.
  void awaitLateAnswers(FullScreen& screen);
  void armRescueFor(const FullScreen* screen);
  void handTerminalBack();
  void handFullScreenBack(FullScreen& screen, TerminalState was);
  // Where the whole screen could not be shown: the line the program wrote last (the break's,
  // or a fault's report), cut to the window. False if there is none.
  bool appendLastLine(std::string& out, const FullScreen& screen) const;
  void suspend();
  // Drawing, or too small, as the window's size is now.
  // The window's size taken in: whether the screen fills it is the renderer's to know.
  TerminalState stateForSize();
  void repaint(FullScreen& screen);
  // The screen up to the cursor on a terminal that prints lines.
  void showLines(PrintedLines& lines);
  // A screen the program leaves, cleared or at the end, in the transcript or as lines.
  void sendScreenLeft(const ScreenView& screen);
  void waitForEvent(std::optional<Duration> timeout, bool watchInput);
  // A tone's wait on a terminal: false when a break press cut it short.
  bool waitForToneEnd(Instant when);
  void send(const std::string& bytes);
  // The display, where it is of that mode; nullptr otherwise.
  FullScreen* fullScreen() { return std::get_if<FullScreen>(&display_); }
  PrintedLines* printedLines() { return std::get_if<PrintedLines>(&display_); }
  terminal::Transcript* transcript() { return std::get_if<terminal::Transcript>(&display_); }

  MachineSetup setup_;
  SignalWatch signals_;
  std::optional<RawMode> raw_;
  KeyReader keys_;
  KeyboardBuffer keyboard_;
  ToneOutput tones_;
  Display display_;
  TerminalState terminal_ = TerminalState::handedBack;
  RunState run_ = RunState::running;
  Clock::time_point start_ = Clock::now();
  std::string out_;
};

}  // namespace gainwise::posix
