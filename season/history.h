// The season at a glance: a table of the journal's entries, the season's
// figures, its totals by card type and by month, and charts of the money
// after each card and of each card's change.
#ifndef ZR_SEASON_HISTORY_H_
#define ZR_SEASON_HISTORY_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/stream.h"
#include "season/decimal.h"
#include "season/entry.h"

namespace zr::season {

// How the history is drawn.
struct HistoryStyle {
  std::size_t width = 80;  // the terminal's columns
  bool utf8 = false;       // block characters and "…" rather than plain ASCII
};

// An amount on its own in at most `width` characters (8 at the least): as
// Money writes it when it fits, else shortened to the largest of thousands,
// millions, billions or trillions it holds one of once rounded, with one
// decimal, or to a power of ten beyond those; the history's lone figures,
// and every view that fits amounts so, write it (the history's columns
// shorten every amount of a column alike: HistoryLayout).
//   (346500, 11) -> "$346,500.00"; (346500, 8) -> "$346.5K"; (-12345678, 8) -> "-$12.3M";
//   (-999999.99, 8) -> "-$1.0M"
std::string FittedMoney(const Decimal& amount, std::size_t width);

// The chart of `values` (oldest first, at most the columns the width leaves
// beside the axis labels; `cards` is how many cards the season has in all):
// bars go up from a zero line for gains (or money) and down from it for
// losses (or debt), all on one scale, over eight rows shared between the two
// sides as their sizes ask (each side that has a bar gets at least one row,
// and a bar that is not zero at least an eighth of a row). The highest value
// labels the top row, the lowest the bottom one, $0.00 the zero line.
// Eighth blocks in UTF-8 ("▔" and "▀" for the end of a bar below zero);
// '#' for a cell at least half full and '.' for less in ASCII; the zero line
// drawn with "─" or '-'. Each line without its line end; a note follows
// when not every card is shown.
//   ({5000}, cards 1, ASCII) -> "$5,000.00 |#", 7 x "          |#", "    $0.00 |-"
std::vector<std::string> Chart(const std::vector<Decimal>& values, std::size_t cards,
                               const HistoryStyle& style);

// How a money column writes its amounts: each in full, as Money writes it,
// or each shortened to one unit with one decimal ("$132.4K", "$0.3K"), or
// each with an exponent beyond those ("$2.0e+21"), so that the column reads
// alike.
enum class Shortening : unsigned char {
  kNone,
  kThousands,
  kMillions,
  kBillions,
  kTrillions,
  kPowersOfTen
};
struct AmountColumn {
  std::size_t width = 11;  // its characters, the widest amount's or more
  Shortening unit = Shortening::kNone;
};

// The highest and the lowest amount of a column (zero until one is beyond).
struct AmountRange {
  Decimal high, low;
  void See(const Decimal& amount) {
    if (Compare(amount, high) > 0) {
      high = amount;
    } else if (Compare(amount, low) < 0) {
      low = amount;
    }
  }
};

// The column for the amounts of `range`, in at least `least` characters and
// at most `room` more (less by what it takes): in full where they fit, else
// shortened to the smallest unit that fits them all, else to powers of ten;
// the history's money columns, and every view that lays amounts out in
// columns, are laid out so.
//   (-1432.70 to 5000, least 8, room 0) -> width 8, kThousands ("-$1.4K", "$5.0K");
//   (the same, least 8, room 2) -> width 10, kNone ("-$1,432.70"), room 0
AmountColumn ColumnFor(const AmountRange& range, std::size_t least, std::size_t& room);
// An amount as `column` writes it: in full, or shortened to its unit.
//   (-1432.70, width 8 in kThousands) -> "-$1.4K"
std::string ColumnMoney(const Decimal& amount, const AmountColumn& column);

// The amounts of the table's money columns over a whole season, seen
// before the table is laid out: the cards' house gates and broadcast
// revenues (and the figures an amendment replaced), and every entry's
// change and total; and the columns of the widest name of a card's type.
struct SeasonAmounts {
  AmountRange house, broadcast, change, total;
  std::size_t type_columns = 0;
  // Adds an entry's amounts.
  //   an internet card of house gate -1432.70, change -1432.70, total 3567.30 ->
  //     house.low -1432.70, change.low -1432.70, total.high 3567.30, type_columns 8
  void See(const Entry& entry);
};

// Which columns of the table fit a width, and how wide each money column
// is. The columns are chosen by the least widths of the figures (11 for an
// amount, 13 for the total): the name takes what they leave; while that is
// less than 16 columns, the attendance, the broadcast revenue, the house
// gate, the total's width (down to 11), the card's type and last the total
// are left out in turn, so that every row fits down to 40 columns. Then
// each money column shown, the change first, then the total, the house gate
// and the broadcast revenue, takes the room its season's widest amount
// needs in full from what the name leaves beyond 16 columns; a column that
// room cannot hold is shortened, every amount alike, to the smallest unit
// that fits.
struct HistoryLayout {
  bool marks = false;  // the column of marks (reversed, reversal, amended, late)
  bool type = true, attendance = true, house = true, broadcast = true, total = true;
  AmountColumn house_gate, broadcast_revenue, change, total_money = {.width = 13};
  std::size_t name = 16;       // the columns of the name
  std::size_t type_width = 5;  // of the type: 5, or the season's widest type name up to 8
  static HistoryLayout For(std::size_t width, bool marks, const SeasonAmounts& amounts);
  // The columns an entry that is not a card has for its name: those of a
  // card's name and of its figures shown before the change.
  std::size_t description() const;
};

// Builds the history from the entries handed in one at a time, oldest
// first, writing the table's rows as they come and keeping only what the
// season's figures and charts need: the best and the worst card, the totals
// by type and by month, and the values the charts show.
class History {
 public:
  // `marks` says whether any entry may carry a mark (a reversed card, a
  // reversal, an amended card or an amendment, an entry made late), so that
  // the table keeps a column for them; `amounts` are those of every entry to
  // come, which the money columns are laid out for.
  History(const HistoryStyle& style, bool marks, const SeasonAmounts& amounts);
  History(const History&) = delete;
  History& operator=(const History&) = delete;

  // The table's heading line.
  std::string Heading() const;
  // The table's row of `entry`: its date (the show's, for a late entry),
  // marks, name and figures.
  std::string Row(const Entry& entry);
  // The same row appended to `out`.
  void Row(const Entry& entry, std::string& out);
  // What the marks mean, the season's figures, the totals by card type and
  // by month, the chart of the money after each card and the chart of each
  // card's change. A reversed card counts among the cards, said reversed,
  // and reversals and amendments among the other entries; reversed cards
  // and reversals are left out of the best, the worst, the totals and the
  // charts.
  std::string Ending() const;

 private:
  struct Totals {
    std::size_t cards = 0;
    Decimal attendance, change;
    std::uint64_t counted = 0;  // whole attendances, counted apart from `attendance`
    Decimal Attendance() const { return attendance + Decimal::FromUnits(counted, 0, false); }
  };
  struct Noted {
    std::string date, name;
    Decimal change;
  };
  // The chart of the last of `values` that fit the width.
  std::string Charted(std::vector<Decimal> values) const;
  std::string TotalsTable(std::string_view heading,
                          const std::vector<std::pair<std::string, Totals>>& rows) const;
  // `label` and `amount` on one line, the label cut to leave the amount room.
  std::string Labelled(std::string_view label, const Decimal& amount) const;

  HistoryStyle style_;
  HistoryLayout layout_;
  std::size_t cards_ = 0;         // the cards not reversed
  std::size_t reversed_ = 0;      // the cards reversed
  std::size_t entries_ = 0;       // every other entry
  std::optional<Decimal> start_;  // the money before the first card
  Decimal last_total_;
  std::optional<Noted> best_, worst_;
  std::array<bool, 7> seen_ = {};  // which marks the table showed: R, U, L, r, u, A, a
  std::array<Totals, 5> by_type_;  // in the order of the kinds, then other
  // The totals by type of the cards of `month`, the month of the last card.
  std::array<Totals, 5>& MonthTotals(std::string_view month);
  static void Add(Totals& totals, const Totals& more);
  std::map<std::string, Totals, std::less<>> by_month_;  // by the show's month
  std::map<std::string, Totals, std::less<>>::iterator last_month_ = by_month_.end();
  std::array<Totals, 5> month_types_;  // of the last month's cards, not yet in the two above
  // The last values of a season's cards, at most so many: the oldest
  // written over by the newest.
  struct Last {
    std::vector<Decimal> values;
    std::size_t next = 0;  // the oldest, once there are as many as kept
    void Add(const Decimal& value, std::size_t most) {
      if (values.size() < most) {
        values.push_back(value);
        return;
      }
      values[next] = value;
      next = next + 1 < values.size() ? next + 1 : 0;
    }
    std::vector<Decimal> InOrder() const;  // oldest first
  };
  Last recent_;          // the totals after the last cards, as many as shown
  Last recent_changes_;  // the changes of the last cards, as many as shown
  // A row's name and amounts that need strings, kept for their room.
  std::string fitted_name_;
  std::string numbered_name_;
  std::array<std::string, 5> spare_;
  std::array<std::string, 5> struck_;  // an amendment's figures, struck
};

// The history of the journal at `path` on `out`: the table, written as its
// entries are handed out (StreamMarkedEntries) once the season's amounts
// are known, then the ending. False, with
// the reason, when the journal cannot be read (nothing is then written) or
// the history cannot be written (what was written of the table then stays
// written).
bool WriteHistory(const std::string& path, const HistoryStyle& style, OutputSink& out,
                  std::string& error);

// The entries of the journal at `path` as CSV (entry_csv.h) on `out`, as
// they are handed out (StreamMarkedEntries); false, with the reason, as
// WriteHistory.
bool WriteHistoryCsv(const std::string& path, OutputSink& out, std::string& error);

}  // namespace zr::season

#endif  // ZR_SEASON_HISTORY_H_
