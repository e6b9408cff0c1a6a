// The reader's byte tricks: each scan the journal reader runs on nearly
// every byte of a season, done eight bytes to a word or sixteen to a
// vector, beside its plain twin, the obvious loop that says what it must
// give. Each trick gives what its twin gives for every input
// (byte_tricks_test.cc) and stays only for the gain its comment gives, as
// measured by bench/byte_tricks_benchmark.cc and bench/season_speed.sh.
//
// The byte order and the vectors are the machine's, decided in
// platform/machine_words.h: a word is read with its first byte lowest on
// either byte order (WordAt), and where the machine has no vectors (the
// browser's build) the vector tricks run their twins.
#ifndef ZR_SEASON_BYTE_TRICKS_H_
#define ZR_SEASON_BYTE_TRICKS_H_

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/machine_words.h"

namespace zr::season {

// How many bytes at the start of `bytes` are printable ASCII (a space to a
// tilde): the run a journal line's check and its end are found by at once.
//   "house show\n..." -> 10
inline std::size_t PlainPrintableRun(std::string_view bytes) {
  std::size_t run = 0;
  while (run < bytes.size() && bytes[run] >= 0x20 && bytes[run] < 0x7f) ++run;
  return run;
}

// PrintableRun sixteen bytes at a time: a byte is marked when, read as a
// signed byte, it is below a space (a control character, or any byte from
// 0x80 up) or a DEL. It runs over every byte of the journal.
// Measured (a 100,000-card season, the median of 21 runs in turns on a
// shared machine): --check 33.4 ms with it, 44.1 ms with the twin; --history
// 79.5 ms, 103.1 ms; the lines of 100 entries 4.5 us, 10.5 us
// (bench/byte_tricks_benchmark).
inline std::size_t PrintableRun(std::string_view bytes) {
  using namespace platform::machine_words;
  if constexpr (!kVectors) return PlainPrintableRun(bytes);
  std::size_t at = 0;
  for (; at + 16 <= bytes.size(); at += 16) {
    const Chunk chunk = ChunkAt(bytes.data() + at);
    if (const unsigned marks = MarkBits((chunk < 0x20) | (chunk == 0x7f)); marks != 0) {
      return at + static_cast<std::size_t>(std::countr_zero(marks));
    }
  }
  return at + PlainPrintableRun(bytes.substr(at));
}

// How many spaces `text` starts with: the indent of a posting, the column
// before an amount.
//   "    income:gate" -> 4
inline std::size_t PlainSpaceRun(std::string_view text) {
  std::size_t run = 0;
  while (run < text.size() && text[run] == ' ') ++run;
  return run;
}

// SpaceRun eight bytes at a time: in the word that holds the first other
// byte, the spaces before it are counted from the word itself.
// Measured (as PrintableRun): --history 79.3 ms with it, 80.7 ms with the
// twin (41 runs; 78.9 ms again for an unchanged program, rebuilt), and
// --check within the noise (32.6 ms, 32.8 ms), where the twin runs 30
// million instructions more than the 715 million; the postings' indents and
// columns of 100 entries 1.2 us, 2.7 us.
inline std::size_t SpaceRun(std::string_view text) {
  using namespace platform::machine_words;
  constexpr std::uint64_t kSpaces = 0x2020202020202020u;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    if (const std::uint64_t other = WordAt(text.data() + at) ^ kSpaces; other != 0) {
      return at + static_cast<std::size_t>(std::countr_zero(other)) / 8;
    }
  }
  return at + PlainSpaceRun(text.substr(at));
}

// Whether two texts are the same bytes: a balance's account against the
// name of one held.
//   ("income:gate", "income:gate") -> true
inline bool PlainSameBytes(std::string_view a, std::string_view b) { return a == b; }

// SameBytes eight bytes at a time and without a call, the last eight
// overlapping those before: a season's names are a word or two.
// Measured (as PrintableRun): --check 32.6 ms with it, 33.7 ms with the
// twin, --history 79.1 ms, 80.8 ms, though the twin runs 3 million fewer
// instructions (its memcmp is a call); 1,000 names against the held ones
// 0.69 to 0.72 us, 0.89 to 1.02 us (in four builds).
inline bool SameBytes(std::string_view a, std::string_view b) {
  using namespace platform::machine_words;
  const std::size_t size = a.size();
  if (size != b.size()) return false;
  if (size < 8) return a == b;
  for (std::size_t at = 0; at + 8 < size; at += 8) {
    if (WordAt(a.data() + at) != WordAt(b.data() + at)) return false;
  }
  return WordAt(a.data() + size - 8) == WordAt(b.data() + size - 8);
}

// The colons of `text` that may end one of `names` (each of two letters or
// more): those after a name's last two letters, from `from` on; `found` is
// given the place of each, in order. The caller compares the whole name.
//   ("type:tv, matches:5", 2, {"type"}) -> found(4)
template <std::size_t kNames, typename Found>
void PlainColonsAfterNames(std::string_view text, std::size_t from,
                           const std::array<std::string_view, kNames>& names, Found&& found) {
  for (std::size_t at = from < 2 ? 2 : from; at < text.size(); ++at) {
    if (text[at] != ':') continue;
    for (const std::string_view name : names) {
      if (text[at - 2] == name[name.size() - 2] && text[at - 1] == name.back()) {
        found(at);
        break;
      }
    }
  }
}

// ColonsAfterNames sixteen bytes at a time: a chunk's colons are marked by
// one mask of its bytes and of the sixteen that start one and two bytes
// earlier, without a stop at each of the colons of a card's seventeen tags.
// Measured (as PrintableRun, on the card tags' names): --check 34.3 ms
// with it, 41.9 ms with the twin (42.6 ms with a stop at every colon);
// --history 81.8 ms, 97.3 ms; the tag lines of 100 entries 1.45 us, 4.30 us.
template <std::size_t kNames, typename Found>
void ColonsAfterNames(std::string_view text, std::size_t from,
                      const std::array<std::string_view, kNames>& names, Found&& found) {
  using namespace platform::machine_words;
  if constexpr (!kVectors) return PlainColonsAfterNames(text, from, names, found);
  std::size_t at = from < 2 ? 2 : from;
  for (; at + 16 <= text.size(); at += 16) {
    const char* const chunk = text.data() + at;
    const Chunk before = ChunkAt(chunk - 2), last = ChunkAt(chunk - 1);
    Chunk ends = {};
    for (const std::string_view name : names) {
      ends |= (before == static_cast<signed char>(name[name.size() - 2])) &
              (last == static_cast<signed char>(name.back()));
    }
    for (unsigned marks = MarkBits((ChunkAt(chunk) == ':') & ends); marks != 0;
         marks &= marks - 1) {
      found(at + static_cast<std::size_t>(std::countr_zero(marks)));
    }
  }
  PlainColonsAfterNames(text, at, names, found);
}

// `to` made `from`: a season's dates, descriptions and accounts, written
// again and again into the strings of the entries before.
//   ("house", "tv") -> "tv"
inline void PlainAssign(std::string& to, std::string_view from) { to.assign(from); }

// Assign in the string's own room when it holds as many characters already,
// as it mostly does: without the general replace, which weighs the two for
// overlap.
// Measured (as PrintableRun): --check 32.6 ms with it, 33.8 ms with the
// twin, --history 79.1 ms, 82.1 ms; the dates, descriptions and accounts of
// 100 entries 1.26 to 1.29 us, 1.44 to 1.69 us (in four builds).
inline void Assign(std::string& to, std::string_view from) {
  if (to.size() == from.size()) {
    if (!from.empty()) std::memmove(to.data(), from.data(), from.size());
  } else {
    to.assign(from);
  }
}

}  // namespace zr::season

#endif  // ZR_SEASON_BYTE_TRICKS_H_
