// The amendment of a recorded card: its answers read back from its tags, and
// the one adjusting entry that brings its postings to those of the card as
// corrected, as a bookkeeper posts a correction, without undoing the cards
// after it.
#ifndef ZR_SEASON_AMENDMENT_H_
#define ZR_SEASON_AMENDMENT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card/figures.h"
#include "season/card_transaction.h"
#include "season/decimal.h"
#include "season/syntax.h"

namespace zr::season {

// The answers of a card as its tags hold them (for an amended card, its last
// amendment's), each tag of kCardFigureTags (card_tags.h) that is an answer
// and written for its type, for the card to be worked out again; nullopt
// when a tag a card's answers need is missing or no number (a card written
// by hand, or with fewer tags).
//   "type:house, matches:5, five:1, ..., advertising:1, attendance:1183" ->
//     type 3, matches 5, five 1, ..., advertising 1, world 'N'
std::optional<CardFigures> RecordedAnswers(std::string_view comment);

// The card entry whose first lines are `entry` (its header "DATE NAME", the
// date perhaps LAST=DATE, its tag line, perhaps its note line), worked out
// again from the answers its tags hold (WorkedOut, card/worked_out.h) and
// recorded after `before`, as
// CardTransaction writes it: for a torn entry to be told from a hand edit.
// nullopt when the lines are not those of a card the program wrote.
//   ("2026-12-22 house show\n    ; type:house, ..., card:1, crc:...\n    inc", 5000)
//     -> the whole entry of the worked house show, $-1432.70
std::optional<CardRecord> CardFromItsLines(std::string_view entry, const Decimal& before);

// The first lines of an entry the program writes: its header ("DATE
// NAME"), its tags (the tag line without its "    ; " and its crc: seal)
// and the lines after them; nullopt when the second line is no tag line.
//   "2026-12-22 x\n    ; type:house, crc:0a1b2c3d\n    inc" -> "2026-12-22 x", "type:house",
//     "    inc"
struct EntryStart {
  std::string_view header;
  std::string_view tags;
  std::string_view rest;
};
std::optional<EntryStart> EntryStartOf(std::string_view entry);

// The entry number that the tag `name` of `tags` holds, as a reversal's
// "reverses:N (DATE NAME)" and an amendment's "amends:N" write it; nullopt
// when it is missing, 0 or no number.
//   ("amends:3, type:house", "amends") -> 3
std::optional<std::size_t> NumberTag(std::string_view tags, std::string_view name);

// The change of assets:cash that `transactions` (posted) make together.
//   (a house show posting $-1432.70 to assets:cash) -> -1432.70
Decimal CashChange(const std::vector<Transaction>& transactions);

// An amendment as the journal records it.
struct Amendment {
  std::string text;      // the transaction, ending with its line feed
  Decimal after;         // the balance of assets:cash after it
  Decimal change;        // its change of assets:cash
  Decimal house_gate;    // the corrected card's house gate (CardRecord)
  bool changes = false;  // whether any posting of the card differs
};

// The adjusting entry that corrects card `number` (named `name`, shown on
// `show_date`) to `corrected` (worked out), recorded after `before` and
// dated `date`: its postings are the differences between the corrected
// card's postings and those of `standing` (the card and its amendments,
// posted, summed by account), its tags "amends:N" then the corrected card's,
// and assets:cash takes the change, asserting `before` plus it. nullopt when
// a figure is not finite.
//   (card 3, a house show of 5 matches whose advertising was 1, corrected to 0) ->
//     "2026-12-30=2026-12-15 amendment of card 3 (2026-12-15 house show)\n"
//     "    ; amends:3, type:house, ..., advertising:0, attendance:...\n"
//     "    income:gate  ...\n" ... "    expenses:advertising  $-100.00\n"
//     "    assets:cash  $... = $...\n"
std::optional<Amendment> AmendmentTransaction(const CardFigures& corrected,
                                              const std::vector<Transaction>& standing,
                                              const Decimal& before, std::string_view date,
                                              std::size_t number, std::string_view show_date,
                                              std::string_view name);

// The amendment whose first lines are `entry` (its header "DATE amendment
// of card N (SHOW NAME)", its tag line "amends:N, " and the corrected
// card's answers), worked out again from those answers against `standing`
// (card N and its amendments before it, posted) and recorded after
// `before`, as AmendmentTransaction writes it: for a torn amendment to be
// told from a hand edit. nullopt when the lines are not those of an
// amendment of that card the program wrote.
//   ("2026-12-30=2026-12-15 amendment of card 3 (2026-12-15 house show)\n    ; amends:3, ...",
//    card 3, 5000) -> the whole amendment, as AmendmentTransaction made it
std::optional<Amendment> AmendmentFromItsLines(std::string_view entry,
                                               const std::vector<Transaction>& standing,
                                               const Decimal& before);

}  // namespace zr::season

#endif  // ZR_SEASON_AMENDMENT_H_
