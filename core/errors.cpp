#include "core/errors.hpp"

#include <string_view>

namespace gainwise {

std::string_view runtimeErrorMessage(RuntimeError error) {
  switch (error.number) {
    case 5:
      return "Illegal function call";
    case 6:
      return "Overflow";
    case 11:
      return "Division by zero";
    default:
      return "Unprintable error";
  }
}

void raiseError(RuntimeError error, FaultPlace where) {
  throw RuntimeFault{error, where};
}

void endProgram(bool failed) {
  throw ProgramEnd{failed};
}

}  // namespace gainwise
