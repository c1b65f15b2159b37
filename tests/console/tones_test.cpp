/*
 * Checks when tones start, how long they last and what a break or silence does to the queue of at
 * most one waiting tone. Playing a tone while another sounds moves the machine's clock to the end
 * of the earlier one, and the machine records each tone with its length and start time. The tests
 * compare those records, the clock and the count of stops, so no real time needs to pass.
 */
#include "console/tones.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

#include "console/text_screen.hpp"
#include "screen_fixture.hpp"

namespace gainwise::testing {
namespace {

using std::chrono::milliseconds;
using ToneTest = ScreenTest;

// A sequence of sounds and the records it must leave, in playing order.
struct ToneCase {
  const char* name;
  std::function<void(MemoryMachine&)> sounds;
  std::vector<ToneRecord> heard;
};

// A tone waits for the one still sounding, and never for anything else.
TEST_F(ToneTest, EachToneStartsWhenThePreviousOneHasEnded) {
  // The clock starts at Instant{}, so the length of a first bell is also the moment it ends, and
  // the table uses it as the start of the next tone.
  const Duration bell = toneLength(128);
  const Duration beep = toneLength(32);
  const ToneCase cases[] = {
      {"two bells in a row",
       [](MemoryMachine&) {
         screenPutChar(screenCode::bell);
         screenPutChar(screenCode::bell);
       },
       {{800, bell, Instant{}}, {800, bell, bell}}},
      {"the error beep",
       [](MemoryMachine&) {
         playTone(1000, 32);
         playTone(500, 32);
       },
       {{1000, beep, Instant{}}, {500, beep, beep}}},
      {"a beep right after a bell",
       [](MemoryMachine&) {
         screenPutChar(screenCode::bell);
         playTone(1000, 32);
       },
       {{800, bell, Instant{}}, {1000, beep, bell}}},
      {"a bell after the last one ran out",
       [](MemoryMachine& m) {
         screenPutChar(screenCode::bell);
         // The bell ends at about 220 ms, so at 500 ms nothing is left to wait for and the second
         // starts at once.
         EXPECT_TRUE(m.sleepUntil(Instant{milliseconds(500)}));
         screenPutChar(screenCode::bell);
       },
       {{800, bell, Instant{}}, {800, bell, Instant{milliseconds(500)}}}},
      {"a bell half way through another",
       [](MemoryMachine& m) {
         screenPutChar(screenCode::bell);
         // At 100 ms the bell has about 120 ms left; the second must start when it ends, not a
         // full bell length after the request.
         EXPECT_TRUE(m.sleepUntil(Instant{milliseconds(100)}));
         screenPutChar(screenCode::bell);
       },
       {{800, bell, Instant{}}, {800, bell, bell}}},
      {"a bell after silence",
       [](MemoryMachine&) {
         screenPutChar(screenCode::bell);
         // Silence also forgets the end time of the bell, so the next one starts with the clock
         // still at zero.
         silenceTones();
         screenPutChar(screenCode::bell);
       },
       {{800, bell, Instant{}}, {800, bell, Instant{}}}},
  };
  for (const ToneCase& sequence : cases) {
    SCOPED_TRACE(sequence.name);
    // The clock and the tone records accumulate, so every sequence needs a machine of its own.
    FreshMachine each;

    sequence.sounds(each.machine);

    EXPECT_EQ(each.machine.tones(), sequence.heard);
  }
}

TEST_F(ToneTest, ATickIsOne582Point6thOfASecond) {
  EXPECT_EQ(toneLength(128).count(), 219'704'772);  // about 0.22 s
  EXPECT_EQ(toneLength(32).count(), 54'926'193);    // about 55 ms
  // Every length is the nearest nanosecond, halves away from zero.
  for (int ticks = -3000; ticks <= 3000; ++ticks) {
    // The results stay below 5.2e9, where a double still resolves about a millionth of a
    // nanosecond, fine enough to serve as the reference.
    ASSERT_EQ(toneLength(ticks).count(), std::llround(ticks * 1e9 / 582.6)) << ticks;
  }
}

TEST_F(ToneTest, SilenceStopsTheToneWithoutWaiting) {
  screenPutChar(screenCode::bell);
  const int stopsBefore = machine.toneStops();
  silenceTones();
  EXPECT_EQ(machine.toneStops(), stopsBefore + 1);
  EXPECT_EQ(machine.clock(), Instant{});
}

TEST_F(ToneTest, ABreakWhileWaitingForgetsTheToneNotYetStarted) {
  // The wait is cut short only while the break key is watched.
  machine.watchBreak(true);
  screenPutChar(screenCode::bell);
  // This arms the press for the next sleep, which is the wait inside playTone for the bell to end.
  machine.pressBreakDuringNextSleep();
  const int stopsBefore = machine.toneStops();
  playTone(1000, 32);
  EXPECT_EQ(machine.toneStops(), stopsBefore + 1) << "the break stops the bell";
  playTone(500, 32);  // the next sound after the break plays at once
  // Starting a tone does not advance the clock, so after the 500 tone it still shows the moment of
  // the break. The 1000 tone leaves no record.
  const Instant brokeAt = machine.clock();
  EXPECT_EQ(machine.tones(), (std::vector<ToneRecord>{{800, toneLength(128), Instant{}},
                                                      {500, toneLength(32), brokeAt}}));
  EXPECT_TRUE(machine.breakLatched()) << "the press stays for the next key read";
}

TEST_F(ToneTest, ABreakKeyNobodyWatchesCutsNoWaitShort) {
  screenPutChar(screenCode::bell);
  machine.pressBreakDuringNextSleep();
  playTone(1000, 32);
  // The second tone starts exactly at the end of the bell, so the press did not shorten the wait.
  EXPECT_EQ(machine.tones(), (std::vector<ToneRecord>{{800, toneLength(128), Instant{}},
                                                      {1000, toneLength(32), toneLength(128)}}));
  EXPECT_FALSE(machine.breakLatched());
}

}  // namespace
}  // namespace gainwise::testing
