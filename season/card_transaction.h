// A card as the season journal records it: its transaction, with the money
// it posts to the cent and its answers as tags, and the posting lines and
// tag numbers the program writes.
#ifndef ZR_SEASON_CARD_TRANSACTION_H_
#define ZR_SEASON_CARD_TRANSACTION_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "card/figures.h"
#include "season/decimal.h"

namespace zr::season {

// A float as a card's tag writes it: the shortest plain decimal that reads
// back as it (the fewest significant digits, then no exponent); "?" for a
// value that is not finite.
//   0.478f -> "0.478"; 1183 -> "1183"; 1e30f -> "1000000000000000000000000000000"
std::string TagNumber(float value);

// The money a card's record posts, each figure rounded to the cent (ties
// to even): the gross gate, the merchandise, the arena, the advertising and
// the broadcast revenue of its kind (0 for a house show or another type),
// and the change they make to assets:cash.
//   (the worked house show) -> 2957.50, 709.80, 5000.00, 100.00, 0, change -1432.70
struct CardMoney {
  Decimal gate, merchandise, arena, advertising, revenue;
  Decimal change;  // gate + merchandise - arena - advertising + revenue
  // The live event's part of the change: the house gate as recorded.
  Decimal house() const { return gate + merchandise - arena - advertising; }
};
CardMoney CardMoneyOf(const CardFigures& card);

// One posting line as the program writes it, the amounts in a column;
// `rest` (an assertion, a comment) follows the amount.
//   ("income:gate", "$-2957.50") -> "    income:gate                   $-2957.50\n"
std::string PostingText(std::string_view account, std::string_view amount,
                        std::string_view rest = {});

// One card as the journal records it.
struct CardRecord {
  std::string text;  // the transaction, ending with its line feed
  Decimal after;     // the balance of assets:cash after it
  // Of a card: its house gate as posted, the gate and the merchandise less
  // the arena and the advertising, each rounded to the cent.
  Decimal house_gate = {};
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
// `number`, when not 0, is the card's number, tagged card:N last.
// `note`, when given, is the booker's note on the card, on a comment line of
// its own after the tags (kNoteStart), holding no colon, so that neither
// hledger nor the program reads a tag in it.
std::optional<CardRecord> CardTransaction(const CardFigures& card, const Decimal& before,
                                          std::string_view date, std::string_view name = {},
                                          std::size_t number = 0, std::string_view note = {});

}  // namespace zr::season

#endif  // ZR_SEASON_CARD_TRANSACTION_H_
