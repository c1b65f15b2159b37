// The transcript of a pipe or a file: the last screen as the display's memory holds it at the
// end, nothing before the first screen, and the tones' clock moved by the skipped waits alone.
#include "platform/terminal/transcript.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace gainwise::terminal {
namespace {

using std::chrono::milliseconds;

ScreenView viewOf(const std::vector<Cell>& cells, int width) {
  ScreenView view;
  view.cells = cells;
  view.width = width;
  view.rows = static_cast<int>(cells.size()) / width;
  return view;
}

TEST(Transcript, PrintsTheLastScreenAsItStandsAtTheEndAndNothingWithoutOne) {
  Transcript transcript(GlyphSet::utf8);
  std::string out;
  transcript.appendEnd(out);
  EXPECT_EQ(out, "");
  // The display's memory goes on changing after the view was shown: the end prints it as it
  // is then, as the transcript keeps no copy of its own.
  std::vector<Cell> memory(2 * 3, Cell{' ', 7});
  transcript.keep(viewOf(memory, 3));
  memory[0].code = 'a';
  memory[4].code = 0x0F;
  transcript.appendEnd(out);
  EXPECT_EQ(out, "a\n ☼\n");
}

TEST(Transcript, RowsAndClearedScreensGoOutInTheGlyphsOfTheLocale) {
  const std::vector<Cell> row = {{0xC9, 7}, {0xCD, 7}, {'x', 7}, {' ', 7}};
  struct Case {
    GlyphSet glyphs;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{{GlyphSet::utf8, "╔═x\n"}, {GlyphSet::ascii, "+=x\n"}}) {
    const Transcript transcript(c.glyphs);
    std::string scrolled;
    transcript.appendRowScrolledOff(scrolled, row);
    EXPECT_EQ(scrolled, c.text);
    std::string cleared;
    transcript.appendScreenCleared(cleared, viewOf(row, 4));
    EXPECT_EQ(cleared, c.text);
  }
}

TEST(Transcript, ToneWaitsPassAtOnceAndKeepTheTonesInOrder) {
  Transcript transcript(GlyphSet::utf8);
  EXPECT_EQ(transcript.now(), Instant::zero());
  std::optional<Instant> soundingUntil;
  // The first tone starts at once; the second after the first has run out, on the clock that
  // only the skipped waits move.
  transcript.startToneAfter(soundingUntil, milliseconds(100));
  EXPECT_EQ(soundingUntil, Instant(milliseconds(100)));
  EXPECT_EQ(transcript.now(), Instant::zero());
  transcript.startToneAfter(soundingUntil, milliseconds(50));
  EXPECT_EQ(transcript.now(), Instant(milliseconds(100)));
  EXPECT_EQ(soundingUntil, Instant(milliseconds(150)));
  // A wait for a moment already past leaves the clock where it is.
  transcript.skipWaitUntil(Instant(milliseconds(20)));
  EXPECT_EQ(transcript.now(), Instant(milliseconds(100)));
  transcript.skipWaitUntil(Instant(milliseconds(150)));
  EXPECT_EQ(transcript.now(), Instant(milliseconds(150)));
}

// A row of tones repeated at once moves the clock, and the end of the sounding, as the tones
// started one by one do, whatever sounds when the row begins.
TEST(Transcript, TonesRepeatedAtOnceKeepTheClockOfTonesOneByOne) {
  const std::vector<Duration> beep = {milliseconds(55), milliseconds(30)};
  struct Start {
    const char* what;
    Instant skipped;
    std::optional<Instant> soundingUntil;
  };
  const std::vector<Start> starts = {
      {"nothing sounding", Instant(milliseconds(7)), std::nullopt},
      {"a tone sounding on", Instant(milliseconds(7)), Instant(milliseconds(900))},
      {"a tone run out", Instant(milliseconds(500)), Instant(milliseconds(20))},
  };
  for (const Start& start : starts) {
    for (const std::size_t times : {0UL, 1UL, 2UL, 1000UL}) {
      Transcript oneByOne(GlyphSet::utf8);
      Transcript atOnce(GlyphSet::utf8);
      oneByOne.skipWaitUntil(start.skipped);
      atOnce.skipWaitUntil(start.skipped);
      std::optional<Instant> untilOneByOne = start.soundingUntil;
      std::optional<Instant> untilAtOnce = start.soundingUntil;
      for (std::size_t i = 0; i < times; ++i) {
        for (const Duration length : beep) oneByOne.startToneAfter(untilOneByOne, length);
      }
      atOnce.repeatTones(untilAtOnce, beep, times);
      EXPECT_EQ(atOnce.now(), oneByOne.now()) << start.what << ", " << times;
      EXPECT_EQ(untilAtOnce, untilOneByOne) << start.what << ", " << times;
    }
  }
}

}  // namespace
}  // namespace gainwise::terminal
