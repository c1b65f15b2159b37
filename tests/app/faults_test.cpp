// The ends of a run that go wrong: the arithmetic's fault report below the input rows, the
// address each place of failure prints, and the ending status. The same tests run once more on
// a converter built from its sources shifted one line down (shifted_faults_test), since no
// address may depend on where code stands in a file.
#include <map>
#include <string>

#include "console/text_screen.hpp"
#include "tests/app/converter_run.hpp"

namespace gainwise::testing {
namespace {

// The row of a picture that holds the fault report, or empty when there is none.
std::string reportRow(std::string_view picture) {
  const std::size_t lead = picture.find(" at address ");
  if (lead == std::string_view::npos) return {};
  const std::size_t start = picture.rfind('\n', lead) + 1;  // 0 on the first row
  return std::string(picture.substr(start, picture.find('\n', lead) - start));
}

TEST(ConversionFaults, ReportOnARowOfItsOwnBetweenEmptyRows) {
  struct Case {
    const char* name;
    std::string_view keys;
    std::string_view screen;
    int cursorRow;
  };
  const Case cases[] = {
      // The voltage conversion's extra blank row is drawn before the computation.
      {"voltage: first value 0", "\r\r1\r10\r0\r", R"(
║                                                                             ║
║                          ☼ Voltage Convertion ☼                             ║
║                                                                             ║
║   Voltage 2 (V2) = ? 10 Volts             Voltage 1 (V1) = ? 0Volts         ║
║                                                                             ║

Division by zero at address 1F4A:0310







)",
       19},
      {"current: second value 0", "\r\r2\r0\r10\r", R"(
║                                                                             ║
║                          ☼ Current Convertion ☼                             ║
║                                                                             ║
║   Current 2 (I2) = ? 0 Amps               Current 1 (I1) = ? 10 Amps        ║

Illegal function call at address 1F4A:5592








)",
       18},
      // The power conversion's extra blank row would come after the computation.
      {"power: opposite signs", "\r\r3\r-100\r1\r", R"(
║                                                                             ║
║                          ☼ Power Convertion ☼                               ║
║                                                                             ║
║   Power 2 (W1) =  ? -100 Watts            Power 1 (W1) = ? 1 Watts          ║

Illegal function call at address 1F4A:3588








)",
       18},
      {"voltage: ratio beyond the range", "\r\r1\r1E38\r1E-38\r", R"(
║                                                                             ║
║                          ☼ Voltage Convertion ☼                             ║
║                                                                             ║
║   Voltage 2 (V2) = ? 1E38 Volts           Voltage 1 (V1) = ? 1E-38Volts     ║
║                                                                             ║

Overflow at address 1F4A:0310







)",
       19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ConverterRun run = runConverterWith(c.keys);
    expectRowsFrom(run.atEnd, belowTheMenu, c.screen);
    EXPECT_EQ(run.atEnd.cursorRow, c.cursorRow);
    EXPECT_EQ(run.atEnd.cursorColumn, 1);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.finishedStatus, 3);
  }
}

// Every place of the program that can fault, with the report it prints there: each
// conversion's division (a zero first value, a ratio beyond the range) and its logarithm (a
// ratio that is not positive), and the colours of the console. A place prints the same address
// for every fault at it, and no two places share one.
TEST(FaultPlaces, EachPlacePrintsItsOwnFixedAddress) {
  struct Case {
    const char* place;
    std::string_view keys;
    std::string_view report;
    void (*application)() = runConverterDialogue;
  };
  const Case cases[] = {
      {"voltage division", "\r\r1\r10\r0\r", "Division by zero at address 1F4A:0310"},
      {"voltage division", "\r\r1\r1E38\r1E-38\r", "Overflow at address 1F4A:0310"},
      {"voltage logarithm", "\r\r1\r0\r10\r", "Illegal function call at address 1F4A:393A"},
      {"voltage logarithm", "\r\r1\r-1\r10\r", "Illegal function call at address 1F4A:393A"},
      // The ratio underflows to 0, which only the logarithm refuses.
      {"voltage logarithm", "\r\r1\r1E-38\r1E38\r", "Illegal function call at address 1F4A:393A"},
      {"current division", "\r\r2\r10\r0\r", "Division by zero at address 1F4A:5682"},
      {"current division", "\r\r2\r-1E38\r1E-38\r", "Overflow at address 1F4A:5682"},
      {"current logarithm", "\r\r2\r0\r10\r", "Illegal function call at address 1F4A:5592"},
      {"power division", "\r\r3\r10\r0\r", "Division by zero at address 1F4A:0CD7"},
      {"power division", "\r\r3\r1E38\r1E-38\r", "Overflow at address 1F4A:0CD7"},
      {"power logarithm", "\r\r3\r-100\r1\r", "Illegal function call at address 1F4A:3588"},
      {"console colours", "", "Illegal function call at address 1F4A:8AEA",
       [] { setColors(32, 0); }},
  };
  std::map<std::string, std::string> placeOfAddress;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.place) + ": " + std::string(c.report));
    MemoryMachine machine;
    machine.typeText(c.keys);
    EXPECT_EQ(runProgram(machine, c.application), 3);
    EXPECT_EQ(reportRow(screenPicture(machine.shownCells())), c.report);
    const std::string address(c.report.substr(c.report.rfind(' ') + 1));
    const auto [known, added] = placeOfAddress.emplace(address, c.place);
    EXPECT_EQ(known->second, c.place) << "two places share an address";
  }
}

}  // namespace
}  // namespace gainwise::testing
