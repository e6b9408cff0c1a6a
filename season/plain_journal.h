// The season journal read plainly: the same reading as ReadJournal
// (journal.h), written as the grammar reads, one section for each of its
// parts (the journal's lines, the directives, the transactions, the
// postings, the amounts), a character at a time, with nothing of the
// reader's fast paths. It is the reference the fast reader is held against:
// on every text both give the same entries, balance and refusal. The
// balances are kept by a plain book of their own (plain_book.h).
#ifndef ZR_SEASON_PLAIN_JOURNAL_H_
#define ZR_SEASON_PLAIN_JOURNAL_H_

#include <string_view>
#include <vector>

#include "season/journal.h"
#include "season/syntax.h"

namespace zr::season {

// Reads a whole journal text as ReadJournal does; when `entries` is given,
// each transaction posted is added to it, its amounts filled in, in the
// journal's order (up to the one at fault, when one is).
//   "2026-12-01 x\n    assets:cash  $5\n    income:y\n" -> good, cash 5
JournalReading ReadPlainJournal(std::string_view text, std::vector<Transaction>* entries = nullptr);

}  // namespace zr::season

#endif  // ZR_SEASON_PLAIN_JOURNAL_H_
