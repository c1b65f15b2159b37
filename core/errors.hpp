#pragma once
// Run-time errors and the end of the program, as exceptions that unwind to the top of the run:
// a RuntimeFault to the frame of the run (which reports it and ends) or to a script (which
// prints its message), a ProgramEnd always to the frame. Number input never raises: it reports
// an overflow as its result and asks again.
//
// More come from below and pass every layer and the frame, which catch neither, up to where
// the machine was started: InputEnded (an input that ended with nobody watching the break key)
// and OutputLost (stdout can no longer be written), platform/session_end.hpp, on every machine;
// on POSIX also EndedBySignal (SIGTERM or SIGHUP). Every destructor on the way runs, so the
// terminal is handed back.

#include <array>
#include <cstdint>
#include <string_view>

namespace gainwise {

// A fault number with a fixed message.
struct RuntimeError {
  int number = 0;
  friend bool operator==(const RuntimeError&, const RuntimeError&) = default;
};

// One row of the table of run-time errors: a fault that the program raises, and its message
// as the report prints it. A row is raised as the RuntimeError it holds.
struct RuntimeErrorRow {
  RuntimeError error;
  std::string_view message;
  constexpr operator RuntimeError() const { return error; }
};

// The run-time errors of the program: its table, a row each.
inline constexpr RuntimeErrorRow illegalFunctionCall{{5}, "Illegal function call"};
inline constexpr RuntimeErrorRow overflowError{{6}, "Overflow"};
inline constexpr RuntimeErrorRow divisionByZero{{11}, "Division by zero"};
inline constexpr std::array runtimeErrors{illegalFunctionCall, overflowError, divisionByZero};

// The message of every other fault number.
inline constexpr std::string_view unprintableError = "Unprintable error";

// The message of the error's row, or unprintableError.
std::string_view runtimeErrorMessage(RuntimeError error);

// The code base, printed as the first group of " at address ".
inline constexpr std::uint16_t codeBase = 0x1F4A;

// Where a fault happened, printed as the second group of " at address ". Each operation of the
// program that can fault is handed its own constant, written where the operation is called, so
// that no edit elsewhere in the source can change the address a report prints.
struct FaultPlace {
  std::uint16_t code = 0;
  friend bool operator==(const FaultPlace&, const FaultPlace&) = default;
};

// For a call whose operands cannot make it fault (the logarithm of 10, a step of the bar
// counter ...): it marks no place of its own.
inline constexpr FaultPlace unmarkedPlace{};

// The exception that carries a fault to its handler.
struct RuntimeFault {
  RuntimeError error;
  FaultPlace place;
};

// Never returns: unwinds to the handler at the top of the run.
[[noreturn]] void raiseError(RuntimeError error, FaultPlace where);

// The exception that carries the end of the program to the top.
struct ProgramEnd {
  bool failed = false;
};

// Never returns: ends the program (failed: after a run-time error or the break key).
[[noreturn]] void endProgram(bool failed);

}  // namespace gainwise
