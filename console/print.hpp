#pragma once
// The print operations: every row of the program is a run of printString, printNumber and
// tabTo closed by endLine. The print position is the screen's cursor.

#include <string_view>

#include "core/single.hpp"

namespace gainwise {

// Each character through putChar, without the line-fit rule: prompts and messages, which wrap
// freely.
void putText(std::string_view text);
// Starts a new row first when the text does not fit in the rest of the row.
void printString(std::string_view text);
// The number's text (sign position included), then one space.
void printNumber(Single value);
// To column n with spaces, starting a new row when the cursor is already past it.
void tabTo(int column);
void endLine();

}  // namespace gainwise
