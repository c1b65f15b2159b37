#pragma once
// gainwise in scripts: one conversion named on the command line, its values read by the input
// operation's rules and computed by the conversion's own steps, the decibels printed as the
// result row prints them.
//   gainwise voltage|current|power V2 V1   one result
//   gainwise voltage|current|power         one result a line for each line "V2,V1" of stdin

#include <cstdio>
#include <optional>
#include <string_view>

#include "app/conversion.hpp"
#include "core/errors.hpp"
#include "core/number_text.hpp"
#include "core/single.hpp"
#include "input/input_values.hpp"
#include "platform/exit_status.hpp"

namespace gainwise::app {

// The conversion with this script name; nullptr for any other word.
const ConversionKind* conversionNamed(std::string_view name);

// A reply to one number input, and a line that answers an input of two numbers ("V2,V1").
LineVerdict readValue(std::string_view reply, Single& value);
LineVerdict readPair(std::string_view line, Single& second, Single& first);

// The decibels of one conversion, or the run-time error that ends it.
struct ScriptedDecibels {
  int status = normalStatus;  // or failedStatus
  Single decibels;
  RuntimeError error;
};
ScriptedDecibels scriptedDecibels(const ConversionKind& kind, Single second, Single first);

// A number as the result row shows it, without the blank of the sign place: "20", "-6.02".
NumberText scriptNumber(Single value);

// A command line that names a conversion: runs it and gives its exit status. Any other
// command line: nullopt.
std::optional<int> runScriptCommand(int argc, char** argv, std::FILE* in, std::FILE* out,
                                    std::FILE* err);

}  // namespace gainwise::app
