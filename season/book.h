// The book of the season journal's balances: every account's balance through
// the transactions in order, as hledger keeps it, with balance assignments
// and blank amounts filled in and every balance assertion checked.
#ifndef ZR_SEASON_BOOK_H_
#define ZR_SEASON_BOOK_H_

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "season/decimal.h"
#include "season/syntax.h"

namespace zr::season {

// Every account's balance through the transactions in order, as hledger
// keeps it: fills in balance assignments and the blank amount, checks that
// each transaction balances and that every balance assertion holds.
class Book {
 public:
  // Posts `transaction`, filling in its amounts. False, with the error, when
  // it cannot balance or an assertion fails.
  bool Post(Transaction& transaction, JournalError& error);
  // The balance of assets:cash.
  const Decimal& cash() const { return cash_; }
  // Whether any posting to assets:cash was seen.
  bool seen() const { return seen_; }

 private:
  Decimal Balance(const std::string& account, bool inclusive) const;
  bool Apply(const Transaction& transaction, const Posting& posting, JournalError& error);

  // Whether `account` (and its sub-accounts when `inclusive`) holds an
  // amount of another commodity than $.
  bool HoldsOthers(const std::string& account, bool inclusive) const;

  std::unordered_map<std::string, Decimal> balances_;
  // Each account's balance of each other commodity, kept only for the
  // assertions (==) that say an account holds $ alone.
  std::unordered_map<std::string, std::vector<std::pair<std::string, Decimal>>> others_;
  Decimal cash_;
  bool seen_ = false;
};

}  // namespace zr::season

#endif  // ZR_SEASON_BOOK_H_
