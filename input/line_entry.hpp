#pragma once
// Line entry: a small editor on the screen, above the keyboard.

#include <string>

namespace gainwise {

// Edits one line from the cursor and returns its text (0 to 255 characters) at Enter, leaving
// the cursor where it was. Does not return after the break key: the program ends.
std::string readLine();

}  // namespace gainwise
