// The two pieces of the C++20 library that the browser build's library
// (libc++ 13) lacks, given in its namespace only where it lacks them; every
// other library has its own and this header adds nothing. The web build
// includes it before every source, so the sources name the standard ones.
#ifndef ZR_PLATFORM_LIBRARY_GAPS_H_
#define ZR_PLATFORM_LIBRARY_GAPS_H_

#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <cstring>
#include <type_traits>

namespace std {

// The bits of `from` read as a `To` of the same size.
//   bit_cast<std::uint32_t>(1.0f) -> 0x3f800000
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) To bit_cast(const From& from)
noexcept {
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace std
#endif

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
#include <cstddef>
#include <memory>

namespace std {

// An array of `size` elements left uninitialised (no zeroing of a buffer
// that is written before it is read).
//   make_unique_for_overwrite<char[]>(65536) -> 64 KiB, not cleared
template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t size) {
  return unique_ptr<T>(new remove_extent_t<T>[size]);
}

}  // namespace std
#endif

#endif  // ZR_PLATFORM_LIBRARY_GAPS_H_
