// A season's start in its journal: the opening balance, as typed, and its
// transaction, and the declarations of the accounts and the commodity the
// program posts to.
#ifndef ZR_SEASON_OPENING_H_
#define ZR_SEASON_OPENING_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "season/decimal.h"
#include "season/syntax.h"

namespace zr::season {

// The longest balance of assets:cash (in characters, as Decimal::ToString
// writes it) on which a card's assertion can be read back: a float's change
// (at most 39 digits and its cents) added must stay within kLongestNumber.
inline constexpr std::size_t kLongestBalance = kLongestNumber - (39 + 3) - 2;

// The opening balance of a new season: the total as it was typed, to the
// cent (ties to even), in its digits or its exponent form, whatever float it
// was read as; `value`, that float's exact value to the cent, when the
// typed text is no number. nullopt when it is longer than kLongestBalance.
//   ("10000000.37", 1e7f) -> 10000000.37; ("1e3", 1000) -> 1000.00
//   ("1e101", FLT_MAX) -> 10^101; ("1e400", FLT_MAX) -> nullopt
std::optional<Decimal> OpeningBalance(std::string_view typed, float value);

// The declarations a season lacks, for hledger's strict check (hledger
// check -s) and its display of $ in cents, as the parser of the whole
// journal saw them: `commodity $` with its format $1,000.00, and an account
// directive for each account the program posts to (the opening balance, a
// card of every kind, the rounding of an earlier version's balance) that
// none declared; empty when none is lacking. Written at the top of a new
// season, and once with the next entry of an older one.
//   (nothing declared) -> "commodity $\n    format $1,000.00\n\naccount assets:cash\n..."
std::string MissingDeclarations(const JournalParser& declared);

// The transaction of the season's opening balance, in cents.
//   (5000, "2026-12-22") -> "2026-12-22 opening balance\n    equity:opening balances  $-5000.00\n"
//                           "    assets:cash  $5000.00 = $5000.00\n" (with aligned amounts)
std::string OpeningTransaction(const Decimal& balance, std::string_view date);

}  // namespace zr::season

#endif  // ZR_SEASON_OPENING_H_
