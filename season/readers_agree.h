// For the tests: the plain reader (plain_journal.h) and the fast one
// (journal.h) read a text alike, entries, amounts, balance and refusal.
#ifndef ZR_SEASON_READERS_AGREE_H_
#define ZR_SEASON_READERS_AGREE_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "season/plain_journal.h"
#include "season/reading_text.h"

namespace zr::season {

// Fails the test where the two readers differ on `text`, showing both
// readings' first lines, the first line where they part, and the text when
// it is short.
inline void ExpectReadersAgree(std::string_view text) {
  EntriesRead plain;
  plain.reading = ReadPlainJournal(text, &plain.entries);
  const EntriesRead fast = ReadWithEntries(text);
  const std::string plain_text = ReadingText(plain), fast_text = ReadingText(fast);
  if (plain_text == fast_text) return;
  std::size_t start = 0;
  while (plain_text.find('\n', start) == fast_text.find('\n', start) &&
         plain_text.compare(start, plain_text.find('\n', start) - start, fast_text, start,
                            fast_text.find('\n', start) - start) == 0) {
    start = plain_text.find('\n', start) + 1;
  }
  const auto line_at = [start](const std::string& reading) {
    return reading.substr(start, reading.find('\n', start) - start);
  };
  ADD_FAILURE() << "the plain and fast readers differ\n  plain: " << ReadingLine(plain.reading)
                << "\n  fast:  " << ReadingLine(fast.reading)
                << "\n  first difference, plain: " << line_at(plain_text)
                << "\n                    fast:  " << line_at(fast_text) << "\n"
                << (text.size() <= 2000 ? std::string(text)
                                        : "(a text of " + std::to_string(text.size()) + " bytes)");
}

}  // namespace zr::season

#endif  // ZR_SEASON_READERS_AGREE_H_
