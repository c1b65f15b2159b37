// The command line's UTF-16 as the UTF-8 bytes a Linux process gets: a row per kind of
// character, by its code units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/utf16_arguments.hpp"

namespace gainwise::windows {
namespace {

std::vector<WCHAR> argument(std::initializer_list<char16_t> units) {
  std::vector<WCHAR> text;
  for (const char16_t unit : units) text.push_back(static_cast<WCHAR>(unit));
  text.push_back(0);
  return text;
}

TEST(Utf16Arguments, EachCharacterAsItsUtf8) {
  struct Case {
    std::vector<WCHAR> utf16;
    std::string utf8;
  };
  const Case cases[] = {
      {argument({u'1', u'0'}), "10"},
      {argument({u'1', 0x20AC}), "1\xE2\x82\xAC"},  // € : outside every ANSI code page's ASCII
      {argument({0x00E9}), "\xC3\xA9"},             // é
      {argument({0x2551}), "\xE2\x95\x91"},         // ║
      {argument({0xD83D, 0xDE00}), "\xF0\x9F\x98\x80"},  // a pair: one character
      {argument({0xD83D, u'x'}), "\xED\xA0\xBDx"},       // a half alone: its own three bytes
      {argument({0xDE00}), "\xED\xB8\x80"},
      {argument({}), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8OfArgument(c.utf16.data()), c.utf8) << c.utf8;
}

TEST(Utf16Arguments, ArgvPointsAtEachArgumentAndEndsWithNull) {
  std::vector<WCHAR> program = argument({u'g'});
  std::vector<WCHAR> value = argument({u'1', 0x20AC});
  std::vector<WCHAR*> argv{program.data(), value.data()};
  Utf8Arguments arguments;
  readArguments(arguments, 2, argv.data());
  ASSERT_EQ(arguments.argv.size(), 3u);
  EXPECT_EQ(std::string(arguments.argv[0]), "g");
  EXPECT_EQ(std::string(arguments.argv[1]), "1\xE2\x82\xAC");
  EXPECT_EQ(arguments.argv[2], nullptr);
}

}  // namespace
}  // namespace gainwise::windows
