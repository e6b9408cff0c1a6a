// The season at a glance: a table of the journal's transactions, the
// season's figures and a chart of the money after each card.
#ifndef ZR_SEASON_HISTORY_H_
#define ZR_SEASON_HISTORY_H_

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/console.h"
#include "season/decimal.h"
#include "season/journal.h"

namespace zr::season {

// How the history is drawn.
struct HistoryStyle {
  std::size_t width = 80;  // the terminal's columns
  bool utf8 = false;       // block characters rather than plain ASCII
};

// The chart of `totals` (the money after each card, oldest first, at most
// the columns the width leaves beside the axis labels; `cards` is how many
// cards the season has in all), eight rows high over a range that always
// includes zero: bars go up from the zero line for money and down from it
// for debt, with the highest, the lowest and (between them) zero on the left.
// Eighth blocks in UTF-8; '#' for a cell at least half full, '.' for less, in
// ASCII. Each line without its line end; a note follows when not every card
// is shown.
//   ({5000}, cards 1, ASCII) -> "$5,000.00 |#", 6 x "          |#", "    $0.00 |#"
std::vector<std::string> Chart(const std::vector<Decimal>& totals, std::size_t cards,
                               const HistoryStyle& style);

// Builds the history from transactions handed in one at a time, oldest
// first, writing the table's rows as they come and keeping only what the
// season figures and the chart need.
class History {
 public:
  explicit History(const HistoryStyle& style) : style_(style) {}

  // The table's heading lines.
  std::string Heading() const;
  // One transaction, whose postings to assets:cash leave the promotion's
  // money at `total`: the table's row for it.
  std::string Row(const Transaction& transaction, const Decimal& total);
  // The line of season figures, then the chart.
  std::string Ending() const;

 private:
  struct Card {
    std::string date, type;
    Decimal change;  // of assets:cash
  };

  HistoryStyle style_;
  std::size_t cards_ = 0;
  std::optional<Card> best_, worst_;
  std::optional<Decimal> start_;  // the money before the first card
  Decimal last_total_;
  std::deque<Decimal> recent_;  // the totals after the last cards, as many as the chart shows
};

// Reads the journal at `path` from the start, one line at a time, and writes
// its history to `out` as it goes: the table, then the season's figures and
// the chart. Memory stays bounded whatever the season's length. False, with
// the reason, when the journal is missing, empty or cannot be read (what was
// written of the table then stays written).
bool WriteHistory(const std::string& path, const HistoryStyle& style, OutputSink& out,
                  std::string& error);

}  // namespace zr::season

#endif  // ZR_SEASON_HISTORY_H_
