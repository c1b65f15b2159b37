#pragma once
// The input operation: a prompt, "? ", one edited line, split into comma-separated fields,
// assigned all together or asked again with "?Redo from start".

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/single.hpp"

namespace gainwise {

enum InputOption : unsigned {
  stayOnLine = 1,      // after Enter the line is not ended
  noQuestionMark = 2,  // no "? " after the prompt
};

using InputTarget = std::variant<Single*, std::string*>;

void inputValues(std::string_view prompt, unsigned options, std::span<const InputTarget> targets);
void inputValues(std::string_view prompt, unsigned options, Single& target);
void inputValues(std::string_view prompt, unsigned options, std::string& target);

enum class LineVerdict { accepted, rejected, overflow };

// What the input operation does with a typed line, without the screen: split it into fields,
// convert them, and assign every target only when the verdict is accepted.
LineVerdict assignFields(std::string_view line, std::span<const InputTarget> targets);

// The same for number targets only, without the targets and without allocating: the value of
// each field, whole only when the verdict is accepted.
LineVerdict convertNumbers(std::string_view line, std::span<Single> values);

}  // namespace gainwise
