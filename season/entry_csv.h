// The season's entries as CSV for a spreadsheet (RFC 4180): a header row,
// then one row per entry, each ended by CR LF; fields with a comma, a quote
// or a line end are quoted, a quote inside doubled. UTF-8 text, ISO dates,
// amounts as plain numbers with two decimals.
#ifndef ZR_SEASON_ENTRY_CSV_H_
#define ZR_SEASON_ENTRY_CSV_H_

#include <string>
#include <string_view>

#include "season/entry.h"

namespace zr::season {

// The header row.
//   -> "date,name,kind,attendance,house_gate,broadcast,change,total,reversed,late,entered,card,"
//      "amended\r\n"
std::string CsvHeader();

// The row of one entry: its date (the show's, for a late one), name, kind
// (a card's type tag, or reversal, opening, amendment or entry), attendance,
// house gate and broadcast revenue (a card's; an amendment's standing, the
// figures it replaced; empty otherwise), change and total, whether it is a
// card (or amendment) taken back (reversed) and whether it was entered late
// (yes or no), the date it was entered in the journal, a card's number (an
// amendment's, its card's), and whether the card is amended (yes or no).
//   (the house show of 2026-12-22, card 1, to $3,567.30) ->
//     "2026-12-22,house show,house,1183,-1432.70,0.00,-1432.70,3567.30,no,no,2026-12-22,1,no\r\n"
std::string CsvRow(const Entry& entry);
// The same row appended to `row`.
void AppendCsvRow(const Entry& entry, std::string& row);

// A field as CSV writes it: as it is, or quoted when it holds a comma, a
// quote, a carriage return or a line feed (a quote inside doubled).
//   "Brawl, \"live\"" -> "\"Brawl, \"\"live\"\"\""
std::string CsvField(std::string_view text);

}  // namespace zr::season

#endif  // ZR_SEASON_ENTRY_CSV_H_
