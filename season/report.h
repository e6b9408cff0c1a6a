// The season report: the journal's entries as one self-contained HTML page
// for the promoter's partners, with a headline of the season's figures,
// charts drawn as inline SVG, and the table of entries, laid out for the
// screen and for print. Pure: the entries in, the page's bytes out, the same
// bytes for the same entries (no time of the run in them).
#ifndef ZR_SEASON_REPORT_H_
#define ZR_SEASON_REPORT_H_

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "season/decimal.h"
#include "season/entry.h"
#include "season/syntax.h"

namespace zr::season {

// The entries of a journal (entry.h) gathered as it is read, oldest first,
// in one pass: a reversal marks the last card before it not yet reversed as
// reversed, as the history and the undo take it.
//   (the house show "Brawl" of 2026-12-02, 3567.30), (its reversal, 5000) ->
//     {kCard "Brawl", reversed}, {kReversal}
class ReportEntries {
 public:
  // One transaction (posted), after which the promotion's money is `total`.
  void Add(const Transaction& transaction, const Decimal& total);

  const std::deque<Entry>& entries() const { return entries_; }

 private:
  std::deque<Entry> entries_;
  std::vector<std::size_t> unreversed_;  // the cards not reversed, by their place in entries_
};

// What the report may draw and list before it groups or leaves out.
struct ReportLimits {
  std::size_t chart_marks = 366;  // marks per chart: beyond, weeks, then months, then years
  std::size_t table_cards = 500;  // the most recent cards listed, with the entries among them
  std::size_t month_bars = 48;    // months in the monthly chart: beyond, years
};

// The page of a season whose journal is `journal_name` (shown in the title,
// escaped as every text of the journal is), its entries oldest first.
//   ({}, "x.journal") -> a page that says no entry is recorded yet
//   (opening $5,000.00, a house show to $3,567.30) -> headline "1 card",
//     opening $5,000.00, closing $3,567.30, change -$1,432.70, one mark
//     per chart and a table of both entries
std::string ReportHtml(const std::deque<Entry>& entries, const std::string& journal_name,
                       const ReportLimits& limits = {});

// `text` with &, <, >, " and ' written as character references, so that it
// shows as itself in an HTML text or attribute value.
//   "<a href=\"x\">" -> "&lt;a href=&quot;x&quot;&gt;"
std::string EscapeHtml(const std::string& text);

}  // namespace zr::season

#endif  // ZR_SEASON_REPORT_H_
