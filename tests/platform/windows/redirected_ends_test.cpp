// The whole program on the fake console with one end redirected, as a Linux process takes
// either: the keys typed at the console with the screens as lines to a file give the lines
// that the same keys as bytes give; the keys as bytes with the console's window show the
// screen those lines end with.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/converter.hpp"
#include "platform/cp437.hpp"
#include "platform/exit_status.hpp"
#include "platform/pc_keys.hpp"
#include "platform/windows/console_machine.hpp"
#include "platform/windows/transcript_machine.hpp"
#include "program/program.hpp"
#include "tests/platform/windows/fake_console.hpp"

namespace gainwise::windows {
namespace {

using testing::FakeConsole;
using testing::keyDown;

// A file for the lines, read back whole.
struct LinesFile {
  std::FILE* file = std::tmpfile();
  ~LinesFile() { std::fclose(file); }
  std::string text() const {
    std::rewind(file);
    std::string all;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
      all.push_back(static_cast<char>(c));
    return all;
  }
};

// The bytes of a file: all there at once, then its end.
ReadBytes bytesOf(std::string text) {
  return
      [text, at = std::size_t{0}](std::span<std::uint8_t> into, std::optional<Duration>) mutable {
        const std::size_t count = std::min(into.size(), text.size() - at);
        std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(at), count, into.begin());
        at += count;
        return BytesRead{count, false};
      };
}

struct SessionRun {
  int status = 0;
  std::string lines;
};

// The machine whose two ends are a pipe and a file: the reference.
SessionRun runWithBothRedirected(const std::string& bytes) {
  LinesFile lines;
  SessionRun run;
  {
    TranscriptMachine machine(bytesOf(bytes), lines.file);
    run.status = runProgram(machine, runConverterDialogue);
  }
  run.lines = lines.text();
  return run;
}

// UTF-8 of the window's rows, each without its trailing blanks, the blank rows at the end
// left out: the lines of a screen as they are printed.
std::string windowAsLines(const FakeConsole& console) {
  std::vector<std::u16string> rows(25, std::u16string(80, u' '));
  for (const testing::WrittenRow& written : console.written) {
    for (std::size_t i = 0; i < written.cells.size(); ++i) {
      rows[static_cast<std::size_t>(written.region.Top)]
          [static_cast<std::size_t>(written.region.Left) + i] = written.cells[i].Char.UnicodeChar;
    }
  }
  std::string text;
  std::size_t used = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::u16string& row = rows[r];
    row.erase(row.find_last_not_of(u' ') + 1);
    for (const char16_t c : row) appendUtf8(text, c);
    text.push_back('\n');
    if (!row.empty()) used = text.size();
  }
  return text.substr(0, used);
}

TEST(RedirectedEnds, TheScreensToAFileWithTheKeysTypedOneByOneAndTheBreakAsOnLinux) {
  FakeConsole console;
  for (const INPUT_RECORD& key :
       {keyDown(VK_RETURN, 0x1C, L'\r'), keyDown(VK_RETURN, 0x1C, L'\r'), keyDown('1', 0x02, L'1'),
        keyDown(VK_RETURN, 0x1C, L'\r'), keyDown('1', 0x02, L'1'), keyDown('2', 0x03, L'2'),
        keyDown('3', 0x04, L'3'), keyDown(VK_LEFT, 0x4B, 0, ENHANCED_KEY),
        keyDown(VK_BACK, 0x0E, L'\b')}) {
    console.queue(key);
  }
  console.queueControl(CTRL_C_EVENT);
  LinesFile lines;
  int status = 0;
  {
    ConsoleMachine machine(console, {{}, lines.file});
    console.onControl = [&machine](DWORD event) { machine.controlEvent(event); };
    machine.takeConsole();
    status = runProgram(machine, runConverterDialogue);
  }
  // The same keys as bytes, the end of the input as the break.
  const SessionRun reference = runWithBothRedirected("\n\n1\n123\x1b[D\x7f");
  EXPECT_EQ(status, failedStatus);
  EXPECT_EQ(reference.status, failedStatus);
  EXPECT_EQ(lines.text(), reference.lines);
  EXPECT_NE(reference.lines.find("? 13"), std::string::npos);
  EXPECT_NE(reference.lines.find("*Break*"), std::string::npos);
  // The keys one by one, without the console's echo; nothing in the window.
  EXPECT_EQ(console.inputModes, std::vector<DWORD>{programInputMode});
  EXPECT_TRUE(console.written.empty());
  EXPECT_TRUE(console.cursorSpots.empty());
}

TEST(RedirectedEnds, TheKeysFromAFileWithTheScreenInTheWindowAsOnLinux) {
  struct Case {
    const char* bytes;
    int status;
  };
  const Case cases[] = {
      {"\n\n1\n10\n1\n\n4\n\n", normalStatus},  // a conversion and the closing
      {"\n\n12", failedStatus},                 // the end of the input is the break
      {"\n\n1\n10\n0\n", failedStatus},         // a fault
  };
  for (const Case& c : cases) {
    FakeConsole console;
    int status = 0;
    {
      ConsoleMachine machine(console, {bytesOf(c.bytes), nullptr});
      machine.takeConsole();
      status = runProgram(machine, runConverterDialogue);
    }
    const SessionRun reference = runWithBothRedirected(c.bytes);
    EXPECT_EQ(status, c.status) << c.bytes;
    EXPECT_EQ(reference.status, c.status) << c.bytes;
    // The window shows the screen that the lines end with.
    const std::string shown = windowAsLines(console);
    ASSERT_GE(reference.lines.size(), shown.size());
    EXPECT_EQ(reference.lines.substr(reference.lines.size() - shown.size()), shown) << c.bytes;
    EXPECT_GT(std::count(shown.begin(), shown.end(), '\n'), 5) << c.bytes;
    // The console's own input is left as it is.
    EXPECT_TRUE(console.inputModes.empty()) << c.bytes;
  }
}

TEST(RedirectedEnds, CtrlCWhileAPipeIsQuietIsTheBreakAtOnce) {
  // A pipe that stays quiet a while and then brings a key; Ctrl+C at the console meanwhile.
  FakeConsole console;
  ConsoleMachine* running = nullptr;
  int quietReads = 0;
  ReadBytes quietPipe = [&](std::span<std::uint8_t> into, std::optional<Duration> within) {
    if (quietReads == 2) running->controlEvent(CTRL_C_EVENT);
    if (within && quietReads++ < 100) return BytesRead{0, true};
    into[0] = 'x';
    return BytesRead{1, false};
  };
  ConsoleMachine machine(console, {quietPipe, nullptr});
  running = &machine;
  machine.takeConsole();
  machine.watchBreak(true);
  EXPECT_TRUE(machine.nextKey().isBreak());
  EXPECT_LT(quietReads, 100);
  EXPECT_EQ(machine.nextKey().key, std::optional<KeyPress>(KeyPress{'x', 0x2D}));
}

}  // namespace
}  // namespace gainwise::windows
