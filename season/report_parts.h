// The pieces the season report's page (report.cc) shares with its tables
// (report_tables.cc): the report's own words for money, counts, card types
// and the journal's names, and the section of the table of entries.
#ifndef ZR_SEASON_REPORT_PARTS_H_
#define ZR_SEASON_REPORT_PARTS_H_

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "season/decimal.h"
#include "season/entry.h"
#include "season/report.h"

namespace zr::season::report_parts {

// Money with its sign always shown.
//   1234.56 -> "+$1,234.56", -1234.56 -> "-$1,234.56", 0 -> "$0.00"
std::string Signed(const Decimal& amount);

// A card's type as every output names it, escaped for the page: its kind's
// name, else the tag itself.
//   "ppv" -> "PPV", "house" -> "house", "cage<" -> "cage&lt;"
std::string TypeLabel(std::string_view type);

// `count`, its thousands grouped, and the word for one or for many.
//   (1, "card", "cards") -> "1 card", (1200, "card", "cards") -> "1,200 cards"
std::string Plural(std::size_t count, std::string_view one, std::string_view many);

// A name, a note or the title from the journal, escaped and isolated from
// the text around it, so that a right-to-left text, or a bidirectional
// control written by hand, cannot turn the figures after it round.
//   "A&B" -> "<bdi>A&amp;B</bdi>"
std::string Isolated(const std::string& name);

// A name cut to at most 60 characters (at a character boundary) with "…",
// so that the headline keeps to its lines; the table shows it whole.
//   "Brawl" -> "Brawl", 70 "a"s -> 59 "a"s and "…"
std::string Shortened(const std::string& name);

// The charts of the cards not reversed, `opening` the money before the
// first, to the end of the page's first section; a long season's list of
// each mark's change, to stand after the charts, in `after_charts`.
//   (a house show to $3,567.30 from $5,000.00) -> the money chart, the change chart, each
//   wide and narrow, then the totals by card type and by month
std::string Charts(const std::vector<const Entry*>& live, const Decimal& opening,
                   const ReportLimits& limits, std::string& after_charts);

// The section of the entries, open at its end for the page to close: the
// table of every entry, or of those from the most recent `limits.table_cards`
// cards on when `recorded_cards` are more, its key, and the totals by month
// of the whole season.
//   (opening $5,000.00, a house show to $3,567.30) -> "<section class=\"entries\">\n
//   <h2>Entries</h2>\n<table ..." with both rows, then the months' table
std::string EntriesTable(const std::deque<Entry>& entries, std::size_t recorded_cards,
                         const ReportLimits& limits);

}  // namespace zr::season::report_parts

#endif  // ZR_SEASON_REPORT_PARTS_H_
