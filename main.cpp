// gainwise: a decibel calculator for the text terminal.
#include <cstdio>

#include "app/converter.hpp"
#include "app/script.hpp"
#include "program/program.hpp"

#if defined(_WIN32)
#include "platform/windows/utf16_arguments.hpp"
#include "platform/windows/windows_platform.hpp"
namespace machine = gainwise::windows;
#else
#include "platform/posix/posix_platform.hpp"
namespace machine = gainwise::posix;
#endif

namespace {

int run(int argc, char** argv) {
  using namespace gainwise;
#if defined(_WIN32)
  machine::useBinaryStandardStreams();
#else
  posix::failWritesInsteadOfSignals();
#endif
  if (const auto scripted = app::runScriptCommand(argc, argv, stdin, stdout, stderr)) {
    return *scripted;
  }
  if (const auto early = machine::handleCommandLine(argc, argv)) return *early;
  return machine::runProcess(
      [](Platform& machine) { return runProgram(machine, runConverterDialogue); });
}

}  // namespace

#if defined(_WIN32)
// Windows holds the arguments in UTF-16 (wmain, linked with -municode): they reach the program
// as the bytes a Linux process gets, not in the ANSI code page.
int wmain(int argc, wchar_t** argv) {
  gainwise::windows::Utf8Arguments arguments;
  gainwise::windows::readArguments(arguments, argc, argv);
  return run(argc, arguments.argv.data());
}
#else
int main(int argc, char** argv) {
  return run(argc, argv);
}
#endif
