#include "platform/windows/windows_platform.hpp"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <utility>
#include <vector>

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

// stdin read on a thread of its own: a pipe has no wait with a time limit (nor, under wine, a
// look at what it holds), and a key begun waits only so long for the rest of it. The thread
// reads only when asked; its state lives as long as the process, as the thread may still be
// blocked in a read when the program leaves.
class StandardInputReader {
 public:
  StandardInputReader() : state_(std::make_shared<State>()) {
    std::thread([state = state_] { readWhenAsked(*state); }).detach();
  }

  BytesRead operator()(std::span<std::uint8_t> bytes, std::optional<Duration> patience) {
    State& state = *state_;
    std::unique_lock lock(state.mutex);
    if (state.held.empty() && !state.ended) {
      state.asked = true;
      state.changed.notify_all();
    }
    const auto arrived = [&state] { return !state.held.empty() || state.ended; };
    if (patience) {
      if (!state.changed.wait_for(lock, *patience, arrived)) return {0, true};
    } else {
      state.changed.wait(lock, arrived);
    }
    const std::size_t count = std::min(bytes.size(), state.held.size());
    std::copy_n(state.held.begin(), count, bytes.begin());
    state.held.erase(state.held.begin(), state.held.begin() + static_cast<std::ptrdiff_t>(count));
    return {count, false};
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::uint8_t> held;
    bool asked = false;
    bool ended = false;
  };

  static void readWhenAsked(State& state) {
    std::array<std::uint8_t, 4096> bytes{};
    while (true) {
      {
        std::unique_lock lock(state.mutex);
        state.changed.wait(lock, [&state] { return state.asked; });
        state.asked = false;
      }
      // _read returns what a pipe holds so far, without waiting for the whole buffer to fill.
      const int got = _read(_fileno(stdin), bytes.data(), static_cast<unsigned>(bytes.size()));
      std::lock_guard lock(state.mutex);
      if (got <= 0) {
        state.ended = true;
      } else {
        state.held.insert(state.held.end(), bytes.begin(), bytes.begin() + got);
      }
      state.changed.notify_all();
      if (state.ended) return;
    }
  }

  std::shared_ptr<State> state_;
};

// input or output null: that end is redirected, a pipe or a file.
int runOnConsole(int (*session)(Platform& machine), HANDLE input, HANDLE output) {
  Win32Console console(input, output);
  RedirectedEnd redirected;
  if (input == nullptr) redirected.keys = StandardInputReader();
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
    TranscriptMachine machine(StandardInputReader(), stdout);
    return session(machine);
  });
}

}  // namespace gainwise::windows
