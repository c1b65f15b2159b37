#pragma once
// The command line as Windows holds it, in UTF-16, turned into the bytes a Linux process gets
// in a UTF-8 locale: whatever the ANSI code page, "1€" is 31 E2 82 AC, never 31 80 or a "?".

#include <string>
#include <vector>

#include "platform/windows/console_api.hpp"

namespace gainwise::windows {

// UTF-8 of one argument; a half of a pair that stands alone (no text has it, but a command line
// may) gets the three bytes of its own code, which nothing takes for a character.
std::string utf8OfArgument(const WCHAR* argument);

// Every argument so: the strings, and argv's pointers to them, ending with a null.
struct Utf8Arguments {
  std::vector<std::string> texts;
  std::vector<char*> argv;
};
void readArguments(Utf8Arguments& into, int argc, WCHAR** argv);

}  // namespace gainwise::windows
