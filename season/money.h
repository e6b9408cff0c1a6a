// Money as people read it: dollars and cents with thousands separators.
#ifndef ZR_SEASON_MONEY_H_
#define ZR_SEASON_MONEY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "season/decimal.h"

namespace zr::season {

// Rounded to whole cents (ties to even), the minus sign before the dollar
// sign, never an exponent.
//   1234567.125 -> "$1,234,567.12"; -1432.699951171875 -> "-$1,432.70"
std::string Money(const Decimal& amount);

// Room for Money's text of any count of cents that fits 64 bits.
inline constexpr std::size_t kShortMoney = 32;
// Money(amount) written into `buffer`, when its count of cents fits 64 bits
// (Decimal::Cents64), without a string: the text, at the buffer's end; else
// empty. For the history, which writes several amounts on each of a long
// season's rows.
//   -1432.699951171875 -> "-$1,432.70"
std::string_view ShortMoney(const Decimal& amount, char (&buffer)[kShortMoney]);
// The same text of a count of cents (Decimal::Cents64) and its sign.
std::string_view CentsMoney(std::uint64_t cents, bool negative, char (&buffer)[kShortMoney]);
// Money(amount) appended to `text`.
void AppendMoney(std::string& text, const Decimal& amount);

// PlainCents(amount) written into `buffer`, when its count of cents fits 64
// bits: the text, at the buffer's end, and whether the amount was whole
// cents (`exact`); else empty.
//   -1432.699951171875 -> "-1432.70", not exact
std::string_view ShortPlainCents(const Decimal& amount, char (&buffer)[kShortMoney], bool& exact);

// Rounded to whole cents (ties to even), with two decimals, no grouping:
// the form the journal writes after its "$".
//   -1432.699951171875 -> "-1432.70"; 0.004 -> "0.00"
std::string PlainCents(const Decimal& amount);

// The amount rounded to whole cents (ties to even).
//   709.79998779296875 -> 709.8
Decimal RoundToCents(const Decimal& amount);

// The journal's forms of an amount, with no grouping:
// rounded to the cent with its two decimals;
//   -1432.699951171875 -> "$-1432.70"
std::string Dollars(const Decimal& amount);
// every decimal as it is (for messages);
//   0.0005859375 -> "$0.0005859375"
std::string ExactDollars(const Decimal& amount);
// two decimals when it is whole cents, else every decimal.
//   5 -> "$5.00"; 0.0005859375 -> "$0.0005859375"
std::string CentsOrExact(const Decimal& amount);

// Money as Money writes it, but every decimal kept beyond the cents: for
// messages, where a fraction of a cent may be the difference.
//   169000 -> "$169,000.00"; -3567.300048828125 -> "-$3,567.300048828125"
std::string ExactMoney(const Decimal& amount);

// Decimal digits with a comma before each group of three from the right.
//   "1234567" -> "1,234,567"
std::string GroupThousands(std::string_view digits);

}  // namespace zr::season

#endif  // ZR_SEASON_MONEY_H_
