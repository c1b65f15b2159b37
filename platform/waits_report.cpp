#include "platform/waits_report.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace gainwise {

namespace {

// Opened for each line and closed at once, so that a test reads every line as soon as it is
// written, whatever becomes of the process after it.
void reportLine(const std::string& line) {
  const char* path = std::getenv("GAINWISE_WAITS");
  if (path == nullptr || *path == '\0') return;
  std::FILE* file = std::fopen(path, "ab");  // binary: LF alone on Windows too
  if (file == nullptr) return;
  std::fputs(line.c_str(), file);
  std::fclose(file);
}

}  // namespace

void reportWaitingForKey() {
  reportLine("waiting\n");
}

void reportKeyBegun() {
  reportLine("begun\n");
}

void reportEnded(int status) {
  reportLine("ended " + std::to_string(status) + "\n");
}

}  // namespace gainwise
