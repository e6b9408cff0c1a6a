/*
 * Turns Decimal amounts into dollar text, rounded to cents or with their full fraction, with or
 * without commas. Amounts whose cents Cents64 can give as a 64-bit count are written backwards
 * into a caller's buffer by WriteCents. When it gives none, the short forms return an empty view
 * and the string forms work from the digits of Decimal::Cents instead. The exact forms compare an
 * amount with its rounded value to choose how many decimals to show.
 */
#include "season/money.h"

#include <cstdint>

namespace zr::season {

namespace {

// The digits of 0 to 99, two by two.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Two digits of `value` (below 100), written backwards from `at`.
char* PutPair(std::uint64_t value, char* at) {
  at -= 2;
  at[0] = kPairs[2 * value];
  at[1] = kPairs[2 * value + 1];
  return at;
}

// A count of cents with two decimals, grouped by commas (`grouped`) or
// not, written backwards from `at`; the start of the text.
char* WriteCents(std::uint64_t cents, bool grouped, char* at) {
  // Nothing here checks for room: the largest 64-bit count takes 26 characters with its commas,
  // and callers add up to two more for the signs.
  at = PutPair(cents % 100, at);
  *--at = '.';
  std::uint64_t dollars = cents / 100;
  // Three digits at a time while more come before them.
  for (; dollars >= 1000; dollars /= 1000) {
    const std::uint64_t group = dollars % 1000;
    // Inner groups keep their zeros: 1005 dollars gives the group 5, written "005" before the
    // comma and the "1".
    at = PutPair(group % 100, at);
    *--at = static_cast<char>('0' + group / 100);
    if (grouped) *--at = ',';
  }
  if (dollars >= 100) {
    at = PutPair(dollars % 100, at);
    *--at = static_cast<char>('0' + dollars / 100);
  } else if (dollars >= 10) {
    at = PutPair(dollars, at);
  } else {
    *--at = static_cast<char>('0' + dollars);
  }
  return at;
}

}  // namespace

// The view points into the end of `buffer`, has no terminating zero and lasts only as long as the
// buffer. Zero still gives "0.00", so an empty view can only mean that Cents64 failed.
std::string_view ShortPlainCents(const Decimal& amount, char (&buffer)[kShortMoney], bool& exact) {
  std::uint64_t cents = 0;
  if (!amount.Cents64(cents, exact)) return {};
  char* at = WriteCents(cents, false, buffer + sizeof buffer);
  // A negative amount that comes to 0 cents shows no minus sign.
  if (amount.negative() && cents != 0) *--at = '-';
  return std::string_view(at, static_cast<std::size_t>(buffer + sizeof buffer - at));
}

std::string PlainCents(const Decimal& amount) {
  char buffer[kShortMoney];
  bool exact = true;
  if (const std::string_view text = ShortPlainCents(amount, buffer, exact); !text.empty()) {
    return std::string(text);
  }
  std::string cents = amount.Cents();
  const bool negative = cents.front() == '-';
  // The sign comes off first so that the padding zeros land between it and the digits: "-5"
  // becomes "5", "005", "0.05", then "-0.05".
  if (negative) cents.erase(0, 1);
  if (cents.size() < 3) cents.insert(0, 3 - cents.size(), '0');
  cents.insert(cents.size() - 2, 1, '.');
  if (negative) cents.insert(0, 1, '-');
  return cents;
}

// Going through the text makes the result the very value that PlainCents shows.
Decimal RoundToCents(const Decimal& amount) {
  const std::string cents = PlainCents(amount);
  // Decimal::Parse reads the sign and the point of PlainCents' form.
  return *Decimal::Parse(cents);
}

std::string_view ShortMoney(const Decimal& amount, char (&buffer)[kShortMoney]) {
  std::uint64_t cents = 0;
  bool exact = true;
  if (!amount.Cents64(cents, exact)) return {};
  return CentsMoney(cents, amount.negative(), buffer);
}

std::string_view CentsMoney(std::uint64_t cents, bool negative, char (&buffer)[kShortMoney]) {
  // Written from the end: the cents, the point, the dollars in groups of
  // three (at least "0"), the dollar sign and the minus sign.
  char* at = WriteCents(cents, true, buffer + kShortMoney);
  *--at = '$';
  if (negative && cents != 0) *--at = '-';
  return std::string_view(at, static_cast<std::size_t>(buffer + kShortMoney - at));
}

void AppendMoney(std::string& text, const Decimal& amount) {
  char buffer[kShortMoney];
  if (const std::string_view money = ShortMoney(amount, buffer); !money.empty()) {
    text += money;
    return;
  }
  // Written in one pass from the count of cents ("-143270" -> "-$1,432.70").
  const std::string cents = amount.Cents();
  const bool negative = cents.front() == '-';
  const std::string_view digits = std::string_view(cents).substr(negative ? 1 : 0);
  const std::size_t whole = digits.size() > 2 ? digits.size() - 2 : 0;
  // whole / 3 covers the commas, and 6 the signs, the point and the padding zeros.
  text.reserve(text.size() + digits.size() + whole / 3 + 6);
  text += negative ? "-$" : "$";
  if (whole == 0) text += '0';
  for (std::size_t i = 0; i < whole; ++i) {
    // A comma goes in where the dollar digits left are a multiple of three: with 4 digits, before
    // the second.
    if (i > 0 && (whole - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  text += '.';
  if (digits.size() < 2) text += '0';
  text += digits.substr(whole);
}

std::string Money(const Decimal& amount) {
  std::string text;
  AppendMoney(text, amount);
  return text;
}

std::string ExactMoney(const Decimal& amount) {
  if (RoundToCents(amount) == amount) return Money(amount);
  const std::string exact = amount.ToString();  // "-3567.300048828125"
  const bool negative = exact.front() == '-';
  const std::string_view digits = std::string_view(exact).substr(negative ? 1 : 0);
  // A whole amount equals its rounded value and has already returned, so a fraction remains here,
  // and only the digits before its point are grouped.
  const std::size_t point = digits.find('.');
  std::string text = negative ? "-$" : "$";
  text += GroupThousands(digits.substr(0, point));
  text += digits.substr(point);
  return text;
}

std::string GroupThousands(std::string_view digits) {
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// The minus sign follows the dollar sign here, as in "$-5.00", while Money writes "-$5.00".
std::string Dollars(const Decimal& amount) {
  std::string text = "$";
  text += PlainCents(amount);
  return text;
}

std::string ExactDollars(const Decimal& amount) {
  std::string text = "$";
  text += amount.ToString();
  return text;
}

std::string CentsOrExact(const Decimal& amount) {
  std::uint64_t cents = 0;
  if (bool exact = true; amount.Cents64(cents, exact)) {
    return exact ? Dollars(amount) : ExactDollars(amount);
  }
  // Without a 64-bit count there is no `exact` flag to go by, so the rounded value is compared
  // instead.
  return RoundToCents(amount) == amount ? Dollars(amount) : ExactDollars(amount);
}

}  // namespace zr::season
