#pragma once
// Run-time errors and the end of the program, as exceptions that unwind to where they are
// handled: a RuntimeFault to the input operation (which asks again) or to the top of the
// program (which reports it and ends); a ProgramEnd always to the top.

#include <cstdint>
#include <string_view>
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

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

// Where a fault happened: the operation's call site in the program. Place::current() as a
// default argument names the caller's file, line and column, as a return address would.
#if defined(__cpp_lib_source_location)
using Place = std::source_location;
#else
// The same, for a compiler whose library lacks std::source_location (the fuzzing build's).
struct Place {
  const char* fileName = "";
  std::uint_least32_t lineNumber = 0;
  std::uint_least32_t columnNumber = 0;

  static constexpr Place current(const char* file = __builtin_FILE(),
                                 std::uint_least32_t line = __builtin_LINE(),
                                 std::uint_least32_t column = __builtin_COLUMN()) noexcept {
    return {file, line, column};
  }
  constexpr const char* file_name() const noexcept { return fileName; }
  constexpr std::uint_least32_t line() const noexcept { return lineNumber; }
  constexpr std::uint_least32_t column() const noexcept { return columnNumber; }
};
#endif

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
