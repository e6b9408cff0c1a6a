// A journal's entries handed out in the journal's order, each with the marks
// later entries put on it (a card a reversal takes back, a card an
// amendment corrects) and numbered: the one reading behind every view of
// the season that is written as it is read (the history, its CSV).
#ifndef ZR_SEASON_MARKED_ENTRIES_H_
#define ZR_SEASON_MARKED_ENTRIES_H_

#include <functional>
#include <string>

#include "season/entry.h"

namespace zr::season {

// What StreamMarkedEntries hands a journal's entries to.
struct EntryReading {
  // When set, every entry first, in a pass of its own before `begin`, for
  // what must be known of the whole season before the first entry is
  // handed to `each` (none of them marked reversed or numbered); when an
  // amendment corrects a card, every entry once more, as corrected.
  std::function<void(const Entry&)> survey;
  // Once, before the first entry: whether any entry carries a mark (a
  // reversed card, a reversal, an amended card or an amendment, an entry
  // made late).
  std::function<void(bool marks)> begin;
  // Each entry in turn; false stops the reading.
  std::function<bool(const Entry&)> each;
};

// Reads the journal at `path` and hands its entries to `reading` in the
// journal's order, marked and numbered, all of it by the journal's one
// reader, in passes over the file: the first reads the whole journal (a
// refused one hands out nothing), gives every entry to the survey and
// finds the cards a reversal takes back and those an amendment corrects
// (CardMarks) and whether any entry was made late; then, when an amendment
// corrects a card, the survey's pass of the corrected entries; last, the
// pass that hands the entries out. Memory stays bounded by the cards (a
// few bytes each) and the amendments, whatever the season's length.
//   a card, then "reverses:1 (...)" -> begin(true); card 1 reversed, then the reversal
// False, with the reason, when the journal is missing, empty, refused or
// cannot be read, or when `each` returns false (`error` then says nothing).
bool StreamMarkedEntries(const std::string& path, const EntryReading& reading, std::string& error);

}  // namespace zr::season

#endif  // ZR_SEASON_MARKED_ENTRIES_H_
