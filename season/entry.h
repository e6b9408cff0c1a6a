// One entry of the season journal as a row of figures, the same for every
// view of the season (the history, its CSV, the report): what a transaction
// is (a card, the reversal of one, the opening balance, the booker's own
// entry), its name and dates, and what it did to the promotion's money.
#ifndef ZR_SEASON_ENTRY_H_
#define ZR_SEASON_ENTRY_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "season/card_record.h"
#include "season/decimal.h"
#include "season/syntax.h"

namespace zr::season {

struct Entry {
  enum class Kind {
    kCard,      // a card the program recorded
    kReversal,  // the reversal of a card
    kOpening,   // the season's opening balance
    kOther,     // the booker's own entry
  };
  Kind kind = Kind::kOther;
  std::string date =
      {};  // its date in the journal, YYYY-MM-DD (a late one: the day it was entered)
  std::string show_date = {};   // the day it stands for: a late entry's secondary date, else `date`
  std::string name = {};        // the description, as written
  std::string type = {};        // a card's type: tag (ppv, tv, house, internet, other); else empty
  std::string attendance = {};  // a card's attendance: tag as written; else empty
  Decimal house = {};      // a card's house gate: gate and merchandise less arena and advertising
  Decimal broadcast = {};  // a card's broadcast revenue
  Decimal change = {};     // the change of assets:cash
  Decimal total = {};      // assets:cash after it
  bool reversed = false;   // a card that a later reversal takes back
  bool late = false;       // entered after later days: its secondary date is before its date
  // A reversal's, in the report: the month of the card it takes back, where
  // the two cancel; else empty.
  std::string reversed_month = {};
  std::string note = {};  // a card's note (NoteOf), in the report; else empty
  // A card's number (card_record.h): its card: tag's, filled in for a card
  // without one by CardNumbering; 0 for every other entry.
  std::size_t number = 0;

  // The month it counts in, YYYY-MM: that of the day it stands for.
  //   show_date "2026-12-12" -> "2026-12"
  std::string_view month() const { return std::string_view(show_date).substr(0, 7); }
};

// The entry of `transaction` (posted, its amounts filled in), after which
// assets:cash holds `total`; `reversed` says whether a later reversal takes
// it back (ReversedCards).
//   (the house show of the README, 3567.30) -> kCard, type "house", attendance "1183",
//     house -1432.70, broadcast 0, change -1432.70, total 3567.30
//   ("2026-12-23=2026-12-12 Autumn Annihilation" ...) -> late, date 2026-12-23,
//     show_date 2026-12-12
Entry EntryOf(const Transaction& transaction, const Decimal& total, bool reversed = false);
// The same entry written over `entry`, whose strings keep their room: for a
// long season read entry after entry.
void FillEntry(const Transaction& transaction, const Decimal& total, bool reversed, Entry& entry);

// The numbers of a season's cards seen in the journal's order, by the rule
// of CardReversals (card_record.h): a card without a number tag takes one
// more than the highest before it.
//   cards tagged -, 4, - -> numbered 1, 4, 5
class CardNumbering {
 public:
  void Number(Entry& entry) {
    if (entry.kind != Entry::Kind::kCard) return;
    if (entry.number == 0) entry.number = highest_ + 1;
    if (entry.number > highest_) highest_ = entry.number;
  }

 private:
  std::size_t highest_ = 0;
};

// Which cards a later reversal takes back, found by a first pass over the
// journal's transactions, by the rule of CardReversals (card_record.h).
// About twenty bytes a card.
class ReversedCards {
 public:
  // The next transaction of the first pass, in the journal's order.
  void See(const Transaction& transaction);
  // Ends the first pass.
  void Finish();
  // After Finish: whether the card whose date stands on `line` is taken back.
  bool Reversed(std::size_t line) const;
  // Whether the journal holds any reversal at all.
  bool any() const { return cards_.any(); }
  // A reversal that names no card it can take back (CardReversals::fault).
  const std::optional<JournalError>& fault() const { return cards_.fault(); }

 private:
  CardReversals cards_;  // the rule of card_record.h
};

}  // namespace zr::season

#endif  // ZR_SEASON_ENTRY_H_
