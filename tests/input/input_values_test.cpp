/*
 * Checks how inputValues asks a question, reads a typed line and assigns its fields to text and
 * number targets. Each case starts a fresh program, queues the keys first, and then calls
 * inputValues, which reads from that queue until a line fits. A case with a rejected line
 * therefore needs a second line in its script; otherwise the input runs out and ProgramEnd is
 * thrown. Afterwards the targets, the trimmed screen rows and the cursor are compared.
 */
#include "input/input_values.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/print.hpp"
#include "console/text_screen.hpp"
#include "core/errors.hpp"
#include "keyboard_fixture.hpp"

namespace gainwise::testing {
namespace {

const std::string pausePrompt = "To Continue Press <ENTER>. ";

// Rows come back without trailing blanks, so an empty string at the end of a table's list checks
// that the row below the dialogue is still blank.
std::vector<std::string> screenRows(int count) {
  std::vector<std::string> rows;
  for (int row = 1; row <= count; ++row) rows.push_back(screenRow(row));
  return rows;
}

struct PauseCase {
  const char* name;
  std::string typed;
  std::string reply;
  std::vector<std::string> rows;
  CursorPosition cursor;
};

TEST(InputValues, APauseTakesAnyTextWithoutACommaAndAsksAgainBelowARejectedLine) {
  const std::string asked = "To Continue Press <ENTER>. ?";
  // Where the first line is rejected, the script goes on with the answer to the repeated question.
  // For "a,b" the prompt is on row 1, the message on row 2 and the prompt again on row 3, so the
  // final Enter leaves the cursor on row 4.
  const std::vector<PauseCase> cases = {
      {"any text", "hello there\r", "hello there", {asked + " hello there", ""}, {2, 1}},
      {"empty line", "\r", "", {asked, ""}, {2, 1}},
      {"blanks and trailing spaces dropped",
       "  two  words  \r",
       "two  words",
       {asked + "   two  words", ""},
       {2, 1}},
      {"a comma is one field too many",
       "a,b\r\r",
       "",
       {asked + " a,b", "?Redo from start", asked, ""},
       {4, 1}},
      {"a lone comma", ",\r\r", "", {asked + " ,", "?Redo from start", asked, ""}, {4, 1}},
      {"a quoted comma", "\"a,b\"\r", "a,b", {asked + " \"a,b\"", ""}, {2, 1}},
      {"a quoted word and spaces", "\"word\"   \r", "word", {asked + " \"word\"", ""}, {2, 1}},
      {"text after the closing quote",
       "\"word\" x\rok\r",
       "ok",
       {asked + " \"word\" x", "?Redo from start", asked + " ok", ""},
       {4, 1}},
      {"an unclosed quote runs to the end", "\"ab c\r", "ab c", {asked + " \"ab c", ""}, {2, 1}},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    FreshProgram fresh;
    fresh.machine.typeText(c.typed);
    // The starting text differs from every expected reply, so an empty reply proves that the
    // target was assigned.
    std::string reply = "untouched";
    inputValues(pausePrompt, 0, reply);
    EXPECT_EQ(reply, c.reply);
    EXPECT_EQ(screenRows(static_cast<int>(c.rows.size())), c.rows);
    EXPECT_EQ(getCursor(), c.cursor);
  }
}

struct NumberCase {
  const char* name;
  std::string typed;
  double value;
  std::vector<std::string> rows;
  CursorPosition cursor;
};

TEST(InputValues, ANumberStaysOnItsRowAndIsAskedAgainWithOnlyTheQuestionMark) {
  const std::string label = "Your Choice Is ";
  // The label takes columns 1 to 15 and "? " the next two, so a single digit is in column 18 and
  // the cursor ends in column 19. The label is printed by the test, not passed as the prompt,
  // which is why only the question mark comes back after a rejection.
  const std::vector<NumberCase> cases = {
      {"a number", "2\r", 2, {label + "? 2"}, {1, 19}},
      {"an empty line is zero", "\r", 0, {label + "?"}, {1, 18}},
      {"blanks inside the number", "1 2 3\r", 123, {label + "? 1 2 3"}, {1, 23}},
      {"blanks around the number", "  -1.5e2  \r", -150, {label + "?   -1.5e2"}, {1, 28}},
      {"two fields for one target",
       "1,2\r3\r",
       3,
       {label + "? 1,2?Redo from start", "? 3"},
       {2, 4}},
      {"letters after the number",
       "12abc\r5\r",
       5,
       {label + "? 12abc?Redo from start", "? 5"},
       {2, 4}},
      {"beyond the range",
       "1E39\r4\r",
       4,
       {label + "? 1E39Overflow", "?Redo from start", "? 4"},
       {3, 4}},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    FreshProgram fresh;
    fresh.machine.typeText(c.typed);
    printString(label);
    // 99 is no expected value, so an empty line must really store zero.
    Single value = exactSingle(99);
    inputValues("", stayOnLine, value);
    EXPECT_EQ(toDouble(value), c.value);
    EXPECT_EQ(screenRows(static_cast<int>(c.rows.size())), c.rows);
    EXPECT_EQ(getCursor(), c.cursor);
  }
}

struct TargetsCase {
  const char* line;
  bool accepted;
  std::string text;
  double number;
};

// A rejected line changes no target: the break that follows it shows them as they were.
TEST(InputValues, TargetsAreAssignedOnlyWhenTheWholeLineFits) {
  // A lone comma is accepted as two empty fields, giving an empty text and zero. In "abc,1E39" the
  // first field would fit, yet the text stays "old" because the second is out of range.
  const std::vector<TargetsCase> cases = {
      {"\"a,b\" , 8", true, "a,b", 8}, {"abc ,  9", true, "abc", 9},  {",", true, "", 0},
      {"abc", false, "old", 1},        {"abc,9,1", false, "old", 1},  {"abc,9x", false, "old", 1},
      {"abc,1E39", false, "old", 1},   {"\"q\"x,9", false, "old", 1}, {"\"q\"x9", false, "old", 1},
  };
  for (const TargetsCase& c : cases) {
    SCOPED_TRACE(c.line);
    FreshProgram fresh;
    fresh.machine.typeText(std::string(c.line) + "\r");
    std::string text = "old";
    Single number = exactSingle(1);
    // The targets are pointers in field order, so both variables must outlive the call.
    const std::vector<InputTarget> targets = {&text, &number};
    if (c.accepted) {
      inputValues("", 0, targets);
    } else {
      // Only one line was typed, so asking again runs out of input and ends the call before any
      // other line could change the targets.
      EXPECT_THROW(inputValues("", 0, targets), ProgramEnd);
    }
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(toDouble(number), c.number);
  }
}

TEST(InputValues, TheQuestionMarkAndTheLineEndCanBeLeftOut) {
  FreshProgram fresh;
  fresh.machine.typeText("x\r");
  std::string reply;
  inputValues("Name: ", noQuestionMark | stayOnLine, reply);
  EXPECT_EQ(reply, "x");
  EXPECT_EQ(screenRow(1), "Name: x");
  EXPECT_EQ(getCursor(), (CursorPosition{1, 8}));
}

TEST(InputValues, APromptPastTheLastColumnWrapsWithoutStartingANewRow) {
  FreshProgram fresh;
  fresh.machine.typeText("\r");
  // From column 75 six letters fit, up to column 80. "ue?" continues on row 2, and Enter moves the
  // cursor to row 3.
  setCursor(1, 75);
  std::string reply;
  inputValues("Continue", 0, reply);
  EXPECT_EQ(screenRow(1), std::string(74, ' ') + "Contin");
  EXPECT_EQ(screenRow(2), "ue?");
  EXPECT_EQ(getCursor(), (CursorPosition{3, 1}));
}

}  // namespace
}  // namespace gainwise::testing
