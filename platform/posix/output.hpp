#pragma once
// Writing to a file descriptor in full, or failing as a whole.

#include <string_view>

#include "platform/session_end.hpp"

namespace gainwise::posix {

// Writes all bytes, waiting while the descriptor is full; throws OutputLost on an error.
void writeAll(int fd, std::string_view bytes);
// The same, ignoring errors: for handing the terminal back on the way out.
void writeIfPossible(int fd, std::string_view bytes) noexcept;

}  // namespace gainwise::posix
