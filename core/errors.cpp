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

std::uint16_t placeCode(const Place& where) {
  // FNV-1a over the file's own name (not the build's path to it), the line and the column:
  // stable from build to build, and different for the few places that can fault.
  std::string_view file = where.file_name();
  if (const auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  std::uint32_t hash = 2166136261u;
  const auto mix = [&hash](std::uint32_t byte) {
    hash ^= byte & 0xFFu;
    hash *= 16777619u;
  };
  for (const char c : file) mix(static_cast<unsigned char>(c));
  for (const std::uint32_t part : {where.line(), where.column()}) {
    for (int shift = 0; shift < 32; shift += 8) mix(part >> shift);
  }
  return static_cast<std::uint16_t>(hash ^ (hash >> 16));
}

void raiseError(RuntimeError error, const Place& where) {
  throw RuntimeFault{error, placeCode(where)};
}

void endProgram(bool failed) {
  throw ProgramEnd{failed};
}

}  // namespace gainwise
