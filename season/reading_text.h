// A journal's reading written out in full, so that two readers' readings of
// one text can be held against each other: good or refused (the line and the
// message), the balance of assets:cash, whether it was seen, the last date,
// and every entry posted with its texts and postings, amounts filled in.
#ifndef ZR_SEASON_READING_TEXT_H_
#define ZR_SEASON_READING_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

#include "season/journal.h"
#include "season/syntax.h"

namespace zr::season {

// A reading and the entries posted in it, in the journal's order.
struct EntriesRead {
  JournalReading reading;
  std::vector<Transaction> entries;
};

// The text read by JournalReader (journal.h), the entries kept as each is
// posted.
//   "2026-12-01 x\n    assets:cash  $5\n    e\n" -> good, cash 5, one entry
EntriesRead ReadWithEntries(std::string_view text);

// The reading's first line: "good cash 5 seen last 2026-12-01", or
// "refused line 3: the message".
//   {good, cash 5, seen, "2026-12-01"} -> "good cash 5 seen last 2026-12-01"
std::string ReadingLine(const JournalReading& reading);

// The reading's line, then a line for each entry and for each of its
// postings (its line, kind, account, amount, commodity, assertion).
//   -> "good cash 5 seen last 2026-12-01\nentry 1 2026-12-01 ...\n  posting 2 ...\n"
std::string ReadingText(const EntriesRead& read);

}  // namespace zr::season

#endif  // ZR_SEASON_READING_TEXT_H_
