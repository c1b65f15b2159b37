// The terminal's answers: what is learned from them, the keys typed among them, where an
// answer may still be arriving, and what is put back from what was learned.
#include "platform/terminal/terminal_answers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/renderer.hpp"

namespace gainwise::terminal {
namespace {

AnswersRead read(std::string_view bytes, bool finished = false) {
  const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  return readAnswers(data, finished);
}

std::string otherOf(const AnswersRead& answers) {
  return {answers.otherBytes.begin(), answers.otherBytes.end()};
}

constexpr std::string_view da = "\x1b[?62;22c";  // a VT220-like device-attributes answer

TEST(TerminalAnswers, LearnsEachSettingFromItsAnswer) {
  struct Row {
    const char* what;
    std::string answers;
    FoundSettings found;
  };
  FoundSettings steadyBar;
  steadyBar.cursorStyle = 6;
  FoundSettings noWrap;
  noWrap.autowrap = false;
  FoundSettings wrapAlways;
  wrapAlways.autowrap = true;
  FoundSettings insert;
  insert.insertMode = true;
  FoundSettings origin;
  origin.originMode = true;
  FoundSettings mouse;
  mouse.mouseTracking[1] = true;  // 1000
  mouse.mouseTracking[3] = false;
  FoundSettings defaultStyle;
  defaultStyle.cursorStyle = 0;
  FoundSettings paste;
  paste.bracketedPaste = true;
  FoundSettings multiplexer;
  multiplexer.multiplexer = true;
  FoundSettings keypadTransmit;
  keypadTransmit.cursorKeys = true;
  keypadTransmit.keypad = true;
  const std::vector<Row> rows = {
      {"xterm: a steady bar", "\x1bP1$r6 q\x1b\\", steadyBar},
      {"an early xterm said 0 for a valid answer", "\x1bP0$r6 q\x1b\\", steadyBar},
      {"no style in the answer: the default", "\x1bP1$r q\x1b\\", defaultStyle},
      {"DECRQSS not understood", "\x1bP0$r\x1b\\", {}},
      {"another status string", "\x1bP1$r0m\x1b\\", {}},
      {"autowrap reset", "\x1b[?7;2$y", noWrap},
      {"autowrap permanently set", "\x1b[?7;3$y", wrapAlways},
      {"a mode the terminal does not know", "\x1b[?7;0$y", {}},
      {"insert mode, an ANSI mode", "\x1b[4;1$y", insert},
      {"origin mode", "\x1b[?6;1$y", origin},
      {"mouse tracking", "\x1b[?1000;1$y\x1b[?1003;2$y", mouse},
      {"keypad transmit mode", "\x1b[?1;1$y\x1b[?66;1$y", keypadTransmit},
      {"pastes marked", "\x1b[?2004;1$y", paste},
      {"a mode of no interest", "\x1b[?1049;1$y", {}},
      // The secondary device attributes: 83 and 84 name the two multiplexers.
      {"GNU screen", "\x1b[>83;40900;0c", multiplexer},
      {"tmux", "\x1b[>84;0;0c", multiplexer},
      {"xterm", "\x1b[>41;379;0c", {}},
      {"libvterm", "\x1b[>0;100;0c", {}},
  };
  for (const Row& row : rows) {
    const AnswersRead answers = read(row.answers + std::string(da));
    EXPECT_TRUE(answers.complete) << row.what;
    EXPECT_EQ(answers.found, row.found) << row.what;
    EXPECT_EQ(otherOf(answers), "") << row.what;
  }
}

TEST(TerminalAnswers, HandsOnTheKeysTypedAmongTheAnswers) {
  struct Row {
    const char* what;
    std::string bytes;
    std::string other;
  };
  const std::vector<Row> rows = {
      {"typed before the answers", "12\x1b[?7;2$y" + std::string(da), "12"},
      {"an arrow between two answers", "\x1b[?7;2$y\x1b[A\x1bP1$r2 q\x1b\\" + std::string(da),
       "\x1b[A"},
      {"Alt-P, not a status string", "\x1bPx" + std::string(da), "\x1bPx"},
      {"rxvt's Shift-Insert", "\x1b[2$" + std::string(da), "\x1b[2$"},
      {"typed after the attributes", std::string(da) + "\x1b[B4\r", "\x1b[B4\r"},
      {"a mode answer without its state is none", "\x1b[?7$y" + std::string(da), "\x1b[?7$y"},
      {"nor one with three numbers", "\x1b[?7;2;1$y" + std::string(da), "\x1b[?7;2;1$y"},
  };
  for (const Row& row : rows) {
    const AnswersRead answers = read(row.bytes);
    EXPECT_TRUE(answers.complete) << row.what;
    EXPECT_EQ(otherOf(answers), row.other) << row.what;
  }
}

// Answers read as they come arrive in pieces cut anywhere, with keys typed among them: what is
// learned, and the keys in their order, are the same as from the whole at once.
TEST(TerminalAnswers, ListenerLearnsTheSameFromAnswersInAnyPieces) {
  const std::vector<std::string> streams = {
      "1\x1bP1$r6 q\x1b\\2\x1b[?7;2$y\x1b[A\x1b[>84;0;0c" + std::string(da) + "3\x1b[?7;1$y",
      // A mode answered twice, the second time as not known: the later answer counts.
      "\x1b[?1;2$y\x1b[?1;22$y" + std::string(da),
  };
  for (const std::string& stream : streams) {
    const AnswersRead whole = read(stream);
    ASSERT_TRUE(whole.complete);
    const std::vector<std::uint8_t> bytes(stream.begin(), stream.end());
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
      for (const bool byteByByte : {false, true}) {
        AnswerListener listener;
        std::vector<std::uint8_t> keys;
        const std::span<const std::uint8_t> all(bytes);
        if (byteByByte) {
          for (std::size_t at = 0; at < cut; ++at) listener.add(all.subspan(at, 1), keys);
        } else {
          listener.add(all.first(cut), keys);
        }
        EXPECT_EQ(listener.complete(), cut >= stream.find(da) + da.size()) << cut;
        listener.add(all.subspan(cut), keys);
        EXPECT_TRUE(listener.complete()) << cut;
        EXPECT_EQ(listener.found(), whole.found) << cut;
        EXPECT_EQ(std::string(keys.begin(), keys.end()), otherOf(whole)) << cut;
        EXPECT_FALSE(listener.holding()) << cut;
      }
    }
  }
  const AnswersRead first = read(streams[0]);
  EXPECT_EQ(otherOf(first), "12\x1b[A3\x1b[?7;1$y");
  EXPECT_EQ(first.found.autowrap, false);
  EXPECT_TRUE(first.found.multiplexer);
  EXPECT_EQ(read(streams[1]).found.cursorKeys, std::nullopt);
}

// News is told once for each change of what is known, and once for the end of the answers; a
// tail held as an answer begun goes to the keys when it is given up.
TEST(TerminalAnswers, ListenerTellsNewsOnceAndReleasesATailThatIsNoAnswer) {
  AnswerListener listener;
  std::vector<std::uint8_t> keys;
  const auto add = [&](std::string_view text) {
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    listener.add(bytes, keys);
  };
  add("\x1b[?7;2");
  EXPECT_FALSE(listener.takeNews());
  EXPECT_TRUE(listener.holding());
  add("$y");
  EXPECT_TRUE(listener.takeNews());
  EXPECT_FALSE(listener.takeNews());
  add("\x1b[?7;2$y");  // the same said again
  EXPECT_FALSE(listener.takeNews());
  add("\x1b");  // a lone Esc typed: may begin an answer
  EXPECT_TRUE(listener.holding());
  listener.release(keys);
  EXPECT_FALSE(listener.holding());
  EXPECT_EQ(std::string(keys.begin(), keys.end()), "\x1b");
  add(da);
  EXPECT_TRUE(listener.takeNews());
  EXPECT_TRUE(listener.complete());
  add("\x1b[?7;1$y");  // after the attributes: keys, whatever they look like
  EXPECT_EQ(listener.found().autowrap, false);
  EXPECT_EQ(std::string(keys.begin(), keys.end()), "\x1b\x1b[?7;1$y");
}

TEST(TerminalAnswers, WaitsForAnAnswerBegunUntilTheExchangeIsOver) {
  const std::string begun = "5\x1b[?7;2$y\x1bP1$r6";
  const AnswersRead waiting = read(begun);
  EXPECT_FALSE(waiting.complete);
  EXPECT_EQ(waiting.used, begun.find("\x1bP"));
  EXPECT_EQ(waiting.found.autowrap, false);
  EXPECT_EQ(otherOf(waiting), "5");
  // The bound passed: the tail was no answer after all, and goes to the keys as it came.
  const AnswersRead over = read(begun, true);
  EXPECT_EQ(over.used, begun.size());
  EXPECT_EQ(otherOf(over), "5\x1bP1$r6");
  // A status string whose ST has come as far as its Esc.
  const std::string upToItsEsc = "\x1bP1$r2 q\x1b";
  EXPECT_EQ(read(upToItsEsc).used, 0u);
  EXPECT_EQ(read(upToItsEsc + "\\" + std::string(da)).found.cursorStyle, 2);
  // A lone Esc at the end may be a key that is still arriving, or the user's Esc.
  EXPECT_EQ(read("\x1b").used, 0u);
  EXPECT_EQ(otherOf(read("\x1b", true)), "\x1b");
}

TEST(TerminalAnswers, TakesNoEndlessStringForAnAnswer) {
  const std::string endless = "\x1bP1$r" + std::string(200, 'x');
  const AnswersRead answers = read(endless);
  EXPECT_EQ(answers.used, endless.size());
  EXPECT_EQ(otherOf(answers), endless);
}

TEST(TerminalAnswers, AsksEverySettingItLearnsAndTheAttributesLast) {
  const std::string questions = questionsToAsk();
  for (const std::string_view question :
       {"\x1bP$q q\x1b\\", "\x1b[?7$p", "\x1b[?6$p", "\x1b[4$p", "\x1b[?1000$p", "\x1b[?1$p",
        "\x1b[?66$p", "\x1b[?2004$p", "\x1b[>c"}) {
    EXPECT_NE(questions.find(question), std::string::npos) << question.substr(1);
  }
  EXPECT_TRUE(questions.ends_with("\x1b[c"));
}

TEST(TerminalAnswers, PutsBackWhatWasFoundAndTheDefaultsElse) {
  struct Row {
    const char* what;
    FoundSettings found;
    RenderStyle style;
    std::string bytes;
  };
  FoundSettings bar;
  bar.cursorStyle = 6;
  bar.autowrap = false;
  FoundSettings left;
  left.insertMode = true;
  left.originMode = true;
  left.mouseTracking[1] = true;
  FoundSettings keypad;
  keypad.cursorKeys = true;
  keypad.keypad = true;
  RenderStyle noShapes;
  noShapes.cursorShapes = false;
  FoundSettings pasteMarked;
  pasteMarked.bracketedPaste = true;
  RenderStyle console;
  console.linuxConsoleCursor = true;
  RenderStyle blinksAtZero;
  blinksAtZero.cursorStyleUnknown = 2;
  const std::vector<Row> rows = {
      {"nothing learned: the common defaults",
       {},
       {},
       "\x1b[0m\x1b[J\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1l\x1b>\x1b[?2004l"},
      {"keypad transmit mode left on",
       keypad,
       {},
       "\x1b[0m\x1b[J\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1h\x1b=\x1b[?2004l"},
      {"a steady bar without autowrap",
       bar,
       {},
       "\x1b[0m\x1b[J\x1b[6 q\x1b[?25h\x1b[?7l\x1b[?1l\x1b>\x1b[?2004l"},
      {"a terminal without cursor shapes", bar, noShapes,
       "\x1b[0m\x1b[J\x1b[?25h\x1b[?7l\x1b[?1l\x1b>\x1b[?2004l"},
      {"no style said where the style 0 blinks: a steady block",
       {},
       blinksAtZero,
       "\x1b[0m\x1b[J\x1b[2 q\x1b[?25h\x1b[?7h\x1b[?1l\x1b>\x1b[?2004l"},
      {"the style said there", bar, blinksAtZero,
       "\x1b[0m\x1b[J\x1b[6 q\x1b[?25h\x1b[?7l\x1b[?1l\x1b>\x1b[?2004l"},
      {"pastes were marked before",
       pasteMarked,
       {},
       "\x1b[0m\x1b[J\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1l\x1b>\x1b[?2004h"},
      {"the Linux console",
       {},
       console,
       "\x1b[0m\x1b[J\x1b[?0c\x1b[?25h\x1b[?7h\x1b[?1l\x1b>\x1b[?2004l"},
      {"modes an earlier program left, the cursor back after origin mode",
       left,
       {},
       "\x1b[0m\x1b[J\x1b[0 "
       "q\x1b[?25h\x1b[?7h\x1b[?1l\x1b>\x1b[?2004l\x1b[4h\x1b[?1000h\x1b[?6h\x1b[24;1H"},
  };
  for (const Row& row : rows) {
    std::string bytes;
    appendHandBack(bytes, row.style, row.found, {24, 1});
    EXPECT_EQ(bytes, row.bytes) << row.what;
  }
  // Origin mode homes the cursor: it goes back to its spot, on row 1 too, but not where the
  // spot is not known.
  for (const auto& [spot, after] : std::vector<std::pair<CursorSpot, std::string>>{
           {{1, 5}, "\x1b[?6h\x1b[1;5H"}, {{0, 0}, "\x1b[?6h"}}) {
    std::string bytes;
    appendFoundModes(bytes, left, spot);
    EXPECT_TRUE(bytes.ends_with(after)) << spot.row;
  }
}

TEST(TerminalAnswers, StartsCleanWhateverAnEarlierProgramLeft) {
  TerminalShadow shown;
  std::string bytes;
  appendTakeOver(bytes, shown);
  for (const std::string_view reset :
       {"\x1b[4l", "\x1b[?6l", "\x1b[r", "\x1b[?1000l", "\x1b[?1002l", "\x1b[?1003l"}) {
    EXPECT_NE(bytes.find(reset), std::string::npos) << reset.substr(1);
  }
  EXPECT_TRUE(bytes.ends_with("\x1b[H\x1b[2J"));
}

}  // namespace
}  // namespace gainwise::terminal
