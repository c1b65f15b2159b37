// What kind of terminal: the traits from a terminfo entry (injected, and the real database for
// a few entries every system has), and the modes changed for the keys.
#include "platform/posix/terminal_kind.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/posix/terminal_modes.hpp"

namespace gainwise::posix {
namespace {

// A database of a few made-up entries, as the tests want them.
std::optional<TerminfoEntry> fakeDatabase(const char* term) {
  const std::string name = term;
  if (name == "plain") return TerminfoEntry{false, -1, false};
  if (name == "mono") return TerminfoEntry{true, 2, false};
  if (name == "eight") return TerminfoEntry{true, 8, false};
  if (name == "shaped") return TerminfoEntry{true, 256, true};
  if (name == "xterm-new") return TerminfoEntry{true, 8, false};
  if (name == "screen") return TerminfoEntry{true, 8, false};
  if (name == "rxvt-unicode-256color") return TerminfoEntry{true, 256, true};
  if (name == "erasing") return TerminfoEntry{true, 256, true, true, true, true};
  if (name == "erasing-no-bce") return TerminfoEntry{true, 256, true, false, true, true};
  if (name == "erasing-no-rep") return TerminfoEntry{true, 256, true, true, true, false};
  return std::nullopt;
}

TEST(TerminalKind, FollowsTheTerminfoEntry) {
  struct Row {
    const char* term;
    bool draws, colours, cursorShapes;
    int cursorStyleUnknown = 0;
    bool erases = false, repeats = false;
  };
  const std::vector<Row> rows = {
      {"plain", false, false, false},    // cannot place the cursor: the screens as lines
      {"mono", true, false, false},      // fewer than 8 colours: none
      {"eight", true, true, false},      // no Ss, no known family: no cursor shapes
      {"shaped", true, true, true},      // Ss
      {"xterm-new", true, true, true},   // a family known to take them
      {"screen", true, true, true},      // passes them on, though its entry has no Ss
      {"unheard-of", true, true, true},  // no entry: xterm-compatible, as nearly all are
      // Says nothing of its cursor, and its style 0 blinks: a steady block is put back.
      {"rxvt-unicode-256color", true, true, true, 2},
      // Runs of cells sent shorter only where erased cells take the current colours.
      {"erasing", true, true, true, 0, true, true},
      {"erasing-no-bce", true, true, true},
      {"erasing-no-rep", true, true, true, 0, true, false},
  };
  for (const Row& row : rows) {
    const std::optional<terminal::RenderStyle> style = drawingStyleOf(row.term, fakeDatabase);
    EXPECT_EQ(style.has_value(), row.draws) << row.term;
    if (!style) continue;  // the screens as lines: nothing is drawn
    EXPECT_EQ(style->colours, row.colours) << row.term;
    EXPECT_EQ(style->cursorShapes, row.cursorShapes) << row.term;
    EXPECT_EQ(style->cursorStyleUnknown, row.cursorStyleUnknown) << row.term;
    EXPECT_EQ(style->erases, row.erases) << row.term;
    EXPECT_EQ(style->repeats, row.repeats) << row.term;
  }
  const std::optional<terminal::RenderStyle> unset = drawingStyleOf(nullptr, fakeDatabase);
  EXPECT_TRUE(unset && unset->colours && unset->cursorShapes);
}

TEST(TerminalKind, KnowsAMultiplexerByTermOrByTheVariablesItSets) {
  struct Row {
    const char* term;
    const char* tmux;
    const char* sty;
    bool inside;
  };
  const std::vector<Row> rows = {
      {"screen", nullptr, nullptr, true},
      {"screen.xterm-256color", nullptr, nullptr, true},
      {"tmux-256color", nullptr, nullptr, true},
      {"xterm-256color", "/tmp/tmux-0/default,1,0", nullptr, true},
      {"xterm-256color", nullptr, "12.pts-0.host", true},
      {"xterm-256color", "", "", false},
      {"rxvt-unicode", nullptr, nullptr, false},
      {nullptr, nullptr, nullptr, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(isInsideMultiplexer(row.term, row.tmux, row.sty), row.inside)
        << (row.term ? row.term : "no TERM");
  }
}

TEST(TerminalKind, ReadsTheSystemsDatabase) {
  const std::optional<TerminfoEntry> dumb = lookUpTerminfo("dumb");
  const std::optional<TerminfoEntry> xterm = lookUpTerminfo("xterm-256color");
  if (!dumb || !xterm) GTEST_SKIP() << "no terminfo database with dumb and xterm-256color";
  EXPECT_FALSE(dumb->addressesCursor);
  EXPECT_TRUE(xterm->addressesCursor);
  EXPECT_EQ(xterm->colours, 256);
  EXPECT_TRUE(xterm->cursorStyles);
  EXPECT_TRUE(xterm->backColourErase && xterm->eraseCharacters && xterm->repeatCharacter);
  const std::optional<TerminfoEntry> tmux = lookUpTerminfo("tmux-256color");
  if (tmux) {
    EXPECT_FALSE(tmux->backColourErase || tmux->eraseCharacters || tmux->repeatCharacter);
  }
  EXPECT_FALSE(lookUpTerminfo("no-such-terminal-here").has_value());
}

// Under a small stack limit the reader runs on a stack of its own: it reads the same entries,
// and a name with none is still none.
TEST(TerminalKind, ReadsTheSameEntriesUnderASmallStackLimit) {
  const char* const names[] = {"dumb", "xterm-256color", "no-such-terminal-here"};
  std::vector<std::optional<TerminfoEntry>> ample;
  for (const char* name : names) ample.push_back(lookUpTerminfo(name));
  if (!ample[0] || !ample[1]) GTEST_SKIP() << "no terminfo database with dumb and xterm-256color";
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_STACK, &before), 0);
  rlimit small = before;
  small.rlim_cur = 64 * 1024;
  if (before.rlim_cur != RLIM_INFINITY && before.rlim_cur <= small.rlim_cur) {
    GTEST_SKIP() << "the stack limit is small already";
  }
  ASSERT_EQ(setrlimit(RLIMIT_STACK, &small), 0);
  std::vector<std::optional<TerminfoEntry>> limited;
  for (const char* name : names) limited.push_back(lookUpTerminfo(name));
  ASSERT_EQ(setrlimit(RLIMIT_STACK, &before), 0);
  for (std::size_t i = 0; i < ample.size(); ++i) {
    ASSERT_EQ(limited[i].has_value(), ample[i].has_value()) << names[i];
    if (!ample[i]) continue;
    EXPECT_EQ(limited[i]->addressesCursor, ample[i]->addressesCursor) << names[i];
    EXPECT_EQ(limited[i]->colours, ample[i]->colours) << names[i];
    EXPECT_EQ(limited[i]->cursorStyles, ample[i]->cursorStyles) << names[i];
    EXPECT_EQ(limited[i]->backColourErase, ample[i]->backColourErase) << names[i];
    EXPECT_EQ(limited[i]->eraseCharacters, ample[i]->eraseCharacters) << names[i];
    EXPECT_EQ(limited[i]->repeatCharacter, ample[i]->repeatCharacter) << names[i];
  }
}

TEST(TerminalKind, TakesNoPipeForTheLinuxConsole) {
  std::array<int, 2> ends{};
  ASSERT_EQ(pipe(ends.data()), 0);
  EXPECT_FALSE(isLinuxConsole(ends[0]));
  EXPECT_FALSE(isLinuxConsole(-1));
  close(ends[0]);
  close(ends[1]);
}

TEST(TerminalModes, ProcessesTheOutputAsRawOnlyWhereItDraws) {
  termios found{};
  found.c_oflag = OPOST | ONLCR;
  found.c_lflag = ICANON | ECHO | ISIG;
  for (const bool drawsHere : {true, false}) {
    const termios raw = rawModesOf(found, drawsHere);
    EXPECT_EQ((raw.c_oflag & OPOST) != 0, !drawsHere) << drawsHere;
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u) << drawsHere;
  }
}

}  // namespace
}  // namespace gainwise::posix
