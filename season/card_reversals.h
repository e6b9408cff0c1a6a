// The reversal of a card: the transaction that takes it back, and the rule
// by which the reversals of a season take back its cards and amendments.
#ifndef ZR_SEASON_CARD_REVERSALS_H_
#define ZR_SEASON_CARD_REVERSALS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "season/card_tags.h"
#include "season/card_transaction.h"
#include "season/decimal.h"
#include "season/syntax.h"

namespace zr::season {

// The cards of a season and the reversals that take them back, seen in the
// journal's order: the one rule of --undo and the history. A reversal names
// its card by number ("reverses:7 (2026-12-02 house show)", as the program
// writes it) or by its date and description ("reverses:2026-12-02 house
// show", as earlier versions wrote it and a booker may), and takes back the
// last card before it of that number, or that date and description, that
// no reversal has taken back yet. One that names no such card by its date
// and description takes back none; one that names a number no such card
// has (0 among them) is a fault of its line (fault()).
//   card 1 "A", card 2 "B", "reverses:2026-12-02 A" -> A taken back, B stands
//
// Every card has a number: its card: tag's, and for a card without one (of
// version 1.0.0, or written by hand) one more than the highest number of the
// cards before it. The amendments of a card are kept beside it; a reversal
// that names an amendment by its date and description takes it back.
class CardReversals {
 public:
  void See(const Transaction& transaction);
  // The same, with its tags already read (CardTagsOf).
  void See(const Transaction& transaction, const CardTags& tags);
  // The line of the last card that no reversal took back; nullopt if none.
  std::optional<std::size_t> LastStanding() const;
  // The line of the last card numbered `number` that no reversal took back
  // (the card a reversal "reverses:N" takes back); nullopt if none.
  std::optional<std::size_t> StandingLine(std::size_t number) const;
  // Whether the card whose date stands on `line` was taken back.
  bool Reversed(std::size_t line) const;
  // Whether the amendment whose date stands on `line` was taken back.
  bool AmendmentReversed(std::size_t line) const;
  // The number of the next card: one more than the highest seen.
  std::size_t next_number() const { return highest_ + 1; }
  // The line of the card that the transaction seen last took back; nullopt
  // when it took back none.
  //   card on line 1, "reverses:1 (...)" seen -> 1; then a card seen -> nullopt
  std::optional<std::size_t> taken_back() const { return taken_back_; }
  // Whether any reversal was seen.
  bool any() const { return reversals_ > 0; }
  // How many cards no reversal took back.
  std::size_t standing() const;
  // How many cards were seen, those taken back among them.
  std::size_t recorded() const { return cards_.size(); }
  // The first reversal that names a card by a number no card above it has
  // standing (reverses:0 among them), with its line: the reading refuses it.
  const std::optional<JournalError>& fault() const { return fault_; }

  // The card numbered `number`: the line of its date, whether a reversal
  // took it back, and whether another card has the number too (a season
  // numbered anew by an earlier version after cards without a number).
  struct Numbered {
    std::size_t line;
    bool reversed;
    bool shared;
  };
  std::optional<Numbered> CardNumbered(std::size_t number) const;
  // The number of the card whose date stands on `line`; nullopt if none.
  std::optional<std::size_t> NumberAt(std::size_t line) const;
  // The lines of the amendments of card `number` no reversal took back,
  // oldest first.
  std::vector<std::size_t> AmendmentsOf(std::size_t number) const;
  // What --undo takes back: the line of the last card no reversal took back,
  // or of an amendment not taken back when that is later (then `amendment`).
  struct Last {
    std::size_t line;
    bool amendment;
  };
  std::optional<Last> LastToTakeBack() const;

 private:
  // Sixteen bytes a card: a long season keeps one for each.
  struct Card {
    std::uint64_t name;          // a hash of its date and description
    std::uint32_t line;          // of its date
    std::uint32_t number : 31;   // 0 when it has none (a card's has at most 9 digits)
    std::uint32_t reversed : 1;  // taken back by a reversal
  };
  static_assert(sizeof(Card) == 16);
  // Marks the last of `entries` not yet taken back that `matches` as taken
  // back; false when there is none.
  template <typename Matches>
  static bool TakeBack(std::vector<Card>& entries, const Matches& matches) {
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
      if (!entry->reversed && matches(*entry)) {
        entry->reversed = 1;
        return true;
      }
    }
    return false;
  }
  std::vector<Card> cards_;
  std::vector<Card> amendments_;  // `number` the card amended
  std::size_t highest_ = 0;
  std::size_t reversals_ = 0;
  std::optional<std::size_t> taken_back_;
  std::optional<JournalError> fault_;
};

// The transaction that reverses `card` (posted, its amounts filled in),
// recorded after `before`: every posting negated, tagged with the card's
// number and, for the reader, its date and description (a card without a
// number: its date and description), and asserting `before` less the
// card's change to assets:cash. Dated `date`, with the card's show's date
// as its secondary date when that is earlier (and `date` has none).
//   (the house show of 2026-12-22 above, 3567.30, "2026-12-23") ->
//     "2026-12-23=2026-12-22 reversal of house show of 2026-12-22\n"
//     "    ; reverses:2026-12-22 house show\n"
//     "    income:gate  $2957.50\n" ... "    assets:cash  $1432.70 = $5000.00\n"
CardRecord ReversalTransaction(const Transaction& card, const Decimal& before,
                               std::string_view date);

}  // namespace zr::season

#endif  // ZR_SEASON_CARD_REVERSALS_H_
