#pragma once
// Text from outside (an argument, a refused value) as a report shows it: never a control
// sequence for the terminal the report lands on, never longer than a line.

#include <cstddef>
#include <string>
#include <string_view>

namespace gainwise {

// The bytes of an echoed text that a report shows; "..." after them where there are more.
inline constexpr std::size_t echoedBytes = 40;

// The text in single quotes: printable ASCII as it is, a backslash doubled, every other byte
// as \xHH; its first echoedBytes bytes only, with "..." after the quote where there are more.
std::string echoed(std::string_view text);

}  // namespace gainwise
