#include "platform/posix/posix_machine.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/posix/locale_glyphs.hpp"
#include "platform/posix/output.hpp"
#include "platform/posix/terminal_asking.hpp"
#include "platform/posix/terminal_kind.hpp"
#include "platform/session_end.hpp"
#include "platform/terminal/control_codes.hpp"
#include "platform/terminal/text_output.hpp"
#include "platform/waits_report.hpp"

namespace gainwise::posix {

namespace {

terminal::KeyDecoderOptions keyOptionsOf(const MachineSetup& setup) {
  terminal::KeyDecoderOptions options;
  options.encoding = setup.style.glyphs == terminal::GlyphSet::cp437 ? terminal::KeyEncoding::cp437
                                                                     : terminal::KeyEncoding::utf8;
  options.lineFeedIsEnter = !setup.inputIsTerminal;
  options.escapeComesWithNextKey = setup.inputIsTerminal && setup.insideMultiplexer;
  return options;
}

// The screens go to a terminal, drawn or as lines; it sounds the tones (its bell at least). A
// pipe or a file does not.
bool outputIsTerminal(const MachineSetup& setup) {
  return setup.display != DisplayMode::transcript;
}

Display displayOf(const MachineSetup& setup) {
  switch (setup.display) {
    case DisplayMode::fullScreen:
      return Display(std::in_place_type<FullScreen>);
    case DisplayMode::lineTerminal:
      return Display(std::in_place_type<PrintedLines>,
                     PrintedLines{{}, terminal::LineStyle{setup.style.glyphs}, {}});
    case DisplayMode::transcript:
      break;
  }
  return Display(std::in_place_type<terminal::Transcript>, setup.style.glyphs);
}

void keepView(std::optional<KeptView>& kept, const ScreenView& view) {
  if (!kept) kept.emplace();
  kept->keep(view);
}

int pollMilliseconds(std::optional<Duration> timeout) {
  if (!timeout) return -1;
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(*timeout).count();
  return static_cast<int>(std::clamp<long long>(milliseconds, 0, 60'000));
}

}  // namespace

MachineSetup setupOfThisProcess() {
  MachineSetup setup;
  setup.inputIsTerminal = isatty(setup.inputFd) == 1;
  setup.insideMultiplexer =
      isInsideMultiplexer(std::getenv("TERM"), std::getenv("TMUX"), std::getenv("STY"));
  const terminal::GlyphSet glyphs = glyphSetOfEnvironment();
  setup.style.glyphs = glyphs;
  // Output to a pipe or a file is the transcript whatever TERM says: the database is not read.
  if (isatty(setup.outputFd) != 1) return setup;
  const std::optional<terminal::RenderStyle> drawn =
      drawingStyleOf(std::getenv("TERM"), lookUpTerminfo);
  // A terminal that cannot place its cursor gets the screen as lines, as they are typed.
  if (!drawn) {
    setup.display = DisplayMode::lineTerminal;
    return setup;
  }
  setup.display = DisplayMode::fullScreen;
  setup.style = *drawn;
  setup.style.glyphs = glyphs;
  if (setup.insideMultiplexer) terminal::adaptToMultiplexer(setup.style);
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour != nullptr && *noColour != '\0') setup.style.colours = false;
  setup.style.linuxConsoleCursor = isLinuxConsole(setup.outputFd);
  // The Linux console would print the questions; it has nothing to say anyway.
  setup.asksTerminal = !setup.style.linuxConsoleCursor;
  return setup;
}

PosixMachine::PosixMachine(const MachineSetup& setup)
    : setup_(setup),
      signals_(setup.inputIsTerminal || setup.display == DisplayMode::fullScreen),
      keys_(setup.inputFd, keyOptionsOf(setup),
            setup.inputIsTerminal ? terminal::KeySource::keyboard : terminal::KeySource::script),
      tones_(outputIsTerminal(setup) ? setup.outputFd : -1),
      display_(displayOf(setup)) {
  if (setup_.inputIsTerminal) raw_.emplace(setup_.inputFd, outputIsTerminal(setup_));
  takeTerminal();
}

PosixMachine::~PosixMachine() {
  disarmRescue();
  handTerminalBack();
}

void PosixMachine::takeTerminal() {
  // Stopped and continued by someone else, the terminal is still in the program's settings:
  // what was found before stays what is put back.
  const bool handedBack = terminal_ == TerminalState::handedBack;
  // Continued in the background (bg): stopped again until brought to the foreground, as a
  // program that reads its terminal is.
  if (raw_ && !raw_->inForeground()) stopThisProcess();
  if (raw_) {
    const std::vector<std::uint8_t> typedBefore = raw_->enter();
    if (!typedBefore.empty()) keys_.takeEarlyBytes(typedBefore);
  }
  FullScreen* screen = fullScreen();
  if (screen) {
    takeFullScreen(*screen, handedBack);
  } else {
    terminal_ = TerminalState::drawing;
  }
  if (auto* lines = printedLines(); lines && lines->kept) showLines(*lines);
  armRescueFor(screen);
}

void PosixMachine::takeFullScreen(FullScreen& screen, bool handedBack) {
  if (setup_.asksTerminal && handedBack) learnSettings(screen);
  terminal_ = stateForSize();
  out_.clear();
  terminal::appendTakeOver(out_, screen.shown);
  terminal::appendKeyModes(out_);
  send(out_);
  if (screen.kept || terminal_ == TerminalState::tooSmall) repaint(screen);
}

void PosixMachine::armRescueFor(const FullScreen* screen) {
  // What a crash leaves: the terminal's modes and colours back, the shell's line below.
  std::string rescue;
  if (screen) {
    terminal::appendCursorPosition(rescue, screenRows, 1);
    rescue += terminal::sequence::plainColours;
    rescue += terminal::sequence::lineEnd;
    const int shellRow = std::min(screenRows + 1, windowSize(setup_.outputFd).rows);
    terminal::appendHandBack(rescue, setup_.style, screen->found, {shellRow, 1});
  }
  // (The modes of each handle are in the rescue's care from the moment they are changed.)
  armRescue(setup_.outputFd, rescue);
}

void PosixMachine::learnSettings(FullScreen& screen) {
  // The questions go out before anything is drawn and the screen follows at once: the terminal
  // answers them before it acts on what comes after them, so the answers tell what it had
  // before, however late they arrive.
  screen.asked = Clock::now();
  if (!raw_ || !isSameTerminal(setup_.inputFd, setup_.outputFd)) {
    screen.exchange.emplace(setup_.outputFd);
  } else {
    askTerminal(setup_.outputFd);
    keys_.listenForAnswers();
  }
}

bool PosixMachine::answersArrived(FullScreen& screen) {
  if (screen.exchange) return screen.exchange->readWaiting();
  terminal::AnswerListener* answers = keys_.answers();
  return answers != nullptr && answers->takeNews();
}

const terminal::FoundSettings* PosixMachine::answersFound(const FullScreen& screen) {
  if (screen.exchange) return &screen.exchange->found();
  const terminal::AnswerListener* answers = keys_.answers();
  return answers != nullptr ? &answers->found() : nullptr;
}

void PosixMachine::takeAnswers(FullScreen& screen) {
  if (const terminal::FoundSettings* found = answersFound(screen)) screen.found = *found;
  if (terminal_ != TerminalState::handedBack) armRescueFor(&screen);
  // A multiplexer that no variable named (a TERM of another terminal, a shell without TMUX or
  // STY): known by its answer, and drawn for from then on. The keys read before the answer go
  // by the rule they were decoded by; those read later by the multiplexer's Esc rule.
  if (!screen.found.multiplexer || setup_.insideMultiplexer) return;
  setup_.insideMultiplexer = true;
  terminal::adaptToMultiplexer(setup_.style);
  if (setup_.inputIsTerminal) keys_.takeEscapeWithNextKey();
  if (terminal_ == TerminalState::drawing) repaint(screen);
}

void PosixMachine::awaitLateAnswers(FullScreen& screen) {
  // The answers that come late say what to put back, and are not left for the shell.
  if (screen.exchange) {
    screen.exchange->finish();
    screen.found = screen.exchange->found();
    screen.exchange.reset();
    return;
  }
  terminal::AnswerListener* answers = keys_.answers();
  if (answers == nullptr) return;
  keys_.awaitAnswers(screen.asked + lateAnswerBound);
  screen.found = answers->found();
}

void PosixMachine::handTerminalBack() {
  // Handed back at a suspend, and not taken since: nothing to do.
  const TerminalState was = std::exchange(terminal_, TerminalState::handedBack);
  if (was == TerminalState::handedBack) return;
  if (FullScreen* screen = fullScreen()) handFullScreenBack(*screen, was);
  if (auto* lines = printedLines()) {
    std::string bytes;
    terminal::appendLineBreakOff(bytes, lines->shown);
    writeIfPossible(setup_.outputFd, bytes);
  }
  if (raw_) raw_->leave();
}

void PosixMachine::handFullScreenBack(FullScreen& screen, TerminalState was) {
  const bool ended = run_ == RunState::ended;
  awaitLateAnswers(screen);
  std::string bytes;
  terminal::CursorSpot spot;
  if (was == TerminalState::tooSmall) {
    spot = {screen.tooSmallRows + 1, 1};  // below the lines that ask for a larger window
    terminal::appendCursorPosition(bytes, spot.row, spot.column);
    if (ended && appendLastLine(bytes, screen)) ++spot.row;
  } else if (!ended) {
    const int below = terminal::appendLeaveBelow(bytes, screen.shown);
    spot = {std::min(below, windowSize(setup_.outputFd).rows), 1};
  } else if (screen.kept) {
    spot = {screen.kept->view.cursorRow, screen.kept->view.cursorColumn};
    if (screen.shown.cursor != spot) {
      terminal::appendCursorPosition(bytes, spot.row, spot.column);
    }
  }
  terminal::appendHandBack(bytes, setup_.style, screen.found, spot);
  writeIfPossible(setup_.outputFd, bytes);
}

bool PosixMachine::appendLastLine(std::string& out, const FullScreen& screen) const {
  // At the end the cursor stands at the start of the row below the program's last line.
  if (!screen.kept || screen.kept->view.cursorRow < 2) return false;
  const ScreenView& view = screen.kept->view;
  const auto shown =
      static_cast<std::size_t>(std::min(view.width, windowSize(setup_.outputFd).columns));
  const std::span<const Cell> row(
      screen.kept->cells.data() + cellIndex(view.cursorRow - 1, 1, view.width), shown);
  terminal::appendTextRow(out, row, setup_.style.glyphs);
  out.pop_back();
  out += terminal::sequence::lineEnd;
  return true;
}

void PosixMachine::send(const std::string& bytes) {
  if (bytes.empty()) return;
  try {
    writeAll(setup_.outputFd, bytes);
  } catch (const OutputLost&) {
    if (const int signal = takeFlag(signalFlags().leaveNow)) throw EndedBySignal{signal};
    throw;
  }
}

bool PosixMachine::serviceSignals() {
  // Every handler sets its flag before the wake-up's: with none, nothing has come.
  return signalFlags().woken != 0 && actOnSignals();
}

bool PosixMachine::actOnSignals() {
  SignalFlags& flags = signalFlags();
  drainWakeups();
  if (const int signal = takeFlag(flags.leaveNow)) throw EndedBySignal{signal};
  if (takeFlag(flags.suspend) != 0) suspend();
  if (takeFlag(flags.continued) != 0) {
    // Stopped and continued by someone else: the modes and the screen may be anything.
    takeTerminal();
  }
  const bool resized = takeFlag(flags.resized) != 0;
  if (FullScreen* screen = fullScreen(); resized && screen) {
    if (terminal_ != TerminalState::handedBack) terminal_ = stateForSize();
    repaint(*screen);
  }
  return takeFlag(flags.breakKey) != 0 && breakPressed();
}

bool PosixMachine::readTypedKeys() {
  if (!setup_.inputIsTerminal) return false;
  keys_.readWaiting();
  keys_.passKeys(keyboard_);
  return keys_.takeBreakArrived() && breakPressed();
}

bool PosixMachine::serviceEvents() {
  // Typed keys first, as they come, so that a Ctrl-C behind them acts at once, also when a
  // suspend key came right after it. (A script has none: no call for it before every key.)
  const bool typed = setup_.inputIsTerminal && readTypedKeys();
  if (FullScreen* screen = fullScreen(); screen && answersArrived(*screen)) takeAnswers(*screen);
  const bool signalled = serviceSignals();
  return typed || signalled;
}

bool PosixMachine::inputWatched() const {
  // Keys typed at a terminal are read ahead into their buffer even while the window is too
  // small; a script's keys wait until they are used.
  return (terminal_ != TerminalState::tooSmall || setup_.inputIsTerminal) && !keys_.ended();
}

bool PosixMachine::breakPressed() {
  if (!keyboard_.latchBreak()) return false;
  tones_.stop();
  keys_.dropPaste();
  return true;
}

void PosixMachine::suspend() {
  // 1. Hand the terminal back as at the end, 2. stop, 3. take it again and draw it all.
  // What was typed before the suspend is the program's, not the shell's. In the background
  // (a job-control signal sent to a job continued there) the terminal is the shell's already,
  // and not to be touched.
  if (!raw_ || raw_->inForeground()) {
    readTypedKeys();
    disarmRescue();
    handTerminalBack();
  }
  stopThisProcess();
  // A job killed while stopped gets SIGTERM and then SIGCONT: it leaves at once, without
  // taking the terminal back from the shell that has it now.
  if (const int signal = takeFlag(signalFlags().leaveNow)) throw EndedBySignal{signal};
  takeTerminal();
}

TerminalState PosixMachine::stateForSize() {
  const WindowSize size = windowSize(setup_.outputFd);
  setup_.style.screenFillsWindow = size.columns == screenColumns && size.rows == screenRows;
  const bool tooSmall = size.columns < screenColumns || size.rows < screenRows;
  return tooSmall ? TerminalState::tooSmall : TerminalState::drawing;
}

void PosixMachine::repaint(FullScreen& screen) {
  const WindowSize size = windowSize(setup_.outputFd);
  out_.clear();
  if (terminal_ == TerminalState::tooSmall) {
    screen.tooSmallRows = terminal::appendTooSmall(out_, screen.shown, size.columns, size.rows);
  } else if (screen.kept) {
    terminal::appendRepaint(out_, screen.kept->view, screen.shown, setup_.style, size.columns,
                            size.rows);
  }
  send(out_);
}

void PosixMachine::showScreen(const ScreenView& view) {
  serviceEvents();
  if (terminal::Transcript* plain = transcript()) {
    plain->keep(view);
    return;
  }
  if (auto* lines = printedLines()) {
    keepView(lines->kept, view);
    showLines(*lines);
    return;
  }
  FullScreen& screen = *fullScreen();
  keepView(screen.kept, view);
  if (terminal_ == TerminalState::tooSmall) return;
  out_.clear();
  terminal::appendChanges(out_, screen.kept->view, screen.shown, setup_.style);
  send(out_);
}

void PosixMachine::showLines(PrintedLines& lines) {
  lines.style.longest = static_cast<std::size_t>(
      std::clamp(windowSize(setup_.outputFd).columns - 1, 1, screenColumns));
  out_.clear();
  terminal::appendLineChanges(out_, lines.kept->view, lines.shown, lines.style);
  send(out_);
}

// A drawn screen keeps nothing of a row or a screen that goes: it shows the next one.
void PosixMachine::rowScrolledOff(std::span<const Cell> row) {
  out_.clear();
  if (const terminal::Transcript* plain = transcript()) plain->appendRowScrolledOff(out_, row);
  if (PrintedLines* lines = printedLines()) {
    terminal::appendLineScrolledOff(out_, row, lines->shown, lines->style);
  }
  send(out_);
}

void PosixMachine::screenCleared(const ScreenView& before) {
  sendScreenLeft(before);
}

void PosixMachine::sendScreenLeft(const ScreenView& screen) {
  out_.clear();
  if (const terminal::Transcript* plain = transcript()) plain->appendScreenCleared(out_, screen);
  if (PrintedLines* lines = printedLines()) {
    terminal::appendLineScreenLeft(out_, screen, lines->shown, lines->style);
  }
  send(out_);
}

bool PosixMachine::scriptKeyNext() {
  // Typed keys are read as they come (serviceEvents); a script's only as far as the next key.
  if (setup_.inputIsTerminal || keyboard_.canTake()) return false;
  if (!keys_.keyReady()) keys_.readWaiting();
  return keys_.keyReady();
}

KeyOrBreak PosixMachine::nextKey() {
  while (true) {
    serviceEvents();
    // Keys are held until the whole screen can be seen; the break is not.
    if (terminal_ == TerminalState::tooSmall) {
      if (keyboard_.breakLatched()) return keyboard_.takeNext();
    } else {
      // Through the buffer that holds nothing, a script's key would come out as it went in:
      // it goes to the program at once.
      if (scriptKeyNext()) return KeyOrBreak{keys_.takeKey()};
      if (keyboard_.canTake()) return keyboard_.takeNext();
      if (keys_.exhausted()) {
        // The end of the input is the break key.
        if (!breakPressed()) throw InputEnded{};
        continue;
      }
    }
    const bool watchInput = inputWatched();
    const std::optional<Duration> timeout = watchInput ? keys_.timeToComplete() : std::nullopt;
    // A key begun and not yet complete is not a wait for the next one.
    if (timeout) {
      reportKeyBegun();
    } else {
      reportWaitingForKey();
    }
    waitForEvent(timeout, watchInput);
  }
}

void PosixMachine::waitForEvent(std::optional<Duration> timeout, bool watchInput) {
  std::array<pollfd, 3> sources{
      {{signalFlags().wakeRead, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}}};
  if (watchInput) sources[1].fd = keys_.fd();
  // Answers still due over the output's terminal are read as they come.
  if (const FullScreen* screen = fullScreen(); screen && screen->exchange) {
    sources[2].fd = screen->exchange->awaitedFd();
  }
  // A wait the system refuses would come back at once, for ever: the run ends instead.
  if (poll(sources.data(), sources.size(), pollMilliseconds(timeout)) < 0 && errno != EINTR &&
      errno != EAGAIN) {
    throw InputFailed{"the input cannot be waited for", errno};
  }
}

Instant PosixMachine::now() {
  // Where no tone can be heard, the tones' clock is only the waits they skipped.
  if (const terminal::Transcript* plain = transcript()) return plain->now();
  return std::chrono::duration_cast<Instant>(Clock::now() - start_);
}

bool PosixMachine::sleepUntil(Instant when) {
  if (terminal::Transcript* plain = transcript()) {
    // No tone can be heard: the wait passes at once, on the tones' own clock. No time passes
    // in it, so a break or a signal is seen at the next key, as it would be without the tone.
    plain->skipWaitUntil(when);
    return true;
  }
  return waitForToneEnd(when);
}

bool PosixMachine::waitForToneEnd(Instant when) {
  while (true) {
    if (serviceEvents()) return false;
    const Duration left = when - now();
    if (left <= Duration::zero()) return true;
    waitForEvent(left, setup_.inputIsTerminal && !keys_.ended());
  }
}

void PosixMachine::startTone(int hertz, Duration length) {
  if (!transcript()) tones_.start(hertz, length);  // a pipe sounds nothing
}

void PosixMachine::stopTone() {
  tones_.stop();
}

void PosixMachine::startToneAfter(std::optional<Instant>& soundingUntil, int hertz,
                                  Duration length) {
  // Nobody hears it: no clock to read and nothing to send, only the waits skipped.
  if (terminal::Transcript* plain = transcript()) {
    plain->startToneAfter(soundingUntil, length);
    return;
  }
  Platform::startToneAfter(soundingUntil, hertz, length);
}

std::size_t PosixMachine::refuseCharacterRun(std::optional<Instant>& soundingUntil,
                                             std::span<const Duration> tones) {
  // Each key of the run would show the same screen to nobody and sound tones nobody hears: the
  // run costs its reading. Only a script's keys that go to the program straight, with no
  // signal to act on first; a signal that comes during the run is seen after it, as if it had
  // come after those keys.
  terminal::Transcript* plain = transcript();
  if (plain == nullptr || setup_.inputIsTerminal || keyboard_.canTake() ||
      signalFlags().woken != 0) {
    return 0;
  }
  const std::size_t refused = keys_.skipCharacterKeys();
  plain->repeatTones(soundingUntil, tones, refused);
  return refused;
}

// The status is the caller's to return; the machine needs only that the run has ended, and a
// test its word on how.
void PosixMachine::finish(int status) {
  run_ = RunState::ended;
  if (terminal::Transcript* plain = transcript()) {
    out_.clear();
    plain->appendEnd(out_);
    send(out_);
  } else if (auto* lines = printedLines(); lines && lines->kept) {
    sendScreenLeft(lines->kept->view);
  }
  reportEnded(status);
}

}  // namespace gainwise::posix
