#include <cstdio>
#include <string_view>

#include "platform/posix/posix_platform.hpp"

#ifndef GAINWISE_VERSION
#define GAINWISE_VERSION "unknown"
#endif

namespace gainwise::posix {

namespace {

constexpr std::string_view usage = "Usage: gainwise [--help | --version]\n";

constexpr std::string_view help =
    "gainwise: a decibel calculator for the text terminal.\n"
    "\n"
    "Started without arguments, it shows its title and notice, then a menu: 1 Voltage,\n"
    "2 Current, 3 Power, 4 End Program. Type two values and it prints their ratio in\n"
    "decibels. It needs a terminal of at least 80 x 25; with input or output not a\n"
    "terminal it reads keys from stdin and writes the screens as plain lines.\n"
    "\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Environment: NO_COLOR (non-empty: no colours), LC_ALL, LC_CTYPE, LANG (the glyphs).\n";

void print(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// 0 when everything was written, 1 otherwise (a closed pipe, a full disk).
int flushed(std::FILE* stream) {
  return std::fflush(stream) == 0 && std::ferror(stream) == 0 ? 0 : 1;
}

}  // namespace

std::optional<int> handleCommandLine(int argc, char** argv) {
  if (argc <= 1) return std::nullopt;
  const std::string_view argument = argv[1];
  if (argc == 2 && argument == "--help") {
    print(stdout, help);
    print(stdout, usage);
    return flushed(stdout);
  }
  if (argc == 2 && argument == "--version") {
    print(stdout, "gainwise " GAINWISE_VERSION "\n");
    return flushed(stdout);
  }
  // The first argument that is not an option, or the second of two options.
  std::string_view wrong = argv[argc > 2 ? 2 : 1];
  if (argument != "--help" && argument != "--version") wrong = argument;
  std::fprintf(stderr, "gainwise: unexpected argument '%.*s'\n", static_cast<int>(wrong.size()),
               wrong.data());
  print(stderr, usage);
  return 2;
}

}  // namespace gainwise::posix
