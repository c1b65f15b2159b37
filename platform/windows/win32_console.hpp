#pragma once
// The ConsoleApi of the process's own console: its input and screen buffer handles, Beep. A
// handle that is null is an end redirected away from the console: nothing is read or written
// there.

#include "platform/windows/console_api.hpp"

namespace gainwise::windows {

class Win32Console final : public ConsoleApi {
 public:
  Win32Console(HANDLE input, HANDLE output);
  ~Win32Console() override;

  ConsoleSettings settings() override;
  void restore(const ConsoleSettings& settings) override;
  void setInputMode(DWORD mode) override;
  ConsoleWindow window() override;
  void writeCells(std::span<const CHAR_INFO> cells, SMALL_RECT region) override;
  void setCursorPosition(COORD spot) override;
  void setCursorInfo(const CONSOLE_CURSOR_INFO& info) override;
  bool takeControlSequences() override;
  void writeText(std::string_view text) override;
  WaitEnd waitForInput(DWORD milliseconds) override;
  void wake() override;
  std::size_t readInput(std::span<INPUT_RECORD> records) override;
  bool beep(DWORD hertz, DWORD milliseconds) override;

 private:
  HANDLE input_;
  HANDLE output_;
  HANDLE wakeEvent_;
};

}  // namespace gainwise::windows
