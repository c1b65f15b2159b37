// The whole converter on the in-memory machine, from the title screen on, with any keys. It
// either keeps asking (the script runs out, which the machine reports as the break key) or
// ends with a report it allows; and while the replies fit their rows, every framed row it shows
// keeps its glyphs in columns 1 and 79.
//
// Input bytes are keys with that character code ("\r" is Enter); a 0 byte introduces the next
// byte as the scan code of an extended key, except that 0 FF is the break key and 0 FE a pause.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/conversion.hpp"
#include "app/converter.hpp"
#include "core/errors.hpp"
#include "fuzz/watched_machine.hpp"
#include "program/program.hpp"

namespace gainwise::fuzzing {
namespace {

constexpr std::uint8_t breakScan = 0xFF, pauseScan = 0xFE;
// The widest reply that keeps every row inside the frame: the second value of a conversion row
// with "?Redo" after it, and the result sentence with both values and the decibels printed.
constexpr std::size_t widestFittingReply = 4;

// Scripts the keys; returns whether every reply fits its row. A reply is measured by the
// columns its keys can take at most: Tab up to 8, every other character 1.
bool scriptKeys(const std::uint8_t* data, std::size_t size, MemoryMachine& machine) {
  bool fits = true;
  std::size_t width = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t byte = data[i];
    if (byte == 0 && i + 1 < size) {
      const std::uint8_t scanCode = data[++i];
      if (scanCode == breakScan) {
        machine.pressBreak();
      } else if (scanCode == pauseScan) {
        machine.letTimePass(std::chrono::seconds(1));
      } else {
        machine.pressExtended(scanCode);
      }
      continue;
    }
    machine.typeText({reinterpret_cast<const char*>(data + i), 1});
    if (byte == '\r') {
      width = 0;
      continue;
    }
    width += byte == 9 ? 8 : 1;
    if (width > widestFittingReply) fits = false;
  }
  return fits;
}

// The right end each left end of a frame row needs in column 79.
std::uint8_t rightEndFor(std::uint8_t leftEnd) {
  switch (leftEnd) {
    case 201:  // top left corner
      return 187;
    case 200:  // bottom left corner
      return 188;
    case 204:  // left tee
      return 185;
    case 186:  // vertical bar
      return 186;
    default:
      return 0;  // not a frame row
  }
}

std::string rowText(const ScreenView& view, int row) {
  std::string text;
  for (int column = 1; column <= view.width; ++column) {
    text += static_cast<char>(view.at(row, column).code);
  }
  return text;
}

std::uint8_t codeAt(const ScreenView& view, int row, int column) {
  return view.at(row, column).code;
}

bool isInputRow(const WatchedMachine& machine, int row) {
  for (const int inputRow : machine.inputRows) {
    if (inputRow == row) return true;
  }
  return false;
}

// Rows exempt from the frame check: a text row whose printing spilled onto the next row, and a
// row where a reply is typed until the cursor has left it downwards, or for good when the reply
// was refused (the message stands where the right edge would) or the program ended there.
bool rowStillOpen(const ScreenView& view, const WatchedMachine& machine, int row) {
  // A printed value wider than its reply pushes the rest of the row onto the next one.
  const bool spills = row < view.rows && rightEndFor(codeAt(view, row + 1, 1)) == 0;
  if (codeAt(view, row, 1) == 186 && spills) return true;
  if (!isInputRow(machine, row)) return false;
  if (row >= view.cursorRow) return true;
  const std::string text = rowText(view, row);
  if (text.find("?Redo") != std::string::npos || text.find("Overflow") != std::string::npos) {
    return true;
  }
  // The program ended while the reply was asked or converted: the report stands below.
  const std::string below = row < view.rows ? rowText(view, row + 1) : std::string{};
  return below.starts_with("*Break*") || below.find(" at address 1F4A:") != std::string::npos;
}

void checkFrameRows(const ScreenView& view, const WatchedMachine& machine) {
  for (int row = 1; row <= view.rows; ++row) {
    const std::uint8_t rightEnd = rightEndFor(codeAt(view, row, 1));
    if (rightEnd == 0 || rowStillOpen(view, machine, row)) continue;
    check(codeAt(view, row, 79) == rightEnd, "a framed row ends in column 79");
    check(codeAt(view, row, 80) == ' ', "column 80 of a framed row stays blank");
  }
}

bool startsRow(const std::string& screen, std::string_view text) {
  for (std::size_t at = 0; at < screen.size(); at += screenColumns) {
    if (screen.compare(at, text.size(), text) == 0) return true;
  }
  return false;
}

// " at address " and both groups of the place.
std::string atAddress(FaultPlace place) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), " at address %04X:%04X", codeBase, place.code);
  return text.data();
}

// Every report a conversion can end with, each fault with the place that marks it.
std::vector<std::string> conversionReports() {
  std::vector<std::string> reports;
  for (const app::ConversionKind& kind : app::conversionKinds) {
    reports.push_back("Division by zero" + atAddress(kind.places.ratio));
    reports.push_back("Overflow" + atAddress(kind.places.ratio));
    reports.push_back("Illegal function call" + atAddress(kind.places.logarithm));
  }
  return reports;
}

// Status 0, or 3 with the break or a run-time error report on a row of its own.
void checkEnding(int status, const MemoryMachine& machine) {
  check(machine.finishedStatus() == status, "the machine was told the ending status");
  if (status == 0) return;
  check(status == 3, "the ending status is 0 or 3");
  std::string screen;
  for (const Cell& cell : machine.shownCells()) screen += static_cast<char>(cell.code);
  static const std::vector<std::string> faults = conversionReports();
  bool reported = startsRow(screen, "*Break*");
  for (const std::string& fault : faults) reported = reported || startsRow(screen, fault);
  check(reported, "an ending with status 3 shows its report");
}

void showScreenForDebugging(const MemoryMachine& machine) {
  if (std::getenv("GAINWISE_FUZZ_SHOW") == nullptr) return;
  std::fprintf(stderr, "%s\n", screenPicture(machine.shownCells()).c_str());
}

}  // namespace
}  // namespace gainwise::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gainwise;
  using namespace gainwise::fuzzing;
  if (size > 4096) return 0;
  WatchedMachine machine;
  const bool repliesFit = scriptKeys(data, size, machine);
  if (repliesFit) machine.screenCheck = &checkFrameRows;
  const int status = runProgram(machine, &runConverterDialogue);
  showScreenForDebugging(machine);
  checkEnding(status, machine);
  return 0;
}
