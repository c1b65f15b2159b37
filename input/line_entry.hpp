#pragma once
// Line entry: a small editor on the screen, and the keyboard below it.

#include <string>

namespace gainwise {

// Edits one line from the cursor and returns its text (0 to 255 characters) at Enter, leaving
// the cursor where it was. Does not return after the break key: the program ends.
std::string readLine();
// Waits for a key with the cursor shown; extended keys become control codes, a pending break
// becomes code 3. Keys without a meaning beep and are skipped.
int readKey();
// 1000 Hz then 500 Hz, 32 ticks each.
void errorBeep();

// Set by the break key at any moment; cleared when readKey reports it.
bool& breakPending();
// The break key's notification: silences the tone and sets breakPending.
void noticeBreak();

}  // namespace gainwise
