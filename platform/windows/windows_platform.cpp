#include "platform/windows/windows_platform.hpp"

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cstdint>
#include <span>
#include <utility>

#include "platform/command_line.hpp"
#include "platform/way_out.hpp"
#include "platform/windows/console_machine.hpp"
#include "platform/windows/transcript_machine.hpp"
#include "platform/windows/win32_console.hpp"

namespace gainwise::windows {

namespace {

// The machine that the control handler and the last-chance fault filter hand the console
// back for: they run outside the program's thread, or after it has lost its way.
std::atomic<ConsoleMachine*>& machineOfHandlers() {
  static std::atomic<ConsoleMachine*> machine = nullptr;
  return machine;
}

BOOL WINAPI onControlEvent(DWORD event) {
  ConsoleMachine* machine = machineOfHandlers().load();
  return machine != nullptr && machine->controlEvent(event) ? TRUE : FALSE;
}

LONG WINAPI onFault(EXCEPTION_POINTERS*) {
  if (ConsoleMachine* machine = machineOfHandlers().load()) machine->handConsoleBack();
  return EXCEPTION_CONTINUE_SEARCH;
}

// The handlers see the machine from its start to its end.
class HandlersWatch {
 public:
  explicit HandlersWatch(ConsoleMachine& machine) {
    machineOfHandlers() = &machine;
    // Ctrl+C reaches the handler even where it was inherited as ignored (start /b, a new
    // process group). That setting is the process's own and ends with it: nothing to put back.
    SetConsoleCtrlHandler(nullptr, FALSE);
    SetConsoleCtrlHandler(onControlEvent, TRUE);
    previousFilter_ = SetUnhandledExceptionFilter(onFault);
  }
  ~HandlersWatch() {
    SetUnhandledExceptionFilter(previousFilter_);
    SetConsoleCtrlHandler(onControlEvent, FALSE);
    machineOfHandlers() = nullptr;
  }
  HandlersWatch(const HandlersWatch&) = delete;
  HandlersWatch& operator=(const HandlersWatch&) = delete;

 private:
  LPTOP_LEVEL_EXCEPTION_FILTER previousFilter_ = nullptr;
};

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

// The console's modes for the run, put back before the handlers go (and by them before then).
class ConsoleTaken {
 public:
  explicit ConsoleTaken(ConsoleMachine& machine) : machine_(machine) { machine_.takeConsole(); }
  ~ConsoleTaken() { machine_.leaveConsole(); }
  ConsoleTaken(const ConsoleTaken&) = delete;
  ConsoleTaken& operator=(const ConsoleTaken&) = delete;

 private:
  ConsoleMachine& machine_;
};

std::size_t readStandardInput(std::span<std::uint8_t> bytes) {
  // _read returns what a pipe holds so far, without waiting for the whole buffer to fill.
  const int got = _read(_fileno(stdin), bytes.data(), static_cast<unsigned>(bytes.size()));
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

// input or output null: that end is redirected, a pipe or a file.
int runOnConsole(int (*session)(Platform& machine), HANDLE input, HANDLE output) {
  Win32Console console(input, output);
  RedirectedEnd redirected;
  if (input == nullptr) redirected.keys = readStandardInput;
  if (output == nullptr) redirected.lines = stdout;
  ConsoleMachine machine(console, std::move(redirected));
  HandlersWatch handlers(machine);
  ConsoleTaken taken(machine);
  // The ending status is the exit status: 0 after a normal end, 3 after a run-time error or
  // the break key.
  return session(machine);
}

}  // namespace

void useBinaryStandardStreams() {
  for (std::FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
}

std::optional<int> handleCommandLine(int argc, char** argv) {
  return gainwise::handleCommandLine(argc, argv, HelpMachine::console);
}

int runProcess(int (*session)(Platform& machine)) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  return exitStatusOf([session, input, output] {
    const bool typed = isConsole(input);
    const bool shown = isConsole(output);
    // Either end at the console: the console machine, the other end as a pipe or a file.
    if (typed || shown) {
      return runOnConsole(session, typed ? input : nullptr, shown ? output : nullptr);
    }
    TranscriptMachine machine(readStandardInput, stdout);
    return session(machine);
  });
}

}  // namespace gainwise::windows
