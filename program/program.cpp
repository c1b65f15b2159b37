#include "program/program.hpp"

#include <array>
#include <cstdint>
#include <string_view>

#include "console/print.hpp"
#include "console/text_screen.hpp"
#include "console/tones.hpp"
#include "core/errors.hpp"
#include "platform/exit_status.hpp"

namespace gainwise {

namespace {

// The machine is the program's from start-up until the run has ended, whichever way it ends:
// normally, by a fault, by the break key, or by the machine's own end unwinding through it.
class InstalledMachine {
 public:
  explicit InstalledMachine(Platform& machine) { installPlatform(&machine); }
  ~InstalledMachine() { installPlatform(nullptr); }
  InstalledMachine(const InstalledMachine&) = delete;
  InstalledMachine& operator=(const InstalledMachine&) = delete;
};

// Four hexadecimal digits, capital letters, leading zeros kept.
void writeHex4(std::uint16_t value) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  std::array<char, 4> text{};
  for (int shift = 12, i = 0; shift >= 0; shift -= 4, ++i) {
    text[static_cast<std::size_t>(i)] = digits[static_cast<std::size_t>((value >> shift) & 0xF)];
  }
  putText({text.data(), text.size()});
}

// The default error handler: the one-line report on a row of its own.
void reportFault(const RuntimeFault& fault) {
  endLine();
  putText(runtimeErrorMessage(fault.error));
  putText(" at address ");
  writeHex4(codeBase);
  putText(":");
  writeHex4(fault.place.code);
  endLine();
}

// End the line, silence the speaker, give the screen back with the cursor shown, release the
// break key, and hand the ending status to the machine.
int finishRun(Platform& machine, bool failed) {
  endLine();
  silenceTones();
  restoreScreen();
  machine.watchBreak(false);
  const int status = failed ? failedStatus : normalStatus;
  machine.finish(status);
  return status;
}

}  // namespace

void startProgram() {
  // Every fault unwinds to runProgram, so the default handler is current from here on (number
  // input reports an overflow without raising it).
  initScreen();
  // The speaker is taken over fresh, nothing sounding; from now on the machine latches each
  // break press until line entry asks for it.
  silenceTones();
  platform().watchBreak(true);
}

int runProgram(Platform& machine, void (*application)()) {
  const InstalledMachine installed(machine);
  bool failed = false;
  try {
    try {
      startProgram();
      application();
    } catch (const RuntimeFault& fault) {
      reportFault(fault);
      endProgram(true);
    }
  } catch (const ProgramEnd& end) {
    failed = end.failed;
  }
  return finishRun(machine, failed);
}

}  // namespace gainwise
