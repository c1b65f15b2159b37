// The ends of a conversion that go wrong: the arithmetic's fault report below the input rows,
// the place of each fault, and the ending status.
#include <map>
#include <set>

#include "tests/app/converter_run.hpp"

namespace gainwise::testing {
namespace {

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
╔═════════════════════════════════════════════════════════════════════════════╗
║                                                                             ║
║                  Please Choose ► 1. Voltage,                                ║
║                                  2. Current,                                ║
║                                  3. Power,                                  ║
║                                  4. End Program.                            ║
║                                                                             ║
║                          Your Choice Is ? 1                                 ║
║                                                                             ║
╠═════════════════════════════════════════════════════════════════════════════╣
║                                                                             ║
║                          ☼ Voltage Convertion ☼                             ║
║                                                                             ║
║   Voltage 2 (V2) = ? 10 Volts             Voltage 1 (V1) = ? 0Volts         ║
║                                                                             ║

Division by zero at address 1F4A:....







)",
       19},
      {"current: second value 0", "\r\r2\r0\r10\r", R"(
╔═════════════════════════════════════════════════════════════════════════════╗
║                                                                             ║
║                  Please Choose ► 1. Voltage,                                ║
║                                  2. Current,                                ║
║                                  3. Power,                                  ║
║                                  4. End Program.                            ║
║                                                                             ║
║                          Your Choice Is ? 2                                 ║
║                                                                             ║
╠═════════════════════════════════════════════════════════════════════════════╣
║                                                                             ║
║                          ☼ Current Convertion ☼                             ║
║                                                                             ║
║   Current 2 (I2) = ? 0 Amps               Current 1 (I1) = ? 10 Amps        ║

Illegal function call at address 1F4A:....








)",
       18},
      // The power conversion's extra blank row would come after the computation.
      {"power: opposite signs", "\r\r3\r-100\r1\r", R"(
╔═════════════════════════════════════════════════════════════════════════════╗
║                                                                             ║
║                  Please Choose ► 1. Voltage,                                ║
║                                  2. Current,                                ║
║                                  3. Power,                                  ║
║                                  4. End Program.                            ║
║                                                                             ║
║                          Your Choice Is ? 3                                 ║
║                                                                             ║
╠═════════════════════════════════════════════════════════════════════════════╣
║                                                                             ║
║                          ☼ Power Convertion ☼                               ║
║                                                                             ║
║   Power 2 (W1) =  ? -100 Watts            Power 1 (W1) = ? 1 Watts          ║

Illegal function call at address 1F4A:....








)",
       18},
      {"voltage: ratio beyond the range", "\r\r1\r1E38\r1E-38\r", R"(
╔═════════════════════════════════════════════════════════════════════════════╗
║                                                                             ║
║                  Please Choose ► 1. Voltage,                                ║
║                                  2. Current,                                ║
║                                  3. Power,                                  ║
║                                  4. End Program.                            ║
║                                                                             ║
║                          Your Choice Is ? 1                                 ║
║                                                                             ║
╠═════════════════════════════════════════════════════════════════════════════╣
║                                                                             ║
║                          ☼ Voltage Convertion ☼                             ║
║                                                                             ║
║   Voltage 2 (V2) = ? 1E38 Volts           Voltage 1 (V1) = ? 1E-38Volts     ║
║                                                                             ║

Overflow at address 1F4A:....







)",
       19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ConverterRun run = runConverterWith(c.keys);
    expectScreen(run.atEnd, c.screen);
    EXPECT_EQ(run.atEnd.cursorRow, c.cursorRow);
    EXPECT_EQ(run.atEnd.cursorColumn, 1);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.finishedStatus, 3);
  }
}

TEST(ConversionFaults, EachPlaceReportsItsOwnAddress) {
  struct Case {
    std::string_view keys;
    const char* place;
  };
  const Case cases[] = {
      {"\r\r1\r10\r0\r", "voltage ratio"},     {"\r\r1\r1E38\r1E-38\r", "voltage ratio"},
      {"\r\r1\r0\r10\r", "voltage log"},       {"\r\r1\r-1\r10\r", "voltage log"},
      {"\r\r1\r1E-38\r1E38\r", "voltage log"},  // the ratio underflows to 0
      {"\r\r2\r10\r0\r", "current ratio"},     {"\r\r2\r0\r10\r", "current log"},
      {"\r\r3\r10\r0\r", "power ratio"},       {"\r\r3\r-100\r1\r", "power log"},
  };
  std::map<std::string, std::string> addressOfPlace;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    const ConverterRun run = runConverterWith(c.keys);
    const std::string address = faultPlace(screenPicture(run.atEnd.cells));
    ASSERT_EQ(address.size(), 4u) << pictureOf(run.atEnd);
    const auto [known, added] = addressOfPlace.emplace(c.place, address);
    EXPECT_EQ(known->second, address) << "the same place reports the same address";
  }
  std::set<std::string> distinct;
  for (const auto& [place, address] : addressOfPlace) distinct.insert(address);
  EXPECT_EQ(distinct.size(), addressOfPlace.size()) << "two places share an address";
}

}  // namespace
}  // namespace gainwise::testing
