#include "season/money.h"

namespace zr::season {

std::string Money(const Decimal& amount) {
  std::string cents = amount.Cents();
  const bool negative = cents.front() == '-';
  if (negative) cents.erase(0, 1);
  if (cents.size() < 3) cents.insert(0, 3 - cents.size(), '0');
  const std::string dollars = cents.substr(0, cents.size() - 2);
  std::string text = negative ? "-$" : "$";
  for (std::size_t i = 0; i < dollars.size(); ++i) {
    if (i > 0 && (dollars.size() - i) % 3 == 0) text += ',';
    text += dollars[i];
  }
  return text + "." + cents.substr(cents.size() - 2);
}

}  // namespace zr::season
