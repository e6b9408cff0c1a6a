#include "season/money.h"

namespace zr::season {

std::string PlainCents(const Decimal& amount) {
  std::string cents = amount.Cents();
  const bool negative = cents.front() == '-';
  if (negative) cents.erase(0, 1);
  if (cents.size() < 3) cents.insert(0, 3 - cents.size(), '0');
  cents.insert(cents.size() - 2, 1, '.');
  if (negative) cents.insert(0, 1, '-');
  return cents;
}

Decimal RoundToCents(const Decimal& amount) {
  const std::string cents = PlainCents(amount);
  // Decimal::Parse reads the sign and the point of PlainCents' form.
  return *Decimal::Parse(cents);
}

std::string Money(const Decimal& amount) {
  // Written in one pass from the count of cents ("-143270" -> "-$1,432.70"):
  // the history writes several amounts on each of a long season's rows.
  const std::string cents = amount.Cents();
  const bool negative = cents.front() == '-';
  const std::string_view digits = std::string_view(cents).substr(negative ? 1 : 0);
  const std::size_t whole = digits.size() > 2 ? digits.size() - 2 : 0;
  std::string text;
  text.reserve(digits.size() + whole / 3 + 6);
  text += negative ? "-$" : "$";
  if (whole == 0) text += '0';
  for (std::size_t i = 0; i < whole; ++i) {
    if (i > 0 && (whole - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  text += '.';
  if (digits.size() < 2) text += '0';
  text += digits.substr(whole);
  return text;
}

std::string ExactMoney(const Decimal& amount) {
  if (RoundToCents(amount) == amount) return Money(amount);
  const std::string exact = amount.ToString();  // "-3567.300048828125"
  const bool negative = exact.front() == '-';
  const std::string_view digits = std::string_view(exact).substr(negative ? 1 : 0);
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
  return RoundToCents(amount) == amount ? Dollars(amount) : ExactDollars(amount);
}

}  // namespace zr::season
