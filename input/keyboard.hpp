#pragma once
// The keyboard below line entry: keys as the codes line entry acts on, the error beep, and the
// break key.

#include <cstdint>

#include "console/text_screen.hpp"

namespace gainwise {

// The codes readKey hands to line entry. A typed character is its own code; an extended key
// that edits becomes a control code, which Ctrl with a key types as well (End is Ctrl-N, Ins is
// Ctrl-R).
namespace editCode {
inline constexpr int ctrlPageDown = 1, ctrlLeft = 2, breakKey = 3, ctrlEnd = 5, ctrlRight = 6;
inline constexpr int backspace = 8, tab = 9, ctrlEnter = 10, home = 11, ctrlHome = 12;
inline constexpr int enter = 13, end = 14, insert = 18, escape = 27;
// Right and Left are the codes that move the screen's cursor one cell.
inline constexpr int right = screenCode::cursorRight, left = screenCode::cursorLeft;
inline constexpr int up = 30, down = 31, del = 127;
}  // namespace editCode

// Waits for a key with the cursor shown and returns its code: a typed character as itself, an
// extended key as its edit code, a break press as code 3. Extended keys without a meaning
// give the error beep and are skipped.
int readKey();
// 1000 Hz then 500 Hz, 32 ticks each.
void errorBeep();
// After a typed character was refused with the error beep: the characters typed next, which
// are refused the same way while nothing else is typed, each with its error beep; taken at
// once where nothing shows or sounds them, one at a time elsewhere (readKey then sees them).
void refuseTypedCharacters();

}  // namespace gainwise
