/*
 * Passes console calls on to the Win32 functions for one input and one output handle, either of
 * which may be null. Waiting and reading are separate steps: waitForInput tells whether input or a
 * wake ended the wait, and readInput then takes what is there without blocking. The wake event
 * belongs to this object, while the two handles are left open at its end.
 */
#include "platform/windows/win32_console.hpp"

#include <array>

namespace gainwise::windows {

// The event resets itself: one wait that it ends uses it up, and wakes that come before that wait
// count as one.
Win32Console::Win32Console(HANDLE input, HANDLE output)
    : input_(input), output_(output), wakeEvent_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

Win32Console::~Win32Console() {
  if (wakeEvent_ != nullptr) CloseHandle(wakeEvent_);
}

ConsoleSettings Win32Console::settings() {
  ConsoleSettings found;
  GetConsoleMode(input_, &found.inputMode);
  GetConsoleMode(output_, &found.outputMode);
  found.inputCodePage = GetConsoleCP();
  found.outputCodePage = GetConsoleOutputCP();
  GetConsoleCursorInfo(output_, &found.cursor);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(output_, &info) != FALSE) found.attributes = info.wAttributes;
  return found;
}

void Win32Console::restore(const ConsoleSettings& settings) {
  SetConsoleMode(input_, settings.inputMode);
  SetConsoleMode(output_, settings.outputMode);
  SetConsoleCP(settings.inputCodePage);
  SetConsoleOutputCP(settings.outputCodePage);
  SetConsoleCursorInfo(output_, &settings.cursor);
  SetConsoleTextAttribute(output_, settings.attributes);
}

void Win32Console::setInputMode(DWORD mode) {
  SetConsoleMode(input_, mode);
}

ConsoleWindow Win32Console::window() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(output_, &info) == FALSE) return {};
  const SMALL_RECT& shown = info.srWindow;
  // The window's edges are inclusive, hence the + 1: Left 0 and Right 79 make 80 columns.
  return {shown.Left, shown.Top, shown.Right - shown.Left + 1, shown.Bottom - shown.Top + 1};
}

void Win32Console::writeCells(std::span<const CHAR_INFO> cells, SMALL_RECT region) {
  const COORD size{static_cast<SHORT>(region.Right - region.Left + 1),
                   static_cast<SHORT>(region.Bottom - region.Top + 1)};
  // A region of 80 by 25 needs 2000 cells; with fewer, nothing is drawn, as the call would read
  // past the span.
  if (static_cast<std::size_t>(size.X) * static_cast<std::size_t>(size.Y) > cells.size()) return;
  WriteConsoleOutputW(output_, cells.data(), size, {0, 0}, &region);
}

void Win32Console::setCursorPosition(COORD spot) {
  SetConsoleCursorPosition(output_, spot);
}

void Win32Console::setCursorInfo(const CONSOLE_CURSOR_INFO& info) {
  SetConsoleCursorInfo(output_, &info);
}

bool Win32Console::takeControlSequences() {
  DWORD mode = 0;
  if (GetConsoleMode(output_, &mode) == FALSE) return false;
  // Refused by a console older than Windows 10's, which has none.
  return SetConsoleMode(output_, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != FALSE;
}

void Win32Console::writeText(std::string_view text) {
  DWORD written = 0;
  WriteConsoleA(output_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

WaitEnd Win32Console::waitForInput(DWORD milliseconds) {
  // A null handle would make the wait on both fail at once, so only the wake event is waited for.
  if (input_ == nullptr) {
    return WaitForSingleObject(wakeEvent_, milliseconds) == WAIT_OBJECT_0 ? WaitEnd::woken
                                                                          : WaitEnd::timeout;
  }
  // Input stands first: when both are signalled the lower index is reported, and the wake stays
  // set for the next wait.
  const std::array<HANDLE, 2> handles{input_, wakeEvent_};
  switch (WaitForMultipleObjects(2, handles.data(), FALSE, milliseconds)) {
    case WAIT_OBJECT_0:
      return WaitEnd::input;
    case WAIT_OBJECT_0 + 1:
      return WaitEnd::woken;
    // A failed wait ends up here too.
    default:
      return WaitEnd::timeout;
  }
}

void Win32Console::wake() {
  SetEvent(wakeEvent_);
}

std::size_t Win32Console::readInput(std::span<INPUT_RECORD> records) {
  if (input_ == nullptr) return 0;
  DWORD waiting = 0;
  // ReadConsoleInputW blocks on an empty queue, so the count is looked at first.
  if (GetNumberOfConsoleInputEvents(input_, &waiting) == FALSE || waiting == 0) return 0;
  DWORD read = 0;
  const auto wanted = static_cast<DWORD>(std::min<std::size_t>(records.size(), waiting));
  if (ReadConsoleInputW(input_, records.data(), wanted, &read) == FALSE) return 0;
  return read;
}

bool Win32Console::beep(DWORD hertz, DWORD milliseconds) {
  // Beep returns when the tone is over, holding the calling thread that long.
  return Beep(hertz, milliseconds) != FALSE;
}

}  // namespace gainwise::windows
