// A second real terminal for the tests: libvterm on a pseudo-terminal. It runs a command in
// the terminal, follows a script of keys, waits and signals, and reports what the terminal
// shows: the text and colours of each row, the cursor's position, visibility and shape, and
// what the terminal answers when asked its settings.
//   vterm_driver [--setup BYTES] [--log FILE] [--answer-after MILLISECONDS|held]
//                [--silent-cursor-style yes] [--waits FILE] SCRIPT -- COMMAND...
// --setup: bytes the terminal takes before the command starts (a test terminal whose settings
// differ from the defaults); --log: every byte the command wrote, as it came; --answer-after:
// the terminal's answers to the command's questions come this late, as over a slow link, or
// (held) only when the script says answer, or never;
// --silent-cursor-style: a terminal that never answers the question for its cursor's style, as
// some emulators do not (the question, sent in one write, is dropped unread); --waits: the file
// the program notes its waits in (GAINWISE_WAITS): a line "waiting" each time it waits for a
// key, "begun" while it waits for the rest of one, "ended STATUS" at its end; --expect: what
// each report is to show, as lines "N|LINE" (N from 1) of the report's rows, colours and
// cursor, where a multiplexer between the program and the terminal passes its screen on in its
// own time: each report waits until the screen shows it (up to 10 s) and is then
// printed as it stands; --expect-ignores blink: the cursor's blinking left out of that.
// Script lines:
//   wait TEXT          until the screen shows TEXT
//   raw | cooked       until the terminal's line discipline is raw, or line by line again
//   send BYTES         types BYTES (\e, \r, \n, \t, \xHH and \\ escaped), then waits until the
//                      program has taken them: it waited for a key again, or ended
//   keypad KIND KEY    types a key of the numeric keypad as a terminal of KIND sends it in the
//                      keypad mode the program has set, and waits as send does: st or urxvt with
//                      NumLock off (their editing keys), numlock for the digits of any terminal
//                      with NumLock on
//   sendnow BYTES      types BYTES and goes on at once: for a shell, or keys that stop or end
//                      the program without a wait
//   idle               until the program has waited for a key since the last send or kill
//   begun              until the program holds the start of a key, or waited, since then
//   ended              until the program has said its run ended
//   kill SIGNAL FILE   sends SIGNAL (a number or a name without SIG) to the pid in FILE
//   stopped FILE       until the process whose pid is in FILE is stopped
//   exists FILE        until FILE exists
//   touch FILE         makes FILE
//   answered           until every answer held back by --answer-after has been sent
//   answer             sends the answers held back so far (--answer-after held)
//   sleep MILLISECONDS a pause in the typing, as a slow link makes one
//   report             prints the report (once it shows what --expect says, if anything)
//   until LINE         until a line of the report starts with LINE
// Whatever has been waited for, all the command wrote before it is read before the next line:
// what a report shows is a finished screen, never one half drawn.
// After the script it waits for the command to end, reads what is left and prints the report.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int rows = 25;
constexpr int columns = 80;
using Clock = std::chrono::steady_clock;
constexpr auto patience = std::chrono::seconds(30);

// The settings a program may change: the cursor style, autowrap, origin and insert mode, the
// mouse tracking modes.
constexpr const char* questions =
    "\x1bP$q "
    "q\x1b\\\x1b[?7$p\x1b[?1$p\x1b[?66$p\x1b[?6$p\x1b[4$p\x1b[?9$p\x1b[?1000$p\x1b[?1002$p\x1b[?"
    "1003$p";

struct Terminal {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  int master = -1;
  pid_t child = -1;
  bool childEnded = false;
  int childStatus = 0;
  bool outputClosed = false;
  std::string waitsFile;  // the program's word on its waits, where the test asked for it
  int waitsMarked = 0;    // its waits at the last send or kill
  int begunMarked = 0;    // and its waits with the keys begun among them
  std::ofstream log;
  bool capturing = false;  // answers go to captured instead of the program
  bool silentCursorStyle = false;
  std::string captured;
  int cursorShape = VTERM_PROP_CURSORSHAPE_BLOCK;
  bool cursorVisible = true;
  bool cursorBlink = true;
  bool applicationKeypad = false;  // as the program set it with ESC = and ESC >
  bool afterEscape = false;        // the last byte the program wrote was an ESC
};

Terminal terminal;

// The answers held back by --answer-after, each with the time it is due.
struct LateAnswer {
  Clock::time_point due;
  std::string bytes;
};
std::chrono::milliseconds answerDelay{0};
bool answersHeld = false;  // until the script says answer

// What each report is to show (--expect), where a multiplexer between passes on the program's
// screen in its own time: the report waits until it does. By report number, from 1.
std::map<int, std::vector<std::string>> expectedReports;
bool expectIgnoresBlink = false;
int reportsMade = 0;

std::string withoutBlink(std::string line) {
  const auto at = line.rfind(" blink=");
  if (line.rfind("cursor ", 0) == 0 && at != std::string::npos) line.erase(at);
  return line;
}

void readExpectedReports(const std::string& path) {
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    const auto bar = line.find('|');
    if (bar == std::string::npos) continue;
    const std::string shown = line.substr(bar + 1);
    expectedReports[std::atoi(line.substr(0, bar).c_str())].push_back(
        expectIgnoresBlink ? withoutBlink(shown) : shown);
  }
}

std::deque<LateAnswer> lateAnswers;

// Types bytes into the terminal, as its keyboard does; where its input queue is full, once
// the program has read some (the terminal's end is non-blocking).
void typeIn(const char* bytes, size_t length) {
  while (length > 0) {
    const auto written = write(terminal.master, bytes, length);
    if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd room{terminal.master, POLLOUT, 0};
      poll(&room, 1, 20);
      continue;
    }
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

void typeIn(const std::string& bytes) {
  typeIn(bytes.data(), bytes.size());
}

// What the terminal answers to the command.
void answer(const char* bytes, size_t length, void*) {
  if (terminal.capturing) {
    terminal.captured.append(bytes, length);
  } else if (answersHeld) {
    lateAnswers.push_back({Clock::time_point::max(), std::string(bytes, length)});
  } else if (answerDelay.count() > 0) {
    lateAnswers.push_back({Clock::now() + answerDelay, std::string(bytes, length)});
  } else {
    typeIn(bytes, length);
  }
}

// Sends the late answers that are due; how long until the next one is, in milliseconds.
int sendDueAnswers(int timeoutMilliseconds) {
  if (answersHeld) return timeoutMilliseconds;
  while (!lateAnswers.empty() && lateAnswers.front().due <= Clock::now()) {
    typeIn(lateAnswers.front().bytes);
    lateAnswers.pop_front();
  }
  if (lateAnswers.empty()) return timeoutMilliseconds;
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(lateAnswers.front().due - Clock::now());
  return std::min(timeoutMilliseconds, static_cast<int>(std::max<long>(left.count(), 0)));
}

int noteProperty(VTermProp property, VTermValue* value, void*) {
  if (property == VTERM_PROP_CURSORSHAPE) terminal.cursorShape = value->number;
  if (property == VTERM_PROP_CURSORVISIBLE) terminal.cursorVisible = value->boolean != 0;
  if (property == VTERM_PROP_CURSORBLINK) terminal.cursorBlink = value->boolean != 0;
  return 1;
}

std::string unescaped(const std::string& text) {
  std::string bytes;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\\' || at + 1 == text.size()) {
      bytes.push_back(text[at]);
      continue;
    }
    const char kind = text[++at];
    if (kind == 'e') bytes.push_back('\x1b');
    if (kind == 'r') bytes.push_back('\r');
    if (kind == 'n') bytes.push_back('\n');
    if (kind == 't') bytes.push_back('\t');
    if (kind == '\\') bytes.push_back('\\');
    if (kind == 'x' && at + 2 < text.size()) {
      bytes.push_back(static_cast<char>(std::stoi(text.substr(at + 1, 2), nullptr, 16)));
      at += 2;
    }
  }
  return bytes;
}

std::string escaped(const std::string& bytes) {
  std::string text;
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if (code == 0x1b) {
      text += "\\e";
    } else if (code < 32 || code >= 127) {
      std::array<char, 8> hex{};
      std::snprintf(hex.data(), hex.size(), "\\x%02x", code);
      text += hex.data();
    } else {
      text.push_back(byte);
    }
  }
  return text;
}

void appendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

VTermScreenCell cellAt(int row, int column) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(terminal.screen, VTermPos{row, column}, &cell);
  return cell;
}

std::string rowText(int row) {
  std::string text;
  for (int column = 0; column < columns; ++column) {
    const VTermScreenCell cell = cellAt(row, column);
    appendUtf8(text, cell.chars[0] == 0 ? ' ' : cell.chars[0]);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string screenText() {
  std::string text;
  for (int row = 0; row < rows; ++row) text += rowText(row) + "\n";
  return text;
}

// A colour as the report writes it: d for the terminal's own, else its palette index.
std::string colourName(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return "d";
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) return std::to_string(colour.indexed.idx);
  return "rgb";
}

std::string coloursOf(const VTermScreenCell& cell) {
  return colourName(cell.fg, true) + "/" + colourName(cell.bg, false);
}

// The distinct colours of a row, in the order they first appear.
std::string rowColours(int row) {
  std::vector<std::string> seen;
  for (int column = 0; column < columns; ++column) {
    const std::string colours = coloursOf(cellAt(row, column));
    bool known = false;
    for (const std::string& one : seen) known = known || one == colours;
    if (!known) seen.push_back(colours);
  }
  std::string text;
  for (const std::string& one : seen) text += (text.empty() ? "" : " ") + one;
  return text;
}

std::string askedSettings() {
  terminal.capturing = true;
  terminal.captured.clear();
  vterm_input_write(terminal.vt, questions, std::strlen(questions));
  terminal.capturing = false;
  return escaped(terminal.captured);
}

const char* shapeName(int shape) {
  if (shape == VTERM_PROP_CURSORSHAPE_UNDERLINE) return "underline";
  if (shape == VTERM_PROP_CURSORSHAPE_BAR_LEFT) return "bar";
  return "block";
}

// The report's lines of what the screen shows: the rows, their colours, the cursor and its cell.
std::vector<std::string> shownLines() {
  std::vector<std::string> lines;
  for (int row = 0; row < rows; ++row) {
    lines.push_back("row " + std::to_string(row + 1) + "|" + rowText(row));
  }
  for (int row = 0; row < rows; ++row) {
    lines.push_back("colours " + std::to_string(row + 1) + "|" + rowColours(row));
  }
  VTermPos cursor{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal.vt), &cursor);
  lines.push_back("cursor " + std::to_string(cursor.row + 1) + " " +
                  std::to_string(cursor.col + 1) +
                  " visible=" + std::to_string(terminal.cursorVisible ? 1 : 0) +
                  " shape=" + shapeName(terminal.cursorShape) +
                  " blink=" + std::to_string(terminal.cursorBlink ? 1 : 0));
  lines.push_back("cursor-cell " + coloursOf(cellAt(cursor.row, cursor.col)));
  return lines;
}

void report(std::ostream& out) {
  for (const std::string& line : shownLines()) out << line << "\n";
  out << "asked " << askedSettings() << "\n";
  if (terminal.childEnded) out << "ended " << terminal.childStatus << "\n";
  out.flush();
}

[[noreturn]] void giveUp(const std::string& why) {
  std::cerr << "vterm_driver: " << why << "\n";
  report(std::cerr);
  if (!terminal.waitsFile.empty()) {
    std::cerr << "the program's waits:\n" << std::ifstream(terminal.waitsFile).rdbuf();
  }
  if (terminal.child > 0 && !terminal.childEnded) kill(terminal.child, SIGKILL);
  std::exit(1);
}

// The keypad mode the program sets, which decides what the keypad's keys send.
void followKeypadMode(const char* bytes, size_t length) {
  for (size_t at = 0; at < length; ++at) {
    if (terminal.afterEscape && (bytes[at] == '=' || bytes[at] == '>')) {
      terminal.applicationKeypad = bytes[at] == '=';
    }
    terminal.afterEscape = bytes[at] == '\x1b';
  }
}

// What a terminal sends for a keypad key in application mode and in numeric mode (with the
// cursor keys in their ANSI form).
struct KeypadKey {
  const char* kind;
  const char* key;
  const char* application;
  const char* numeric;
};
constexpr std::array<KeypadKey, 15> keypadKeys = {{
    {"st", "KP_Left", "\x1bOt", "\x1b[D"},
    {"st", "KP_Right", "\x1bOv", "\x1b[C"},
    {"st", "KP_Up", "\x1bOx", "\x1b[A"},
    {"st", "KP_Down", "\x1bOr", "\x1b[B"},
    {"urxvt", "KP_Delete", "\x1bOn", "\x1b[3~"},
    {"urxvt", "KP_Insert", "\x1bOp", "\x1b[2~"},
    {"urxvt", "KP_End", "\x1bOq", "\x1b[8~"},
    {"urxvt", "KP_Home", "\x1bOw", "\x1b[7~"},
    {"numlock", "KP_0", "\x1bOp", "0"},
    {"numlock", "KP_1", "\x1bOq", "1"},
    {"numlock", "KP_4", "\x1bOt", "4"},
    {"numlock", "KP_6", "\x1bOv", "6"},
    {"numlock", "KP_8", "\x1bOx", "8"},
    {"numlock", "KP_Decimal", "\x1bOn", "."},
    {"numlock", "KP_Subtract", "\x1bOm", "-"},
}};

std::string keypadBytes(const std::string& kindAndKey) {
  for (const KeypadKey& key : keypadKeys) {
    if (kindAndKey == std::string(key.kind) + " " + key.key) {
      return terminal.applicationKeypad ? key.application : key.numeric;
    }
  }
  return "";
}

void noteChildEnd() {
  if (terminal.child <= 0 || terminal.childEnded) return;
  int status = 0;
  if (waitpid(terminal.child, &status, WNOHANG) == terminal.child) {
    terminal.childEnded = true;
    terminal.childStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
}

enum class Output { taken, none, closed };

// One read of what the program wrote; the terminal's end is non-blocking.
Output readOutput() {
  std::array<char, 4096> chunk{};
  const auto count = read(terminal.master, chunk.data(), chunk.size());
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return Output::none;
  if (count <= 0) {
    terminal.outputClosed = true;  // every holder of the terminal's other end has gone
    return Output::closed;
  }
  std::string bytes(chunk.data(), static_cast<size_t>(count));
  if (terminal.silentCursorStyle) {
    const std::string question = "\x1bP$q q\x1b\\";
    for (auto at = bytes.find(question); at != std::string::npos; at = bytes.find(question)) {
      bytes.erase(at, question.size());
    }
  }
  vterm_input_write(terminal.vt, bytes.data(), bytes.size());
  followKeypadMode(chunk.data(), static_cast<size_t>(count));
  if (terminal.log.is_open()) terminal.log.write(chunk.data(), count).flush();
  return Output::taken;
}

// Takes what the program wrote, waiting for it at most timeout; false once its end is read.
bool pump(int timeoutMilliseconds) {
  noteChildEnd();
  if (terminal.outputClosed) return false;
  pollfd waiting{terminal.master, POLLIN, 0};
  if (poll(&waiting, 1, sendDueAnswers(timeoutMilliseconds)) <= 0) return true;
  return readOutput() != Output::closed;
}

// Everything the command has written so far. A read that finds nothing first completes the
// pseudo-terminal's own hand-over of what is under way, so all that was written before a wait
// the program reported is read before this returns.
void drain() {
  sendDueAnswers(0);
  while (!terminal.outputClosed && readOutput() == Output::taken) {
  }
}

template <typename Condition>
void waitUntil(Condition condition, const std::string& what) {
  const auto deadline = Clock::now() + patience;
  for (;;) {
    const bool open = pump(20);
    if (condition()) {
      drain();
      return;
    }
    if (!open) giveUp("the program ended before: " + what);
    if (Clock::now() > deadline) giveUp("never: " + what);
  }
}

// The lines of the waits file that are one of these.
int waitsNoted(std::initializer_list<const char*> kinds) {
  std::ifstream file(terminal.waitsFile);
  int count = 0;
  for (std::string line; std::getline(file, line);) {
    for (const char* kind : kinds) {
      if (line.rfind(kind, 0) == 0) ++count;
    }
  }
  return count;
}
int keyWaits() {
  return waitsNoted({"waiting", "ended "});
}
int keyWaitsOrBegun() {
  return waitsNoted({"waiting", "ended ", "begun"});
}

void markWaits() {
  terminal.waitsMarked = keyWaits();
  terminal.begunMarked = keyWaitsOrBegun();
}

void waitUntilTaken(const std::string& what) {
  if (terminal.waitsFile.empty()) giveUp("no --waits file to know when " + what + " is taken");
  waitUntil([] { return keyWaits() > terminal.waitsMarked; }, "the program waited after " + what);
}

// What a process is doing, as /proc says: R, S, T (stopped) and so on.
char processState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

pid_t pidIn(const std::string& path) {
  std::ifstream file(path);
  pid_t pid = 0;
  file >> pid;
  return pid;
}

bool isRaw() {
  termios modes{};
  return tcgetattr(terminal.master, &modes) == 0 && (modes.c_lflag & ICANON) == 0;
}

int signalNamed(const std::string& name) {
  static const std::map<std::string, int> names = {
      {"INT", SIGINT},   {"TERM", SIGTERM}, {"HUP", SIGHUP},    {"ABRT", SIGABRT},
      {"USR1", SIGUSR1}, {"PWR", SIGPWR},   {"IO", SIGIO},      {"STKFLT", SIGSTKFLT},
      {"TSTP", SIGTSTP}, {"CONT", SIGCONT}, {"STOP", SIGSTOP},  {"RTMIN", SIGRTMIN},
      {"TTIN", SIGTTIN}, {"TTOU", SIGTTOU}, {"RTMAX", SIGRTMAX}};
  const auto found = names.find(name);
  return found != names.end() ? found->second : std::atoi(name.c_str());
}

bool showsExpected(const std::vector<std::string>& expected) {
  std::vector<std::string> shown = shownLines();
  if (expectIgnoresBlink) {
    for (std::string& line : shown) line = withoutBlink(line);
  }
  return shown == expected;
}

void typeAndWait(const std::string& bytes, const std::string& what) {
  if (bytes.empty()) return;
  markWaits();
  typeIn(bytes);
  waitUntilTaken(what);
}

void runLine(const std::string& line) {
  const auto space = line.find(' ');
  const std::string command = line.substr(0, space);
  const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
  if (command == "wait") {
    waitUntil([&rest] { return screenText().find(rest) != std::string::npos; }, "shown " + rest);
  } else if (command == "raw") {
    waitUntil(isRaw, "raw");
  } else if (command == "cooked") {
    waitUntil([] { return !isRaw(); }, "cooked");
  } else if (command == "send") {
    typeAndWait(unescaped(rest), "send " + rest);
  } else if (command == "sendnow") {
    markWaits();
    typeIn(unescaped(rest));
  } else if (command == "keypad") {
    const std::string bytes = keypadBytes(rest);
    if (bytes.empty()) giveUp("no keypad key " + rest);
    typeAndWait(bytes, "keypad " + rest);
  } else if (command == "idle") {
    waitUntilTaken("the last send or kill");
  } else if (command == "begun") {
    waitUntil([] { return keyWaitsOrBegun() > terminal.begunMarked; }, "a key begun");
  } else if (command == "ended") {
    waitUntil([] { return waitsNoted({"ended "}) > 0; }, "the program's end");
  } else if (command == "sleep") {
    const auto until = Clock::now() + std::chrono::milliseconds(std::stoi(rest));
    while (Clock::now() < until) pump(10);
  } else if (command == "kill") {
    const auto split = rest.find(' ');
    const pid_t pid = pidIn(rest.substr(split + 1));
    markWaits();
    if (pid <= 0 || kill(pid, signalNamed(rest.substr(0, split))) != 0) giveUp("kill " + rest);
  } else if (command == "stopped") {
    waitUntil(
        [&rest] {
          const char state = processState(pidIn(rest));
          return state == 'T' || state == 't';
        },
        "stopped: " + rest);
  } else if (command == "exists") {
    waitUntil([&rest] { return access(rest.c_str(), F_OK) == 0; }, "a file " + rest);
  } else if (command == "touch") {
    std::ofstream{rest};
  } else if (command == "until") {
    waitUntil(
        [&rest] {
          for (const std::string& shown : shownLines()) {
            if (shown.rfind(rest, 0) == 0) return true;
          }
          return false;
        },
        "a report with " + rest);
  } else if (command == "answer") {
    for (const LateAnswer& held : lateAnswers) typeIn(held.bytes);
    lateAnswers.clear();
  } else if (command == "answered") {
    waitUntil([] { return lateAnswers.empty(); }, "the answers sent");
  } else if (command == "report") {
    drain();
    const auto expected = expectedReports.find(++reportsMade);
    if (expected != expectedReports.end()) {
      // For a while, then as it stands, for the test to show how it differs.
      const auto deadline = Clock::now() + std::chrono::seconds(10);
      while (!showsExpected(expected->second) && Clock::now() < deadline && pump(20)) {
      }
      drain();
    }
    report(std::cout);
  } else if (!command.empty() && command[0] != '#') {
    giveUp("unknown script line: " + line);
  }
}

void startChild(char** command) {
  terminal.master = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal.master < 0 || grantpt(terminal.master) != 0 || unlockpt(terminal.master) != 0) {
    giveUp("no pseudo-terminal");
  }
  winsize size{};
  size.ws_row = rows;
  size.ws_col = columns;
  const std::string slaveName = ptsname(terminal.master);
  terminal.child = fork();
  if (terminal.child == 0) {
    setsid();
    const int slave = open(slaveName.c_str(), O_RDWR);
    ioctl(slave, TIOCSCTTY, 0);
    ioctl(slave, TIOCSWINSZ, &size);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    close(terminal.master);
    execvp(command[0], command);
    _exit(127);
  }
  ioctl(terminal.master, TIOCSWINSZ, &size);
  fcntl(terminal.master, F_SETFL, fcntl(terminal.master, F_GETFL) | O_NONBLOCK);
}

}  // namespace

int main(int argc, char** argv) {
  std::string setup;
  std::string expectedFile;
  int at = 1;
  for (; at + 1 < argc && argv[at][0] == '-' && argv[at][1] == '-'; at += 2) {
    if (std::strcmp(argv[at], "--setup") == 0) setup = unescaped(argv[at + 1]);
    if (std::strcmp(argv[at], "--log") == 0) terminal.log.open(argv[at + 1], std::ios::binary);
    if (std::strcmp(argv[at], "--answer-after") == 0) {
      answersHeld = std::strcmp(argv[at + 1], "held") == 0;
      answerDelay = std::chrono::milliseconds(std::atoi(argv[at + 1]));
    }
    if (std::strcmp(argv[at], "--silent-cursor-style") == 0) terminal.silentCursorStyle = true;
    if (std::strcmp(argv[at], "--waits") == 0) terminal.waitsFile = argv[at + 1];
    if (std::strcmp(argv[at], "--expect") == 0) expectedFile = argv[at + 1];
    if (std::strcmp(argv[at], "--expect-ignores") == 0) {
      expectIgnoresBlink = std::strcmp(argv[at + 1], "blink") == 0;
    }
  }
  if (at + 2 >= argc || std::strcmp(argv[at + 1], "--") != 0) {
    std::cerr
        << "usage: vterm_driver [--setup BYTES] [--log FILE] [--answer-after MILLISECONDS|held] "
           "[--silent-cursor-style yes] [--waits FILE] [--expect FILE [--expect-ignores blink]] "
           "SCRIPT -- COMMAND ARGS...\n";
    return 2;
  }
  std::ifstream script(argv[at]);
  if (!script) {
    std::cerr << "vterm_driver: no script " << argv[at] << "\n";
    return 2;
  }
  std::signal(SIGPIPE, SIG_IGN);
  if (!expectedFile.empty()) readExpectedReports(expectedFile);

  terminal.vt = vterm_new(rows, columns);
  vterm_set_utf8(terminal.vt, 1);
  vterm_output_set_callback(terminal.vt, answer, nullptr);
  terminal.screen = vterm_obtain_screen(terminal.vt);
  static VTermScreenCallbacks callbacks{};
  callbacks.settermprop = noteProperty;
  vterm_screen_set_callbacks(terminal.screen, &callbacks, nullptr);
  vterm_screen_reset(terminal.screen, 1);
  vterm_input_write(terminal.vt, setup.data(), setup.size());
  std::cout << "before " << askedSettings() << "\n";

  startChild(argv + at + 2);
  std::string line;
  while (std::getline(script, line)) runLine(line);

  const auto deadline = Clock::now() + patience;
  while (pump(20) || !terminal.childEnded) {
    if (Clock::now() > deadline) giveUp("the command did not end");
    if (terminal.outputClosed) usleep(20'000);
  }
  report(std::cout);
  vterm_free(terminal.vt);
  return 0;
}
