#include "season/byte_tricks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zr::season {
namespace {

// Each scan against its twin: every length from 0 to 40 (none, part of a
// word, words and chunks whole and cut), the one byte that stops the scan
// at every place in it or nowhere, and the text starting at each of the
// sixteen places of a chunk in memory.
using Scan = std::size_t (*)(std::string_view);
struct ScanCase {
  const char* name;
  Scan trick;
  Scan twin;
  char filler;  // the bytes the scan runs over
  char probe;   // a byte put in it
  bool stops;   // whether the probe ends the scan (or only comes near a byte that would)
};
// clang-format off
const ScanCase kScans[] = {
    // name                 trick             twin                    filler  probe   stops
    {"printable, NUL",      PrintableRun,     PlainPrintableRun,      'a',    '\0',   true},
    {"printable, tab",      PrintableRun,     PlainPrintableRun,      'a',    '\t',   true},
    {"printable, LF",       PrintableRun,     PlainPrintableRun,      ' ',    '\n',   true},
    {"printable, 0x1f",     PrintableRun,     PlainPrintableRun,      '~',    '\x1f', true},      // the last control byte
    {"printable, DEL",      PrintableRun,     PlainPrintableRun,      '~',    '\x7f', true},
    {"printable, 0x80",     PrintableRun,     PlainPrintableRun,      'z',    '\x80', true},      // the first top bit
    {"printable, 0xff",     PrintableRun,     PlainPrintableRun,      '0',    '\xff', true},
    {"space, letter",       SpaceRun,         PlainSpaceRun,          ' ',    'i',    true},
    {"space, tab",          SpaceRun,         PlainSpaceRun,          ' ',    '\t',   true},
    {"space, 0xa0",         SpaceRun,         PlainSpaceRun,          ' ',    '\xa0', true},      // ' ' with its top bit
    {"space, 0x21",         SpaceRun,         PlainSpaceRun,          ' ',    '!',    true},      // ' ' + 1
};
// clang-format on

TEST(ByteTricks, EachScanGivesWhatItsTwinGives) {
  for (const ScanCase& c : kScans) {
    for (std::size_t length = 0; length <= 40; ++length) {
      for (std::size_t stop = 0; stop <= length; ++stop) {  // `length`: none stops it
        for (std::size_t shift = 0; shift < 16; ++shift) {
          std::string memory(shift + length + 16, c.probe);  // stops after the text too
          std::string_view text = std::string_view(memory).substr(shift, length);
          for (std::size_t i = 0; i < length; ++i)
            memory[shift + i] = i == stop ? c.probe : c.filler;
          // (The stop bytes after the text in memory must not be read.)
          ASSERT_EQ(c.trick(text), c.twin(text))
              << c.name << ", length " << length << ", stop at " << stop << ", shift " << shift;
        }
      }
    }
  }
}

// Every scan stops at its first stop when two or more are in one word or
// chunk (a borrow in the word tricks runs towards the later bytes).
TEST(ByteTricks, EachScanStopsAtTheFirstOfSeveral) {
  for (const ScanCase& c : kScans) {
    if (!c.stops) continue;
    for (std::size_t first = 0; first < 24; ++first) {
      for (std::size_t second = first + 1; second < 24; ++second) {
        std::string text(24, c.filler);
        text[first] = c.probe;
        text[second] = c.probe;
        ASSERT_EQ(c.trick(text), first) << c.name << ", stops at " << first << " and " << second;
        ASSERT_EQ(c.twin(text), first) << c.name;
      }
    }
  }
}

// The printable run a line's end and its check are found by: each byte from
// a space to a tilde, across the chunks and in the bytes after the last
// whole chunk.
TEST(ByteTricks, PrintableRun) {
  struct Case {
    std::string bytes;
    std::size_t run;
  };
  const Case kCases[] = {
      {"", 0},
      {"house show\n    ; type:house", 10},                // to the line feed
      {" ~", 2},                                           // a space and a tilde are printable
      {"abcdefg\x7f", 7},                                  // a DEL, in the bytes after the chunks
      {"abcdefghijklmnop", 16},                            // one whole chunk of sixteen
      {"abcdefghijklmno\x7f", 15},                         // a DEL last in a chunk
      {"abcdefghijklmnop\x1f", 16},                        // a control byte after it
      {"abcdefghijklmnopqrstuvwxyz0123456789ABCDEF", 42},  // chunks and the bytes after
      {"abcdefghijklmnopqrstuvwxyz01234\n", 31},           // the second chunk's last byte
      {"abcdefghijk\tlmnopqrst", 11},                      // a tab in a chunk's upper half
      {"abc\xc3\xa9", 3},                                  // UTF-8
      {"abcdefghijklmnopq\x80rstuvwxyz0123", 17},          // a top bit in the second chunk
      {"abcdefghij\rk", 10},                               // a carriage return
      {std::string("abcdefgh\0ijklmnop", 17), 8},          // a NUL in a chunk's upper half
      {"\xff\x7e\x7e\x7e\x7e\x7e\x7e\x7e\x7e\x7e\x7e\x7e\x7e\x7e\x7e\x7e", 0},  // a top bit first
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(PrintableRun(c.bytes), c.run) << c.bytes;
    EXPECT_EQ(PlainPrintableRun(c.bytes), c.run) << c.bytes;
  }
}

// The other scans on the lines of a season, worked out by counting.
TEST(ByteTricks, ScansOfASeasonsLines) {
  struct Case {
    Scan scan;
    std::string_view text;
    std::size_t answer;
  };
  const Case kCases[] = {
      {SpaceRun, "    income:gate                   $-2957.50", 4},
      {SpaceRun, "                   $-2957.50", 19},
      {SpaceRun, "        ", 8},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.scan(c.text), c.answer) << c.text;
  }
}

// Two texts against each other, the trick against its twin: of every length
// to 40, the same or differing in one byte at every place, by a bit low or
// high, and of lengths one apart.
TEST(ByteTricks, SameBytesGivesWhatItsTwinGives) {
  for (std::size_t length = 0; length <= 40; ++length) {
    std::string a(length, 'e'), b(length, 'e');
    for (std::size_t i = 0; i < length; ++i) a[i] = b[i] = static_cast<char>('a' + i % 26);
    ASSERT_TRUE(SameBytes(a, b)) << length;
    ASSERT_FALSE(SameBytes(a, b + "x")) << length;
    ASSERT_FALSE(SameBytes(a + "x", b)) << length;
    for (std::size_t at = 0; at < length; ++at) {
      for (const char other : {'\x01', '\x80', '\xff'}) {  // the lowest bit, the top bit, all
        std::string changed = b;
        changed[at] = static_cast<char>(changed[at] ^ other);
        ASSERT_EQ(SameBytes(a, changed), PlainSameBytes(a, changed)) << length << " at " << at;
        ASSERT_FALSE(SameBytes(a, changed)) << length << " at " << at;
      }
    }
  }
}

// The colons after names' last two letters, the trick against its twin: a
// name's ending and its colon at every place of texts of every length to 40,
// starting at each place of a chunk in memory, among colons after other
// letters, after one of the two letters alone, and after the letters the
// other way round; and from every place on.
TEST(ByteTricks, ColonsAfterNamesGivesWhatItsTwinGives) {
  constexpr std::array<std::string_view, 3> kNames = {"type", "card", "attendance"};
  const auto colons = [&](auto scan, std::string_view text, std::size_t from) {
    std::vector<std::size_t> found;
    scan(text, from, kNames, [&](std::size_t at) { found.push_back(at); });
    return found;
  };
  const auto trick = [](std::string_view text, std::size_t from, const auto& names, auto found) {
    ColonsAfterNames(text, from, names, found);
  };
  const auto twin = [](std::string_view text, std::size_t from, const auto& names, auto found) {
    PlainColonsAfterNames(text, from, names, found);
  };
  const std::string_view kEndings[] = {"pe:", "rd:", "ce:", "ep:", "xe:", "px:", "pe;", "e:"};
  for (const std::string_view ending : kEndings) {
    for (std::size_t length = 0; length <= 40; ++length) {
      for (std::size_t place = 0; place + ending.size() <= length; ++place) {
        for (std::size_t shift = 0; shift < 16; shift += 5) {
          std::string memory(shift + length + 16, ':');  // colons after the text too
          for (std::size_t i = 0; i < length; ++i) memory[shift + i] = i % 7 == 6 ? ':' : 'e';
          memory.replace(shift + place, ending.size(), ending);
          const std::string_view text = std::string_view(memory).substr(shift, length);
          for (std::size_t from = 0; from <= length; from += from < 4 ? 1 : 9) {
            ASSERT_EQ(colons(trick, text, from), colons(twin, text, from))
                << ending << " at " << place << " of " << length << ", from " << from;
          }
        }
      }
    }
  }
}

// The colons a card's tag line holds after its tag names, counted by hand:
// type: at 4, attendance: at 19 and card: at 28, not matches: at 39.
TEST(ByteTricks, ColonsAfterNamesOfATagLine) {
  constexpr std::array<std::string_view, 3> kNames = {"type", "card", "attendance"};
  const std::string_view line = "type:tv, attendance:77, card:3, matches:5";
  for (const bool use_trick : {true, false}) {
    std::vector<std::size_t> found;
    const auto note = [&](std::size_t at) { found.push_back(at); };
    if (use_trick) {
      ColonsAfterNames(line, 0, kNames, note);
    } else {
      PlainColonsAfterNames(line, 0, kNames, note);
    }
    EXPECT_EQ(found, (std::vector<std::size_t>{4, 19, 28})) << use_trick;
  }
}

// A string made another of every length to 40 from every length to 40 (the
// same length takes the trick's own path), and made a piece of itself.
TEST(ByteTricks, AssignGivesWhatItsTwinGives) {
  const std::string source = "abcdefghijklmnopqrstuvwxyz0123456789ABCDE";
  for (std::size_t had = 0; had <= 40; ++had) {
    for (std::size_t length = 0; length <= 40; ++length) {
      const std::string_view from = std::string_view(source).substr(0, length);
      std::string trick(had, 'x'), twin(had, 'x');
      Assign(trick, from);
      PlainAssign(twin, from);
      ASSERT_EQ(trick, from) << had << " <- " << length;
      ASSERT_EQ(twin, from) << had << " <- " << length;
    }
    for (std::size_t from = 0; from <= had; ++from) {
      std::string trick = source.substr(0, had), twin = trick;
      Assign(trick, std::string_view(trick).substr(from));
      PlainAssign(twin, std::string_view(twin).substr(from));
      ASSERT_EQ(trick, source.substr(from, had - from)) << had << " from " << from;
      ASSERT_EQ(twin, trick);
    }
  }
}

}  // namespace
}  // namespace zr::season
