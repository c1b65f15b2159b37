#include "platform/command_line.hpp"

#include <cstdio>

#include "platform/echoed_text.hpp"
#include "platform/exit_status.hpp"

#ifndef GAINWISE_VERSION
#define GAINWISE_VERSION "unknown"
#endif

namespace gainwise {

namespace {

constexpr std::string_view usage =
    "Usage: gainwise [voltage|current|power [V2 V1] | -h | --help | --version]\n";

bool isHelp(std::string_view argument) {
  return argument == "-h" || argument == "--help";
}

bool isOption(std::string_view argument) {
  return isHelp(argument) || argument == "--version";
}

void print(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// The status of a normal end when everything was written, of a failed stream otherwise (a
// closed pipe, a full disk).
int flushed(std::FILE* stream) {
  return std::fflush(stream) == 0 && std::ferror(stream) == 0 ? normalStatus : streamFailedStatus;
}

}  // namespace

std::optional<int> handleOptions(int argc, char** argv,
                                 std::initializer_list<std::string_view> help) {
  if (argc <= 1) return std::nullopt;
  const std::string_view argument = argv[1];
  if (argc == 2 && isHelp(argument)) {
    print(stdout, usage);
    for (const std::string_view part : help) print(stdout, part);
    return flushed(stdout);
  }
  if (argc == 2 && argument == "--version") {
    print(stdout, "gainwise " GAINWISE_VERSION "\n");
    return flushed(stdout);
  }
  // The first argument that is not an option, or the second of two options.
  std::string_view wrong = argv[argc > 2 ? 2 : 1];
  if (!isOption(argument)) wrong = argument;
  print(stderr, "gainwise: unexpected argument ");
  print(stderr, echoed(wrong));
  print(stderr, "\n");
  print(stderr, usage);
  return refusedStatus;
}

}  // namespace gainwise
