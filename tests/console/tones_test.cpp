#include "console/tones.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "console/text_screen.hpp"
#include "screen_fixture.hpp"

namespace gainwise {
namespace {

using std::chrono::milliseconds;
using ToneTest = ScreenTest;

struct ToneCase {
  const char* name;
  std::function<void(MemoryPlatform&)> sounds;
  std::vector<ToneRecord> heard;
};

// A tone waits for the one still sounding, and never for anything else.
TEST_F(ToneTest, EachToneStartsWhenThePreviousOneHasEnded) {
  const Duration bell = toneLength(128);
  const Duration beep = toneLength(32);
  const ToneCase cases[] = {
      {"two bells in a row",
       [](MemoryPlatform&) {
         screenPutChar(7);
         screenPutChar(7);
       },
       {{800, bell, Instant{}}, {800, bell, bell}}},
      {"the error beep",
       [](MemoryPlatform&) {
         playTone(1000, 32);
         playTone(500, 32);
       },
       {{1000, beep, Instant{}}, {500, beep, beep}}},
      {"a beep right after a bell",
       [](MemoryPlatform&) {
         screenPutChar(7);
         playTone(1000, 32);
       },
       {{800, bell, Instant{}}, {1000, beep, bell}}},
      {"a bell after the last one ran out",
       [](MemoryPlatform& m) {
         screenPutChar(7);
         m.sleepUntil(Instant{milliseconds(500)});
         screenPutChar(7);
       },
       {{800, bell, Instant{}}, {800, bell, Instant{milliseconds(500)}}}},
      {"a bell half way through another",
       [](MemoryPlatform& m) {
         screenPutChar(7);
         m.sleepUntil(Instant{milliseconds(100)});
         screenPutChar(7);
       },
       {{800, bell, Instant{}}, {800, bell, bell}}},
      {"a bell after silence",
       [](MemoryPlatform&) {
         screenPutChar(7);
         silenceTones();
         screenPutChar(7);
       },
       {{800, bell, Instant{}}, {800, bell, Instant{}}}},
  };
  for (const ToneCase& sequence : cases) {
    SCOPED_TRACE(sequence.name);
    MemoryPlatform fresh;
    installPlatform(&fresh);
    silenceTones();

    sequence.sounds(fresh);

    EXPECT_EQ(fresh.tones(), sequence.heard);
  }
}

TEST_F(ToneTest, ATickIsOne582Point6thOfASecond) {
  EXPECT_EQ(toneLength(128).count(), 219'704'772);  // about 0.22 s
  EXPECT_EQ(toneLength(32).count(), 54'926'193);    // about 55 ms
}

TEST_F(ToneTest, SilenceStopsTheToneWithoutWaiting) {
  screenPutChar(7);
  const int stopsBefore = machine.toneStops();
  silenceTones();
  EXPECT_EQ(machine.toneStops(), stopsBefore + 1);
  EXPECT_EQ(machine.clock(), Instant{});
}

TEST_F(ToneTest, ABreakWhileWaitingForgetsTheToneNotYetStarted) {
  machine.watchBreak([] { silenceTones(); });
  screenPutChar(7);
  machine.pressBreakDuringNextSleep();
  playTone(1000, 32);
  playTone(500, 32);  // the next sound after the break plays at once
  const Instant brokeAt = machine.clock();
  EXPECT_EQ(machine.tones(), (std::vector<ToneRecord>{{800, toneLength(128), Instant{}},
                                                      {500, toneLength(32), brokeAt}}));
  machine.watchBreak(nullptr);
}

}  // namespace
}  // namespace gainwise
