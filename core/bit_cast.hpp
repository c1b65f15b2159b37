#pragma once
// The bits of a value as another type of the same size. (The standard library of the browser
// build has no std::bit_cast; both of its compilers have the builtin.)

namespace gainwise {

template <class To, class From>
constexpr To bitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}

}  // namespace gainwise
