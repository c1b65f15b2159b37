#pragma once
// Run-time errors and the end of the program, as exceptions that unwind to where they are
// handled: a RuntimeFault to the input operation (which asks again) or to the top of the
// program (which reports it and ends); a ProgramEnd always to the top.

#include <cstdint>
#include <source_location>
#include <string_view>

namespace gainwise {

// A fault number with a fixed message.
struct RuntimeError {
  int number = 0;
  friend bool operator==(const RuntimeError&, const RuntimeError&) = default;
};

inline constexpr RuntimeError illegalFunctionCall{5};
inline constexpr RuntimeError overflowError{6};
inline constexpr RuntimeError divisionByZero{11};

// "Illegal function call", "Overflow", "Division by zero"; "Unprintable error" otherwise.
std::string_view runtimeErrorMessage(RuntimeError error);

// Where a fault happened: the operation's call site in the program.
using Place = std::source_location;

// The 16-bit code of a place, printed as the second group of " at address ": the same for
// every fault at one place, different between the places of the program.
std::uint16_t placeCode(const Place& where);

// The code base, printed as the first group of " at address ".
inline constexpr std::uint16_t codeBase = 0x1F4A;

// The exception that carries a fault to its handler.
struct RuntimeFault {
  RuntimeError error;
  std::uint16_t place = 0;
};

// Never returns: hands the fault to the current error handler.
[[noreturn]] void raiseError(RuntimeError error, const Place& where = Place::current());

// The exception that carries the end of the program to the top.
struct ProgramEnd {
  bool failed = false;
};

// Never returns: ends the program (failed: after a run-time error or the break key).
[[noreturn]] void endProgram(bool failed);

}  // namespace gainwise
