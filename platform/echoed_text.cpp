/*
 * Builds the quoted form byte by byte, so a multi-byte UTF-8 character becomes several escapes.
 */
#include "platform/echoed_text.hpp"

namespace gainwise {

std::string echoed(std::string_view text) {
  constexpr std::string_view hexDigits = "0123456789ABCDEF";
  std::string shown = "'";
  for (const char character : text.substr(0, echoedBytes)) {
    // Unsigned, so that bytes from 0x80 up give a table index from 0 to 15 below: 0xE9 becomes
    // \xE9.
    const auto byte = static_cast<unsigned char>(character);
    if (byte == '\\') {
      shown += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7F) {
      shown += character;
    } else {
      shown += "\\x";
      shown += hexDigits[byte >> 4];
      shown += hexDigits[byte & 0xF];
    }
  }
  shown += "'";
  if (text.size() > echoedBytes) shown += "...";
  return shown;
}

}  // namespace gainwise
