// The card's record in the season journal: the kinds of card and how each
// is tagged and posted, the transactions the program writes (the opening
// balance, a card, the reversal of a card) and how it knows them again.
#ifndef ZR_SEASON_CARD_RECORD_H_
#define ZR_SEASON_CARD_RECORD_H_

#include <optional>
#include <string>
#include <string_view>

#include "dialogue/card.h"
#include "season/decimal.h"
#include "season/syntax.h"

namespace zr::season {

// A kind of card: the answer to the card type question that makes it, the
// value of its type: tag, its short label in the history, its description
// in the journal when the card has no name of its own, and the account and
// figure of its broadcast revenue (none for a house show).
struct CardKind {
  float code;
  std::string_view tag;
  std::string_view label;
  std::string_view description;
  std::string_view account;     // empty when the kind has no broadcast revenue
  float CardFigures::*revenue;  // nullptr when the kind has no broadcast revenue
};

// Every kind of card, in the order of the card type question.
inline constexpr CardKind kCardKinds[] = {
    {1, "ppv", "PPV", "pay-per-view", "income:pay-per-view", &CardFigures::PPVRevenue},
    {2, "tv", "TV", "television", "income:television", &CardFigures::TVRevenue},
    {3, "house", "house", "house show", "", nullptr},
    {4, "internet", "net", "internet broadcast", "income:internet", &CardFigures::NetRevenue},
};

// The kind whose type: tag is `tag`; nullptr for none.
//   "tv" -> the television kind; "other" -> nullptr
const CardKind* CardKindOfTag(std::string_view tag);

// Whether `account` is one a card posts its broadcast revenue to.
//   "income:television" -> true; "income:gate" -> false
bool IsBroadcastAccount(std::string_view account);

// Whether `transaction` is a card the program recorded (a type: tag and an
// income:gate posting), and not a reversal.
bool IsCard(const Transaction& transaction);
// Whether `transaction` reverses a card (a reverses: tag).
bool IsReversal(const Transaction& transaction);

// The opening balance of a new season: the total as it was typed, to the
// cent (ties to even), whatever float it was read as; `value`, that float's
// exact value to the cent, when the typed text is no plain number.
//   ("10000000.37", 1e7f) -> 10000000.37; ("1e3", 1000) -> 1000.00
Decimal OpeningBalance(std::string_view typed, float value);

// The transaction of the season's opening balance, in cents.
//   (5000, "2026-12-22") -> "2026-12-22 opening balance\n    equity:opening balances  $-5000.00\n"
//                           "    assets:cash  $5000.00 = $5000.00\n" (with aligned amounts)
std::string OpeningTransaction(const Decimal& balance, std::string_view date);

// One card as the journal records it.
struct CardRecord {
  std::string text;  // the transaction, ending with its line feed
  Decimal after;     // the balance of assets:cash after it
};

// The transaction of one card, recorded after `before`, the balance of
// assets:cash the card started from. Each money figure is posted rounded to
// the cent (ties to even); the change to assets:cash is their exact sum and
// its assertion `before` plus that change. A `before` that is no whole number
// of cents (a journal of an earlier version kept floats' exact values) is
// first brought to the nearest cent by an income:rounding posting, tagged as
// such. nullopt when a figure is not finite.
//   (the worked house show, 5000, d) -> postings $-2957.50 $-709.80 $5000.00 $100.00,
//                                       assets:cash $-1432.70 = $3567.30
// `name`, when given, is the transaction's description in place of the
// card's type.
std::optional<CardRecord> CardTransaction(const CardFigures& card, const Decimal& before,
                                          std::string_view date, std::string_view name = {});

// The transaction that reverses `card` (posted, its amounts filled in),
// recorded after `before`: every posting negated, tagged with the card's date
// and description, and asserting `before` less the card's change to
// assets:cash.
//   (the house show of 2026-12-22 above, 3567.30, "2026-12-23") ->
//     "2026-12-23 reversal of house show of 2026-12-22\n    ; reverses:2026-12-22 house show\n"
//     "    income:gate  $2957.50\n" ... "    assets:cash  $1432.70 = $5000.00\n"
CardRecord ReversalTransaction(const Transaction& card, const Decimal& before,
                               std::string_view date);

}  // namespace zr::season

#endif  // ZR_SEASON_CARD_RECORD_H_
