#pragma once
// A test's view of a run: where GAINWISE_WAITS names a file, every machine adds a line to it
// each time it waits for a key with nothing left to do ("waiting"), one each time it waits for
// the rest of a key begun ("begun"), and one at its end ("ended STATUS"). A test that counts
// the "waiting" lines knows when the keys it sent have been taken and everything they caused
// has been written, without guessing at a quiet time. Nothing a person sees changes; unset,
// nothing is written.

namespace gainwise {

// About to wait for a key: the screen is shown and no key or part of one is waiting.
void reportWaitingForKey();
// About to wait, for a while, for the rest of a key begun (an Esc, a sequence, a report).
void reportKeyBegun();
// The program has ended with this status.
void reportEnded(int status);

}  // namespace gainwise
