// The machine's words and vectors, for the journal reader's byte tricks
// (season/byte_tricks.h): its byte order, whether it has sixteen-byte
// vectors, and the few steps on them that differ from one machine to the
// next. Decided here alone; a machine without vectors (the browser's
// build) is told so, and the tricks run their plain twins there.
#ifndef ZR_PLATFORM_MACHINE_WORDS_H_
#define ZR_PLATFORM_MACHINE_WORDS_H_

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zr::platform::machine_words {

inline constexpr bool kLittleEndian = std::endian::native == std::endian::little;
static_assert(kLittleEndian || std::endian::native == std::endian::big,
              "bytes are kept lowest first or highest first");

// x86-64 has SSE2 (so has the Windows build); the browser's build has no
// vectors.
#if defined(__SSE2__)
inline constexpr bool kVectors = true;
#else
inline constexpr bool kVectors = false;
#endif

// Sixteen bytes as the compiler's vector (one SSE2 register), compared byte
// by byte: each byte of a comparison is 0 or -1.
using Chunk = signed char __attribute__((vector_size(16)));

// The sixteen bytes from `at`, however `at` is aligned.
inline Chunk ChunkAt(const char* at) {
  Chunk chunk;
  std::memcpy(&chunk, at, 16);
  return chunk;
}

// The bytes of a comparison that are -1 as bits, the first in memory
// lowest.
//   ChunkAt("a:b:............") == ':' -> 0b1010
inline unsigned MarkBits(Chunk marks) {
#if defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_epi8(std::bit_cast<__m128i>(marks)));
#else
  unsigned bits = 0;
  for (unsigned i = 0; i < 16; ++i) bits |= marks[i] != 0 ? 1u << i : 0u;
  return bits;
#endif
}

// Eight bytes read from memory as a word, the first lowest (the lowest bit
// set after a test tells the first byte that passed it).
//   "abcdefgh" -> 0x6867666564636261
inline std::uint64_t WordAt(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, 8);
  return kLittleEndian ? word : __builtin_bswap64(word);
}

}  // namespace zr::platform::machine_words

#endif  // ZR_PLATFORM_MACHINE_WORDS_H_
