#include "platform/posix/posix_machine.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "platform/posix/locale_glyphs.hpp"
#include "platform/posix/output.hpp"
#include "platform/posix/terminal_asking.hpp"
#include "platform/posix/terminal_kind.hpp"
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

// A terminal sounds the tones (its bell at least); a pipe or a file does not.
bool tonesHeard(const MachineSetup& setup) {
  return setup.outputIsTerminal || setup.outputPrintsLines;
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
  setup.style.glyphs = glyphSetOfEnvironment();
  // Output to a pipe or a file is the transcript whatever TERM says: the database is not read.
  if (isatty(setup.outputFd) != 1) return setup;
  const TerminalTraits traits = traitsOfTerminal(std::getenv("TERM"), lookUpTerminfo);
  // A terminal that cannot place its cursor gets the screen as lines, as they are typed.
  setup.outputIsTerminal = traits.draws;
  setup.outputPrintsLines = !traits.draws;
  const char* noColour = std::getenv("NO_COLOR");
  setup.style.colours = (noColour == nullptr || *noColour == '\0') && traits.colours;
  setup.style.cursorShapes = traits.cursorShapes;
  setup.style.cursorStyleUnknown = traits.cursorStyleUnknown;
  setup.style.erases = traits.erases;
  setup.style.repeats = traits.repeats;
  if (setup.insideMultiplexer) terminal::adaptToMultiplexer(setup.style);
  setup.style.linuxConsoleCursor = isLinuxConsole(setup.outputFd);
  // The Linux console would print the questions; it has nothing to say anyway.
  setup.asksTerminal = setup.outputIsTerminal && !setup.style.linuxConsoleCursor;
  return setup;
}

PosixMachine::PosixMachine(const MachineSetup& setup)
    : setup_(setup),
      signals_(setup.inputIsTerminal || setup.outputIsTerminal),
      keys_(setup.inputFd, keyOptionsOf(setup),
            setup.inputIsTerminal ? terminal::KeySource::keyboard : terminal::KeySource::script),
      tones_(tonesHeard(setup) ? setup.outputFd : -1),
      lineStyle_{setup.style.glyphs} {
  if (setup_.inputIsTerminal) {
    raw_.emplace(setup_.inputFd, setup_.outputIsTerminal || setup_.outputPrintsLines);
  }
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
  if (setup_.outputIsTerminal) {
    if (setup_.asksTerminal && handedBack) learnSettings();
    terminal_ = stateForSize();
    out_.clear();
    terminal::appendTakeOver(out_, shown_);
    terminal::appendKeyModes(out_);
    send(out_);
    if (kept_ || terminal_ == TerminalState::tooSmall) repaint();
  } else {
    terminal_ = TerminalState::drawing;
  }
  if (setup_.outputPrintsLines && kept_) showLines();
  // What a crash leaves: the terminal's modes and colours back, the shell's line below.
  std::string rescue;
  if (setup_.outputIsTerminal) {
    terminal::appendCursorPosition(rescue, screenRows, 1);
    rescue += terminal::sequence::plainColours;
    rescue += terminal::sequence::lineEnd;
    const int shellRow = std::min(screenRows + 1, windowSize(setup_.outputFd).rows);
    terminal::appendHandBack(rescue, setup_.style, found_, {shellRow, 1});
  }
  if (raw_) {
    armRescue(setup_.outputFd, rescue, raw_->fd(), raw_->found());
  } else if (aside_) {
    armRescue(setup_.outputFd, rescue, aside_->fd(), aside_->modes());
  } else {
    armRescue(setup_.outputFd, rescue, -1, termios{});
  }
}

void PosixMachine::learnSettings() {
  if (!raw_ || !isSameTerminal(setup_.inputFd, setup_.outputFd)) {
    aside_.emplace(setup_.outputFd);
    found_ = aside_->found();
  } else {
    const terminal::AnswersRead answers = askTerminal(setup_.inputFd, setup_.outputFd);
    found_ = answers.found;
    keys_.takeEarlyBytes(answers.otherBytes);
  }
  // A multiplexer that no variable named (a TERM of another terminal, a shell without TMUX or
  // STY): known by its answer, before anything is drawn. The keys read with the answers were
  // typed before the program could draw; those read later go by the multiplexer's Esc rule.
  if (found_.multiplexer && !setup_.insideMultiplexer) {
    setup_.insideMultiplexer = true;
    terminal::adaptToMultiplexer(setup_.style);
    if (setup_.inputIsTerminal) keys_.takeEscapeWithNextKey();
  }
}

void PosixMachine::handTerminalBack() {
  // Handed back at a suspend, and not taken since: nothing to do.
  const TerminalState was = std::exchange(terminal_, TerminalState::handedBack);
  if (was == TerminalState::handedBack) return;
  const bool ended = run_ == RunState::ended;
  if (aside_) {
    // The answers that came late say what to put back, and are not left for the shell.
    aside_->finish();
    found_ = aside_->found();
    aside_.reset();
  }
  if (setup_.outputIsTerminal) {
    std::string bytes;
    terminal::CursorSpot spot;
    if (was == TerminalState::tooSmall) {
      spot = {tooSmallRows_ + 1, 1};  // below the lines that ask for a larger window
      terminal::appendCursorPosition(bytes, spot.row, spot.column);
      if (ended && appendLastLine(bytes)) ++spot.row;
    } else if (!ended) {
      const int below = terminal::appendLeaveBelow(bytes, shown_);
      spot = {std::min(below, windowSize(setup_.outputFd).rows), 1};
    } else if (kept_) {
      spot = {kept_->view.cursorRow, kept_->view.cursorColumn};
      if (shown_.cursor != spot) {
        terminal::appendCursorPosition(bytes, spot.row, spot.column);
      }
    }
    terminal::appendHandBack(bytes, setup_.style, found_, spot);
    writeIfPossible(setup_.outputFd, bytes);
  }
  if (setup_.outputPrintsLines) {
    std::string bytes;
    terminal::appendLineBreakOff(bytes, lines_);
    writeIfPossible(setup_.outputFd, bytes);
  }
  if (raw_) raw_->leave();
}

bool PosixMachine::appendLastLine(std::string& out) const {
  // At the end the cursor stands at the start of the row below the program's last line.
  if (!kept_ || kept_->view.cursorRow < 2) return false;
  const ScreenView& view = kept_->view;
  const auto shown =
      static_cast<std::size_t>(std::min(view.width, windowSize(setup_.outputFd).columns));
  const std::span<const Cell> row(
      kept_->cells.data() + cellIndex(view.cursorRow - 1, 1, view.width), shown);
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
    if (const int signal = takeFlag(signalFlags().leaveNow)) throw SessionEnd{signal};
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
  if (const int signal = takeFlag(flags.leaveNow)) throw SessionEnd{signal};
  if (takeFlag(flags.suspend) != 0) suspend();
  if (takeFlag(flags.continued) != 0) {
    // Stopped and continued by someone else: the modes and the screen may be anything.
    takeTerminal();
  }
  if (takeFlag(flags.resized) != 0 && setup_.outputIsTerminal) {
    if (terminal_ != TerminalState::handedBack) terminal_ = stateForSize();
    repaint();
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
  if (const int signal = takeFlag(signalFlags().leaveNow)) throw SessionEnd{signal};
  takeTerminal();
}

TerminalState PosixMachine::stateForSize() const {
  const WindowSize size = windowSize(setup_.outputFd);
  const bool tooSmall = size.columns < screenColumns || size.rows < screenRows;
  return tooSmall ? TerminalState::tooSmall : TerminalState::drawing;
}

void PosixMachine::repaint() {
  const WindowSize size = windowSize(setup_.outputFd);
  out_.clear();
  if (terminal_ == TerminalState::tooSmall) {
    tooSmallRows_ = terminal::appendTooSmall(out_, shown_, size.columns, size.rows);
  } else if (kept_) {
    terminal::appendRepaint(out_, kept_->view, shown_, setup_.style, size.columns, size.rows);
  }
  send(out_);
}

void PosixMachine::keepView(const ScreenView& view) {
  if (!kept_) kept_.emplace();
  kept_->keep(view);
}

void PosixMachine::showScreen(const ScreenView& view) {
  serviceEvents();
  if (setup_.outputPrintsLines) {
    keepView(view);
    showLines();
    return;
  }
  if (!setup_.outputIsTerminal) {
    // The transcript prints the screen only at the end, as the display's memory holds it then:
    // the view is kept without a copy of its cells for each key.
    if (!kept_) kept_.emplace();
    kept_->view = view;
    return;
  }
  keepView(view);
  if (terminal_ == TerminalState::tooSmall) return;
  out_.clear();
  terminal::appendChanges(out_, kept_->view, shown_, setup_.style);
  send(out_);
}

void PosixMachine::showLines() {
  lineStyle_.longest = static_cast<std::size_t>(
      std::clamp(windowSize(setup_.outputFd).columns - 1, 1, screenColumns));
  out_.clear();
  terminal::appendLineChanges(out_, kept_->view, lines_, lineStyle_);
  send(out_);
}

void PosixMachine::rowScrolledOff(std::span<const Cell> row) {
  if (setup_.outputIsTerminal) return;
  out_.clear();
  if (setup_.outputPrintsLines) {
    terminal::appendLineScrolledOff(out_, row, lines_, lineStyle_);
  } else {
    terminal::appendTextRow(out_, row, setup_.style.glyphs);
  }
  send(out_);
}

void PosixMachine::screenCleared(const ScreenView& before) {
  if (setup_.outputIsTerminal) return;
  sendScreenLeft(before);
}

void PosixMachine::sendScreenLeft(const ScreenView& screen) {
  out_.clear();
  if (setup_.outputPrintsLines) {
    terminal::appendLineScreenLeft(out_, screen, lines_, lineStyle_);
  } else {
    terminal::appendTextScreen(out_, screen.cells, screen.width, setup_.style.glyphs);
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
        if (!breakPressed()) throw SessionEnd{};
        continue;
      }
    }
    const bool watchInput = inputWatched();
    const std::optional<Duration> timeout = watchInput ? keys_.timeToComplete() : std::nullopt;
    // A key begun and not yet complete is not a wait for the next one.
    if (!timeout) reportWaitingForKey();
    waitForEvent(timeout, watchInput);
  }
}

void PosixMachine::waitForEvent(std::optional<Duration> timeout, bool watchInput) {
  std::array<pollfd, 2> sources{{{signalFlags().wakeRead, POLLIN, 0}, {-1, POLLIN, 0}}};
  if (watchInput) sources[1].fd = keys_.fd();
  poll(sources.data(), sources.size(), pollMilliseconds(timeout));
}

Instant PosixMachine::now() {
  // Where no tone can be heard, the tones' clock is only the waits they skipped.
  if (!tonesHeard(setup_)) return unheardTime_;
  return std::chrono::duration_cast<Instant>(Clock::now() - start_);
}

bool PosixMachine::sleepUntil(Instant when) {
  if (tonesHeard(setup_)) return waitForToneEnd(when);
  // No tone can be heard: the wait for one to run out passes at once, on the tones' own clock,
  // and the order of the tones stays as it was. No time passes in it, so a break or a signal
  // is seen at the next key, as it would be without the tone.
  skipUnheardWait(when);
  return true;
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
  if (tonesHeard(setup_)) tones_.start(hertz, length);  // a pipe sounds nothing
}

void PosixMachine::stopTone() {
  tones_.stop();
}

void PosixMachine::startToneAfter(std::optional<Instant>& soundingUntil, int hertz,
                                  Duration length) {
  if (tonesHeard(setup_)) {
    Platform::startToneAfter(soundingUntil, hertz, length);
    return;
  }
  // Nobody hears it: no clock to read and nothing to send, only the waits skipped, kept as
  // the calls of every machine keep them.
  if (soundingUntil) skipUnheardWait(*soundingUntil);
  soundingUntil = unheardTime_ + length;
}

// The status is the caller's to return; the machine needs only that the run has ended, and a
// test its word on how.
void PosixMachine::finish(int status) {
  run_ = RunState::ended;
  if (!setup_.outputIsTerminal && kept_) sendScreenLeft(kept_->view);
  reportEnded(status);
}

}  // namespace gainwise::posix
