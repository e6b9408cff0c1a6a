#include "season/money.h"

namespace zr::season {

std::string Money(const Decimal& amount) {
  std::string cents = amount.Cents();
  const bool negative = cents.front() == '-';
  if (negative) cents.erase(0, 1);
  if (cents.size() < 3) cents.insert(0, 3 - cents.size(), '0');
  const std::string_view digits = cents;
  // Built by appending: g++ 12 warns falsely (-Wrestrict) on a literal + a
  // temporary string.
  std::string text = negative ? "-$" : "$";
  text += GroupThousands(digits.substr(0, digits.size() - 2));
  text += '.';
  text += digits.substr(digits.size() - 2);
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

}  // namespace zr::season
