/*
 * Turns the typed total of a new season into an exact decimal and builds the text its journal
 * starts with. OpeningBalance works on the characters themselves, moving the point between two
 * digit strings, and uses the float only as a fallback. Its result is what OpeningTransaction
 * writes as two postings. MissingDeclarations stands apart: it asks a parser that must already
 * have read the journal. No state is kept between calls.
 */
#include "season/opening.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "card/kinds.h"
#include "season/card_transaction.h"
#include "season/money.h"

namespace zr::season {

std::optional<Decimal> OpeningBalance(std::string_view typed, float value) {
  // The length is checked after rounding, and a minus sign or cents count: "1e355" fits in 356
  // characters, "-1e355" does not.
  const auto fitting = [](const Decimal& balance) -> std::optional<Decimal> {
    if (balance.ToString().size() > kLongestBalance) return std::nullopt;
    return balance;
  };
  // [sign] digits [. digits] [e [sign] digits], as the dialogue reads it.
  bool negative = false;
  if (!typed.empty() && (typed.front() == '-' || typed.front() == '+')) {
    negative = typed.front() == '-';
    typed.remove_prefix(1);
  }
  const std::size_t e = typed.find_first_of("eE");
  const std::string_view mantissa = typed.substr(0, e);
  if (mantissa.find_first_of("0123456789") == std::string_view::npos) {
    return fitting(RoundToCents(Decimal::FromFloat(value)));
  }
  long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view power = typed.substr(e + 1);
    // from_chars takes no '+', so the sign is removed by hand; `down` also decides between zero
    // and nullopt when the power overflows.
    const bool down = power.starts_with('-');
    if (power.starts_with('-') || power.starts_with('+')) power.remove_prefix(1);
    const auto [end, error] = std::from_chars(power.data(), power.data() + power.size(), exponent);
    if (error != std::errc() || end != power.data() + power.size()) {
      // More digits of power than a long holds: no money as typed.
      return down ? std::optional<Decimal>(Decimal()) : std::nullopt;
    }
    if (down) exponent = -exponent;
  }
  // The digits with the point moved by the exponent; a total moved further
  // than the longest balance has more digits than one can (or, moved down,
  // rounds to no cent).
  const std::size_t point = mantissa.find('.');
  std::string digits(mantissa.substr(0, point));
  std::string fraction(point == std::string_view::npos ? "" : mantissa.substr(point + 1));
  // With no nonzero digit the search gives npos, and min turns that into erasing all: "000"
  // becomes "".
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.size() + fraction.size() > kLongestNumber) return std::nullopt;
  // The cast keeps the comparison signed; unsigned, an exponent of -3 would count as huge. This
  // bound also limits the loops below.
  if (exponent > static_cast<long>(kLongestBalance)) {
    if (digits.empty() && fraction.find_first_not_of('0') == std::string::npos) return Decimal();
    return std::nullopt;
  }
  if (exponent < -static_cast<long>(kLongestBalance)) return Decimal();
  // "1.2345E+2" goes from "1" and "2345" to "123" and "45".
  for (; exponent > 0; --exponent) {
    digits += fraction.empty() ? '0' : fraction.front();
    if (!fraction.empty()) fraction.erase(0, 1);
  }
  for (; exponent < 0; ++exponent) {
    fraction.insert(0, 1, digits.empty() ? '0' : digits.back());
    if (!digits.empty()) digits.pop_back();
  }
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.size() > kLongestBalance) return std::nullopt;
  // `digits` is at most kLongestBalance long here, so the subtraction cannot wrap.
  fraction.resize(std::min<std::size_t>(fraction.size(), kLongestNumber - digits.size() - 1));
  const std::optional<Decimal> exact =
      Decimal::Parse((digits.empty() ? "0" : digits) + (fraction.empty() ? "" : "." + fraction));
  if (!exact) return fitting(RoundToCents(Decimal::FromFloat(value)));
  return fitting(RoundToCents(negative ? -*exact : *exact));
}

std::string MissingDeclarations(const JournalParser& declared) {
  std::string text;
  if (!declared.dollar_declared()) text += "commodity $\n    format $1,000.00\n\n";
  std::vector<std::string> accounts = {std::string(kCash), "equity:opening balances",
                                       "income:gate",      "income:merchandise",
                                       "expenses:arena",   "expenses:advertising"};
  // Duplicates are not removed: a kind sharing an account listed above would get it declared
  // twice.
  for (const CardKind& kind : kCardKinds) {
    if (!kind.account.empty()) accounts.emplace_back(kind.account);
  }
  accounts.emplace_back("income:rounding");
  bool any = false;
  for (const std::string& account : accounts) {
    if (declared.Declared(account)) continue;
    text += "account " + account + "\n";
    any = true;
  }
  if (any) text += "\n";
  return text;
}

// The two amounts cancel, and the assertion holds only if assets:cash stood at zero before.
std::string OpeningTransaction(const Decimal& balance, std::string_view date) {
  return std::string(date) + " opening balance\n" +
         PostingText("equity:opening balances", Dollars(-balance)) +
         PostingText(kCash, Dollars(balance), " = " + Dollars(balance));
}

}  // namespace zr::season
