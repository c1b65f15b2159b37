/*
 * Finds a fault's message by its number, and throws the exceptions that unwind a run.
 */
#include "core/errors.hpp"

#include <string_view>

namespace gainwise {

std::string_view runtimeErrorMessage(RuntimeError error) {
  for (const RuntimeErrorRow& row : runtimeErrors) {
    if (row.error == error) return row.message;
  }
  // Reached by numbers without a row: 7, for example, matches none of 5, 6 and 11.
  return unprintableError;
}

void raiseError(RuntimeError error, FaultPlace where) {
  throw RuntimeFault{error, where};
}

void endProgram(bool failed) {
  throw ProgramEnd{failed};
}

}  // namespace gainwise
