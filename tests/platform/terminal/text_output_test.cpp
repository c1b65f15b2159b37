// Text for output that is not a terminal, and the glyphs for each kind of locale.
#include "platform/terminal/text_output.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace gainwise::terminal {
namespace {

// Checks the plain-text writer and the choice of its glyphs with tables of inputs and expected
// results. Screens are built as one flat, row-major cell array of blanks, with each string's bytes
// laid over its row, so a string must be no longer than the width. The glyph tests go from a
// character set, from the locale variables, and from a locale name to a glyph set.
std::vector<Cell> cellsOf(const std::vector<std::string>& rows, int width) {
  std::vector<Cell> cells(rows.size() * static_cast<std::size_t>(width), Cell{' ', 2});
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t column = 0; column < rows[row].size(); ++column) {
      cells[row * static_cast<std::size_t>(width) + column].code =
          static_cast<std::uint8_t>(rows[row][column]);
    }
  }
  return cells;
}

TEST(TextOutput, WritesTheRowsDownToTheLastThatIsNotBlankWithoutTrailingBlanks) {
  // The literal is split after \xba because a hex escape would take the following 'a' as another
  // digit.
  const std::vector<std::string> rows = {"\xc9\xcd\xbb",
                                         "\xba"
                                         "a \x0f  ",
                                         "",
                                         "x   ",
                                         "",
                                         "\0"};
  const std::vector<Cell> cells = cellsOf(rows, 8);
  struct Row {
    GlyphSet glyphs;
    std::string text;
  };
  // The fourth row holds the last visible character, so the empty third row still gives a newline
  // while the two blank rows after the x give nothing.
  const std::vector<Row> expected = {
      {GlyphSet::utf8, "╔═╗\n║a ☼\n\nx\n"},
      {GlyphSet::ascii, "+=+\n|a *\n\nx\n"},
      {GlyphSet::cp437,
       "\xc9\xcd\xbb\n\xba"
       "a *\n\nx\n"},
  };
  for (const Row& row : expected) {
    std::string text;
    appendTextScreen(text, cells, 8, row.glyphs);
    EXPECT_EQ(text, row.text) << int(row.glyphs);
  }
}

TEST(Glyphs, ChoosesTheGlyphsByTheLocalesCharacterSet) {
  struct Row {
    const char* codeset;
    GlyphSet glyphs;
  };
  // A full locale name ending in UTF-8 counts too, and an unsupported set such as ISO-8859-1 falls
  // back to ASCII.
  const std::vector<Row> rows = {
      {"UTF-8", GlyphSet::utf8},
      {"C.utf8", GlyphSet::utf8},
      {"en_US.UTF-8", GlyphSet::utf8},
      {"IBM437", GlyphSet::cp437},
      {"ANSI_X3.4-1968", GlyphSet::ascii},
      {"ISO-8859-1", GlyphSet::ascii},
      {"C", GlyphSet::ascii},
  };
  for (const Row& row : rows) EXPECT_EQ(glyphSetOfCodeset(row.codeset), row.glyphs) << row.codeset;
}

TEST(Glyphs, TakesTheLocaleNameAsTheCLibraryWouldPickIt) {
  struct Row {
    LocaleVariables variables;
    std::string_view name;
  };
  // The first value that is neither null nor empty wins, and with none the name is "C".
  const std::vector<Row> rows = {
      {{"de_DE.UTF-8", "C", "C"}, "de_DE.UTF-8"},
      {{"", "POSIX", "en_US.UTF-8"}, "POSIX"},
      {{nullptr, "", "en_US.UTF-8"}, "en_US.UTF-8"},
      {{nullptr, nullptr, ""}, "C"},
      {{}, "C"},
  };
  for (const Row& row : rows) EXPECT_EQ(localeNameInForce(row.variables), row.name) << row.name;
}

TEST(Glyphs, KnowsTheGlyphsFromTheLocaleNameWhereItSaysTheCharacterSet) {
  struct Row {
    std::string_view name;
    std::optional<GlyphSet> glyphs;  // nullopt: the installed locale is asked
  };
  // A modifier such as @euro does not hide the character set. "C" must match whole, so "Cx" stays
  // undecided.
  const std::vector<Row> rows = {
      {"C.UTF-8", GlyphSet::utf8},
      {"en_GB.utf8", GlyphSet::utf8},
      {"de_DE.UTF-8@euro", GlyphSet::utf8},
      {"en_US.IBM437", GlyphSet::cp437},
      {"C", GlyphSet::ascii},
      {"POSIX", GlyphSet::ascii},
      {"en_US", std::nullopt},
      {"de_DE.ISO-8859-1", std::nullopt},
      {"Cx", std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(glyphSetOfLocaleName(row.name), row.glyphs) << row.name;
}

}  // namespace
}  // namespace gainwise::terminal
