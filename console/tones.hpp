#pragma once
// The tone output: one tone at a time, each sounding for its full length in the background.
// A tick is 1/582.6 s.

#include "platform/platform.hpp"

namespace gainwise {

// How long a tone of this many ticks sounds.
Duration toneLength(int ticks);

// Waits for a tone still sounding to end, then starts this one and returns at once. A break
// press during the wait forgets this tone.
void playTone(int hertz, int ticks);
// Stops any tone at once and forgets the one that sounded.
void silenceTones();

}  // namespace gainwise
