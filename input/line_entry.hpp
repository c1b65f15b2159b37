#pragma once
// Line entry: a small editor on the screen, above the keyboard.

#include <string>

namespace gainwise {

// The most characters a line can hold: a key that would make it longer is refused.
inline constexpr int maxLineLength = 255;

// Edits one line from the cursor and returns its text (0 to 255 characters) at Enter, leaving
// the cursor where it was. Does not return after the break key: the program ends.
std::string readLine();

}  // namespace gainwise
