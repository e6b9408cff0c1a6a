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
#include <string_view>
#include <vector>

#include "season/card_reversals.h"
#include "season/decimal.h"
#include "season/entry.h"
#include "season/svg_chart.h"
#include "season/syntax.h"

namespace zr::season {

// The entries of a journal (entry.h) gathered as it is read, oldest first,
// and, once the reading ends, each card (or amendment) that a later
// reversal takes back marked as reversed and each amended card corrected,
// as the history shows them (CardMarks, entry.h).
//   (the house show "Brawl", card:1, 3567.30), (reverses:1, 5000), Finish() ->
//     {kCard "Brawl", reversed}, {kReversal}
class ReportEntries {
 public:
  // One transaction (posted), after which the promotion's money is `total`.
  void Add(const Transaction& transaction, const Decimal& total);
  // Ends the reading: marks the cards taken back, corrects those amended.
  void Finish();

  const std::deque<Entry>& entries() const { return entries_; }
  // A reversal that names no card it can take back (CardReversals::fault).
  const std::optional<JournalError>& fault() const { return reversals_.fault(); }

 private:
  struct Card {
    std::size_t line;   // of its date, as the reversals know it
    std::size_t place;  // in entries_
  };
  std::deque<Entry> entries_;
  std::vector<std::size_t> lines_;  // of each entry's date, for marks_
  CardReversals reversals_;         // for the month a reversal counts in, as it is read
  CardMarks marks_;
  CardNumbering numbering_;
  std::vector<Card> cards_;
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
// `title`, when given, is the promotion's name: the page's heading and its
// printed pages' top margin.
std::string ReportHtml(const std::deque<Entry>& entries, const std::string& journal_name,
                       const ReportLimits& limits = {}, const std::string& title = {});

// The start of a page in the report's style and safety, up to and with
// its <main>: the policy that lets it load and run nothing but its own
// style sheet (the report's, then `more_style`, hashed), and `title`
// escaped. The page closes with "</main>\n</body>\n</html>\n".
//   ("Season report: x.journal") -> "<!DOCTYPE html>\n..." "<title>Season report:
//   x.journal</title>"
std::string PageStart(const std::string& title, std::string_view more_style = {});
// The line that records the promotion's name in the journal for the
// season's later reports: a comment to hledger and ledger.
//   "Rindel Pro" -> "; report title: Rindel Pro\n"
std::string TitleLine(std::string_view title);

// The promotion's name as the journal's last title line (TitleLine, at the
// start of a line) records it, found in the journal's bytes as they are fed
// piece after piece; empty when there is none.
//   "2026-12-01 x\n...\n; report title: A\n; report title: B\r\n" -> "B"
class RecordedTitle {
 public:
  // The journal's next bytes.
  void See(std::string_view piece);
  const std::string& title() const { return title_; }

 private:
  std::string line_;        // the start of the line being read, while it may be a title's
  bool line_start_ = true;  // the next byte starts a line
  bool candidate_ = true;   // the line being read may be a title's
  std::string title_;
};

}  // namespace zr::season

#endif  // ZR_SEASON_REPORT_H_
