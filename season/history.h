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

#include "io/stream.h"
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

// Which columns of the table fit a width: all of them in 77 columns and
// more; narrower, the attendance, the broadcast revenue and the house gate
// are left out in turn, then the total narrows, so that every row fits down
// to 40 columns.
struct HistoryLayout {
  bool attendance = true, house = true, broadcast = true;
  std::size_t total = 13;  // the width of the total
  static HistoryLayout For(std::size_t width);
  // The width a row of the booker's own has for its description: that of
  // the card's columns shown.
  std::size_t description() const;
};

// Builds the history from transactions handed in one at a time, oldest
// first, writing the table's rows as they come and keeping what the season
// figures and the charts need: each card not reversed, in about a hundred bytes,
// and the totals the charts show.
class History {
 public:
  explicit History(const HistoryStyle& style);

  // The table's heading lines.
  std::string Heading() const;
  // One transaction, whose postings to assets:cash leave the promotion's
  // money at `total`: the table's row for it. A reversal takes the last card
  // not yet reversed out of the cards: both are entries.
  std::string Row(const Transaction& transaction, const Decimal& total);
  // The line of season figures, the chart of the money after each card and
  // the chart of each card's change.
  std::string Ending() const;

 private:
  struct Card {
    std::string date, type;
    Decimal change;  // of assets:cash
  };
  // The chart of the last of `values` that fit the width.
  std::string Charted(const std::deque<Decimal>& values, std::size_t cards) const;

  HistoryStyle style_;
  HistoryLayout layout_;
  std::deque<Card> cards_;        // the cards not reversed, oldest first
  std::size_t entries_ = 0;       // every other transaction, and the cards reversed
  std::optional<Decimal> start_;  // the money before the first card
  Decimal last_total_;
  std::deque<Decimal> recent_;          // the totals after the last cards, as many as shown
  std::deque<Decimal> recent_changes_;  // the changes of the last cards, as many as shown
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
