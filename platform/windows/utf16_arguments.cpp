/*
 * Turns the UTF-16 command line into UTF-8 strings and a null-ended argv that points into them.
 */
#include "platform/windows/utf16_arguments.hpp"

#include <cstdint>

#include "platform/cp437.hpp"

namespace gainwise::windows {

namespace {

bool isHighHalf(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowHalf(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::string utf8OfArgument(const WCHAR* argument) {
  std::string out;
  for (const WCHAR* at = argument; *at != 0; ++at) {
    const auto unit = static_cast<char32_t>(static_cast<std::uint16_t>(*at));
    // At worst this is the closing zero, which is no low half, so a trailing high half stands
    // alone.
    const auto next = static_cast<char32_t>(static_cast<std::uint16_t>(at[1]));
    if (isHighHalf(unit) && isLowHalf(next)) {
      // D83D DE00 gives 10000 + F400 + 200 = 1F600.
      appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
      ++at;
    } else {
      appendUtf8(out, unit);
    }
  }
  return out;
}

void readArguments(Utf8Arguments& into, int argc, WCHAR** argv) {
  into.texts.clear();
  for (int i = 0; i < argc; ++i) into.texts.push_back(utf8OfArgument(argv[i]));
  into.argv.clear();
  // Only once texts is full: its growth could move the strings.
  for (std::string& text : into.texts) into.argv.push_back(text.data());
  into.argv.push_back(nullptr);
}

}  // namespace gainwise::windows
