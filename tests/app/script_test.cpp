// The scripting command line: its values read as the input operation reads replies, its
// results the numbers of the result row, its errors and exit statuses.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/script.hpp"
#include "tests/app/converter_run.hpp"

namespace gainwise::testing {
namespace {

// The number after "is Equal to" on the screen the conversion pauses on.
std::string resultRowNumber(std::string_view menuAnswer, std::string_view second,
                            std::string_view first) {
  // The script ends after the first value, without the Enter for the pause, so run.waiting holds
  // the screen with the result. The program asks for the second value before the first; swapping
  // the replies would invert the ratio.
  const ConverterRun run =
      runConverterWith(std::string(pastTitleAndNotice) + std::string(menuAnswer) + "\r" +
                       std::string(second) + "\r" + std::string(first) + "\r");
  const std::string picture = pictureOf(run.waiting);
  constexpr std::string_view lead = "is Equal to ";
  const std::size_t at = picture.find(lead);
  // A text in place of a number makes the caller's comparison fail with a readable message.
  if (at == std::string::npos) return "(no result row)";
  // A number that is not negative has a blank where the minus would stand, so blanks are skipped
  // to reach the first character in both cases.
  const std::size_t start = picture.find_first_not_of(' ', at + lead.size());
  // The number runs to the next blank. Should none follow, find gives npos and substr cuts the
  // oversized length at the end of the picture.
  return picture.substr(start, picture.find(' ', start) - start);
}

TEST(ScriptedDecibels, AreTheNumbersOfTheResultRow) {
  struct Case {
    const char* kind;
    const char* menuAnswer;
    const char* second;
    const char* first;
    const char* printed;
  };
  // A factor of ten is 20 decibels for voltage and current but 10 for power: 10/1 gives 20, and
  // 1E-15/1E15 is 1E-30, which gives -300. Other rows vary the notation: &H1F and &O7 are 31 and
  // 7, "1 2 3" is 123, and 3D2 is 300, so 300/.5 = 600 gives 27.78.
  const Case cases[] = {
      {"voltage", "1", "10", "1", "20"},        {"current", "2", "1", "10", "-20"},
      {"power", "3", "2", "1", "3.01"},         {"voltage", "1", "2", "1", "6.02"},
      {"voltage", "1", "-10", "-1", "20"},      {"power", "3", "1E-15", "1E15", "-300"},
      {"current", "2", "&H1F", "&O7", "12.93"}, {"voltage", "1", "1 2 3", "4!", "29.76"},
      {"power", "3", "3D2", " .5# ", "27.78"},  {"voltage", "1", "7", "7", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.second + " " + c.first);
    Single second;
    Single first;
    ASSERT_EQ(app::readValue(c.second, second), LineVerdict::accepted);
    ASSERT_EQ(app::readValue(c.first, first), LineVerdict::accepted);
    // The result of conversionNamed is dereferenced without a check, so a kind in the table must
    // be a name it knows.
    const app::ScriptedDecibels result =
        app::scriptedDecibels(*app::conversionNamed(c.kind), second, first);
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(app::scriptNumber(result.decibels).view(), std::string_view(c.printed));
    // The same texts typed into the dialogue must print the same number, which ties the scripted
    // path to the screen and not just to the table.
    EXPECT_EQ(resultRowNumber(c.menuAnswer, c.second, c.first), c.printed);
  }
}

// The conversion divides by the logarithm of 10 taken once for the whole run: it is the same
// value that taking it again at every conversion gives, so every result is the same as with the
// logarithm taken each time, over ratios from the whole range.
TEST(ScriptedDecibels, TakeTheLogarithmOfTenOnceWithTheSameResults) {
  EXPECT_EQ(app::tenLogarithm, naturalLog(exactSingle(10)));
  EXPECT_EQ(toDouble(app::tenLogarithm), 0x1.26bb1cp+1);  // 2.30258512
  const auto takenEachTime = [](const app::ConversionKind& kind, Single second, Single first) {
    const Single ratioLog = naturalLog(divide(second, first));
    const Single quotient = divide(ratioLog, naturalLog(exactSingle(10)));
    const Single hundredths =
        multiply(multiply(quotient, exactSingle(kind.multiplier)), exactSingle(100));
    return divide(floorInt(add(hundredths, exactSingle(0.5))), exactSingle(100));
  };
  std::mt19937 random(29);
  std::uniform_int_distribution<std::uint32_t> significands(1u << 23, (1u << 24) - 1);
  std::uniform_int_distribution<int> exponents(-60, 60);
  for (int i = 0; i < 100'000; ++i) {
    const Single second = compose({false, significands(random), exponents(random)});
    const Single first = compose({false, significands(random), exponents(random)});
    const app::ConversionKind& kind = app::conversionKinds[static_cast<std::size_t>(i % 3)];
    ASSERT_EQ(app::conversionDecibels(kind, second, first), takenEachTime(kind, second, first))
        << toDouble(second) << " / " << toDouble(first);
  }
}

TEST(ScriptedDecibels, RunTimeErrorsOfTheConversion) {
  struct Case {
    const char* second;
    const char* first;
    RuntimeError error;
  };
  // The ratio comes first, then its logarithm. 1/0 fails in the division; 0/1 and -2/1 divide
  // well, but the logarithm refuses 0 and -2. 1E30/1E-30 would be 1E60, far beyond a Single, which
  // cannot even hold 1E39.
  const Case cases[] = {
      {"1", "0", divisionByZero},
      {"0", "1", illegalFunctionCall},
      {"-2", "1", illegalFunctionCall},
      {"1E30", "1E-30", overflowError},
      {"1E-30", "1E30", illegalFunctionCall},  // the ratio is below the range: zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.second) + "/" + c.first);
    Single second;
    Single first;
    ASSERT_EQ(app::readValue(c.second, second), LineVerdict::accepted);
    ASSERT_EQ(app::readValue(c.first, first), LineVerdict::accepted);
    const app::ScriptedDecibels result =
        app::scriptedDecibels(*app::conversionNamed("voltage"), second, first);
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.error, c.error);
  }
}

TEST(ScriptFields, AreTheInputOperationsFieldRules) {
  struct Case {
    const char* line;
    LineVerdict verdict;
    // The two expected values count in accepted rows; in the others the test looks for the
    // starting value instead.
    double second;
    double first;
  };
  const Case pairs[] = {
      {"2,1", LineVerdict::accepted, 2, 1},
      {"  -1.5e2 , 2  ", LineVerdict::accepted, -150, 2},
      {"1 2 3,4", LineVerdict::accepted, 123, 4},  // blanks inside a number
      {",", LineVerdict::accepted, 0, 0},          // empty fields are zeros
      {"2 1", LineVerdict::rejected, 0, 0},        // a blank does not separate two values
      {"2", LineVerdict::rejected, 0, 0},
      {"", LineVerdict::rejected, 0, 0},
      {"2,1,0", LineVerdict::rejected, 0, 0},
      {"12abc,1", LineVerdict::rejected, 0, 0},
      {"1E39,1", LineVerdict::overflow, 0, 0},
  };
  for (const Case& c : pairs) {
    SCOPED_TRACE(c.line);
    // No row expects -7, so an assignment shows even when it stores zeros: "," must turn both into
    // 0, while "12abc,1" must leave both at -7.
    Single second = exactSingle(-7);
    Single first = exactSingle(-7);
    ASSERT_EQ(app::readPair(c.line, second, first), c.verdict);
    // Nothing is assigned unless the whole line is accepted.
    const bool accepted = c.verdict == LineVerdict::accepted;
    EXPECT_EQ(toDouble(second), accepted ? c.second : -7);
    EXPECT_EQ(toDouble(first), accepted ? c.first : -7);
  }
  Single value;
  EXPECT_EQ(app::readValue("2,1", value), LineVerdict::rejected);
  // An empty line is one empty field, which is enough for a single value but not for a pair, so
  // readPair rejects the same line.
  EXPECT_EQ(app::readValue("", value), LineVerdict::accepted);
}

TEST(ScriptNumber, IsTheNumberFormatWithoutTheSignBlank) {
  // Each text is read and must come back unchanged, so it has to be in printed form already: a
  // signed exponent of two digits, and no zero before the point.
  for (const char* text : {"20", "-6.02", "0", "1E+20", "-1.234567E-08", ".5"}) {
    Single value;
    ASSERT_EQ(app::readValue(text, value), LineVerdict::accepted);
    EXPECT_EQ(app::scriptNumber(value).view(), text);
  }
}

// A stream in a temporary file that goes when it is closed, whatever ends the test.
struct TemporaryStream {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{std::tmpfile(), &std::fclose};

  explicit TemporaryStream(std::string_view text = {}) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), file.get());
    // Writing leaves the position at the end; the reader has to start at the first byte.
    std::rewind(file.get());
  }
  std::string text() const {
    std::rewind(file.get());
    std::string all;
    // An int keeps EOF apart from the byte 0xFF, which a char could confuse with it.
    for (int c; (c = std::fgetc(file.get())) != EOF;) all += static_cast<char>(c);
    return all;
  }
};

struct CommandRun {
  // Empty when the command does not take the arguments as its own, as with none or --help, which
  // is different from a status of 0.
  std::optional<int> status;
  std::string out;
  std::string err;
};

CommandRun runCommandReading(std::FILE* in, std::vector<std::string> arguments) {
  // The name goes in before the pointers are collected, because an insertion can move the strings
  // and leave earlier pointers dangling.
  arguments.insert(arguments.begin(), "gainwise");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  TemporaryStream out;
  TemporaryStream err;
  CommandRun run;
  run.status = app::runScriptCommand(static_cast<int>(argv.size()), argv.data(), in, out.file.get(),
                                     err.file.get());
  std::fflush(out.file.get());
  std::fflush(err.file.get());
  run.out = out.text();
  run.err = err.text();
  return run;
}

CommandRun runCommand(std::vector<std::string> arguments, std::string_view input = {}) {
  const TemporaryStream in(input);
  return runCommandReading(in.file.get(), std::move(arguments));
}

TEST(ScriptCommand, ValuesOnTheCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* out;
    std::string err;
  };
  const Case cases[] = {
      {{"voltage", "10", "1"}, 0, "20\n", ""},
      {{"power", "2", "1"}, 0, "3.01\n", ""},
      {{"current", "-1", "-1 0"}, 0, "-20\n", ""},
      {{"voltage", "12abc", "1"}, 2, "", "gainwise: not a number: '12abc'\n"},
      {{"voltage", "1", "2,1"}, 2, "", "gainwise: not a number: '2,1'\n"},
      // Printable ASCII as it is, from the blank to the tilde.
      {{"voltage", " !~", "1"}, 2, "", "gainwise: not a number: ' !~'\n"},
      // What would act on a terminal is escaped, and a long value cut.
      {{"voltage", "\x1b[2J\\\x7f\xc2\x9b", "1"},
       2,
       "",
       "gainwise: not a number: '\\x1B[2J\\\\\\x7F\\xC2\\x9B'\n"},
      {{"power", "1", std::string(41, 'x')},
       2,
       "",
       "gainwise: not a number: '" + std::string(40, 'x') + "'...\n"},
      {{"power", "1", "1E39"}, 2, "", "gainwise: number out of range: '1E39'\n"},
      // The largest Single, and a value above it that would round to it: beyond the range.
      {{"voltage", "170141173319264429905852091742258462720", "1"}, 0, "764.62\n", ""},
      {{"voltage", "1.7014118E38", "1"}, 2, "", "gainwise: number out of range: '1.7014118E38'\n"},
      // The longest value the screen takes, and one longer, refused as its line would be.
      {{"voltage", std::string(254, '0') + "2", "1"}, 0, "6.02\n", ""},
      {{"voltage", std::string(255, '0') + "2", "1"},
       2,
       "",
       "gainwise: longer than 255 characters: '" + std::string(40, '0') + "'...\n"},
      {{"voltage", "2", std::string(256, ' ') + "1"},
       2,
       "",
       "gainwise: longer than 255 characters: '" + std::string(40, ' ') + "'...\n"},
      {{"voltage", "1", "0"}, 3, "", "gainwise: Division by zero\n"},
      {{"current", "-1", "1"}, 3, "", "gainwise: Illegal function call\n"},
      {{"power", "1E30", "1E-30"}, 3, "", "gainwise: Overflow\n"},
      {{"power", "1"},
       2,
       "",
       "gainwise: power takes two values, V2 and V1, or none to read V2,V1 lines from stdin\n"
       "Usage: gainwise voltage|current|power [V2 V1]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    const CommandRun run = runCommand(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_EQ(runCommand({}).status, std::nullopt);
  EXPECT_EQ(runCommand({"--help"}).status, std::nullopt);
  EXPECT_EQ(runCommand({"Voltage", "10", "1"}).status, std::nullopt);
}

TEST(ScriptCommand, PairsFromTheInputStopAtTheFirstLineThatFails) {
  const std::string longest = "10," + std::string(251, ' ') + "1";
  struct Case {
    const char* name;
    std::string input;
    int status;
    const char* out;
    std::string err;
  };
  const Case cases[] = {
      {"one a line", "10,1\n2,1\n", 0, "20\n6.02\n", ""},
      {"CR LF, and a last line without its end", "10,1\r\n2,1", 0, "20\n6.02\n", ""},
      {"no lines", "", 0, "", ""},
      {"a blank between", "10,1\n2 1\n3,1\n", 2, "20\n",
       "gainwise: line 2: not two numbers V2,V1: '2 1'\n"},
      {"no comma after the first", "1x2\n", 2, "",
       "gainwise: line 1: not two numbers V2,V1: '1x2'\n"},
      // 2^57 - 1: its rounding to 56 bits carries into a new leading bit.
      {"a carry in the rounding", "144115188075855871,1\n", 0, "343.17\n", ""},
      {"an empty line", "10,1\n\n3,1\n", 2, "20\n",
       "gainwise: line 2: not two numbers V2,V1: ''\n"},
      {"out of range", "1E39,1\n", 2, "", "gainwise: line 1: number out of range: '1E39,1'\n"},
      {"a run-time error", "10,1\n2,1\n1,0\n3,1\n", 3, "20\n6.02\n",
       "gainwise: line 3: Division by zero\n"},
      // The longest line the screen takes, and longer ones: refused at once, not read whole.
      {"255 characters", longest + "\r\n2,1\n", 0, "20\n6.02\n", ""},
      {"256 characters", "2,1\n" + longest + " \n3,1\n", 2, "6.02\n",
       "gainwise: line 2: longer than 255 characters: '10," + std::string(37, ' ') + "'...\n"},
      {"70000 characters", std::string("1").append(70000, ' ') + "0,1\n2,1\n", 2, "",
       "gainwise: line 1: longer than 255 characters: '1" + std::string(39, ' ') + "'...\n"},
      // Controls echoed as they would act on a terminal: escaped.
      {"controls", "\x1b]52;c;aGVsbG8=\a,1\n", 2, "",
       "gainwise: line 1: not two numbers V2,V1: '\\x1B]52;c;aGVsbG8=\\x07,1'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandRun run = runCommand({"voltage"}, c.input);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

// A pair that has arrived is converted, and its result written through the output's buffer,
// before the next one comes: a person typing pairs, or a program that runs the script as a
// coprocess and waits for each answer before it sends the next pair (here: a pipe whose writer
// waits for each result), sees each result at once, not at the end. An input left non-blocking
// is waited on between the pairs as a blocking one is.
TEST(ScriptCommand, EachPairIsAnsweredAsItArrives) {
  for (const bool nonBlocking : {false, true}) {
    SCOPED_TRACE(nonBlocking ? "non-blocking input" : "blocking input");
    int toProgram[2];
    int fromProgram[2];
    ASSERT_EQ(pipe(toProgram), 0);
    ASSERT_EQ(pipe(fromProgram), 0);
    if (nonBlocking) {
      ASSERT_EQ(fcntl(toProgram[0], F_SETFL, O_NONBLOCK), 0);
    }
    std::FILE* const in = fdopen(toProgram[0], "r");
    std::FILE* const out = fdopen(fromProgram[1], "w");  // a pipe: fully buffered
    std::vector<std::string> seen;
    std::thread typist([&] {
      for (const std::string_view pair : {"10,1\n", "2,1\n"}) {
        EXPECT_EQ(write(toProgram[1], pair.data(), pair.size()), std::ssize(pair));
        std::string result;
        for (char byte = 0; byte != '\n';) {
          // The bound is only a guard against a program that never answers.
          pollfd ready{fromProgram[0], POLLIN, 0};
          if (poll(&ready, 1, 30'000) != 1 || read(fromProgram[0], &byte, 1) != 1) break;
          result += byte;
        }
        if (result.empty()) break;  // no result: the typist gives up
        seen.push_back(result);
      }
      close(toProgram[1]);
    });
    std::FILE* const err = std::tmpfile();
    char name[] = "gainwise";
    char kind[] = "voltage";
    char* argv[] = {name, kind};
    EXPECT_EQ(app::runScriptCommand(2, argv, in, out, err), 0);
    typist.join();
    EXPECT_EQ(seen, (std::vector<std::string>{"20\n", "6.02\n"}));
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    close(fromProgram[0]);
  }
}

// A stream that opens but cannot be read, such as a directory given as stdin, is a failure, not
// an input without lines.
TEST(ScriptCommand, AnInputThatCannotBeReadFails) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> directory{std::fopen(".", "r"),
                                                                  &std::fclose};
  // Whether a directory can be opened for reading depends on the system; the test needs the open
  // to succeed and the first read to fail.
  ASSERT_NE(directory, nullptr);
  const CommandRun run = runCommandReading(directory.get(), {"power"});
  // 1 sets a failing input apart from 2, a refused line, and 3, an error of the conversion.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "gainwise: line 1: the input cannot be read: Is a directory\n");
}

}  // namespace
}  // namespace gainwise::testing
