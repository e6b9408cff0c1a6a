// One entry of the season journal as a row of figures, the same for every
// view of the season (the history, its CSV, the report): what a transaction
// is (a card, the reversal of one, the opening balance, the booker's own
// entry), its name and dates, and what it did to the promotion's money.
#ifndef ZR_SEASON_ENTRY_H_
#define ZR_SEASON_ENTRY_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "season/card_reversals.h"
#include "season/card_tags.h"
#include "season/decimal.h"
#include "season/syntax.h"

namespace zr::season {

struct Entry {
  enum class Kind {
    kCard,       // a card the program recorded
    kReversal,   // the reversal of a card
    kOpening,    // the season's opening balance
    kOther,      // the booker's own entry
    kAmendment,  // an adjusting entry that corrects a card (amends:N)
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
  bool reversed = false;   // a card (or an amendment) that a later reversal takes back
  // A card that an amendment still standing corrects: its figures (type,
  // attendance, house gate, broadcast revenue, change) are the last such
  // amendment's, and its total counts the change so.
  bool amended = false;
  // An amendment's, once CardMarks has read the season: of its card, the
  // figures it replaced (type, attendance, house gate and broadcast revenue
  // in the fields above, their change here), its own change then counted
  // on its card's row (its `change` 0); as read alone, its type and
  // attendance are the corrected card's, its figures the differences.
  Decimal replaced = {};
  // An amendment so read (its card stands, and it stands): its change is
  // counted on its card's row. An amendment of a card taken back, or taken
  // back itself, is an entry of its own with its change.
  bool on_card = false;
  bool late = false;  // entered after later days: its secondary date is before its date
  // A reversal's, in the report: the month of the card it takes back, where
  // the two cancel; else empty.
  std::string reversed_month = {};
  std::string note = {};  // a card's note (NoteOf), in the report; else empty
  // A card's number (card_tags.h): its card: tag's, filled in for a card
  // without one by CardNumbering; an amendment's, the card it amends; 0 for
  // every other entry.
  std::size_t number = 0;

  // The month it counts in, YYYY-MM: that of the day it stands for.
  //   show_date "2026-12-12" -> "2026-12"
  std::string_view month() const { return std::string_view(show_date).substr(0, 7); }
};

// The entry of `transaction` (posted, its amounts filled in), after which
// assets:cash holds `total`; `reversed` says whether a later reversal takes
// it back (CardMarks).
//   (the house show of the README, 3567.30) -> kCard, type "house", attendance "1183",
//     house -1432.70, broadcast 0, change -1432.70, total 3567.30
//   ("2026-12-23=2026-12-12 Autumn Annihilation" ...) -> late, date 2026-12-23,
//     show_date 2026-12-12
Entry EntryOf(const Transaction& transaction, const Decimal& total, bool reversed = false);
// Whether `transaction` was entered late, after later days: its secondary
// date is before its date.
//   "2026-12-23=2026-12-12 ..." -> true; "2026-12-23" -> false
bool EnteredLate(const Transaction& transaction);

// The same entry written over `entry`, whose strings keep their room: for a
// long season read entry after entry.
void FillEntry(const Transaction& transaction, const Decimal& total, bool reversed, Entry& entry);
// The same, with the transaction's tags already read (CardTagsOf): for a
// pass that reads them for more than the entry.
void FillEntry(const Transaction& transaction, const Decimal& total, bool reversed,
               const CardTags& tags, Entry& entry);

// How many of the cards counted beside it were reversed, when any were: a
// reversed card is counted among the cards, its reversal among the other
// entries, wherever the season's entries are counted.
//   1 -> " (1 reversed)"; 0 -> ""
std::string ReversedAmong(std::size_t reversed);

// The numbers of a season's cards seen in the journal's order, by the rule
// of CardReversals (card_reversals.h): a card without a number tag takes one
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

// What later entries change in how earlier ones are shown, found by a first
// pass over the journal's transactions: the cards (and amendments) a later
// reversal takes back, by the rule of CardReversals (card_reversals.h), and the
// cards an amendment still standing corrects. About twenty bytes a card,
// and a hundred an amendment.
//   card 3 (house -1432.70), "amends:3" (+1450.00), then Correct on each:
//     card 3 amended, change 17.30; the amendment replaced -1432.70, change 0
class CardMarks {
 public:
  // The next transaction of the first pass, in the journal's order.
  void See(const Transaction& transaction);
  // The same, with its tags already read (CardTagsOf).
  void See(const Transaction& transaction, const CardTags& tags);
  // Ends the first pass.
  void Finish();
  // After Finish: whether the card or amendment whose date stands on `line`
  // is taken back.
  bool Reversed(std::size_t line) const;
  // Whether the journal holds any reversal, any amendment still standing.
  bool any() const { return cards_.any() || !corrections_.empty(); }
  // After Finish: whether an amendment still standing corrects a card.
  bool corrects() const { return !corrections_.empty(); }
  // A reversal that names no card it can take back (CardReversals::fault).
  const std::optional<JournalError>& fault() const { return cards_.fault(); }
  // After Finish, entry after entry in the journal's order (each filled from
  // the transaction whose date stands on `line`): a corrected card takes
  // its last standing amendment's figures, and each such amendment shows
  // the figures it replaced and counts its change on its card's row; every
  // total then counts the changes so moved. An entry unmarked is left as
  // it is.
  void Correct(std::size_t line, Entry& entry);
  // Starts Correct over at the journal's first entry, for another pass.
  void Rewind() { moved_ = Decimal(); }

 private:
  // An amendment as the first pass saw it: its card's number, its
  // differences, and its corrected card's type and attendance.
  struct Amended {
    std::size_t line, number;
    Decimal house = {}, broadcast = {}, change = {};
    std::string type = {}, attendance = {};
    bool standing = false;  // not taken back, and its card found
  };
  // A corrected card: the sum of its standing amendments' differences, its
  // last's type and attendance; once its row is read, its figures as they
  // stood before the next of its amendments.
  struct Correction {
    std::size_t card_line;
    Decimal house = {}, broadcast = {}, change = {};
    std::string type = {}, attendance = {};
    Entry stood = {};
  };
  CardReversals cards_;                  // the rule of card_reversals.h
  std::vector<Amended> amended_;         // in the journal's order
  std::vector<Correction> corrections_;  // by card_line
  Decimal moved_;  // the changes counted on a card's row, not yet on its amendment's
  Entry scratch_;
};

}  // namespace zr::season

#endif  // ZR_SEASON_ENTRY_H_
