// The book of the season journal's balances: every account's balance through
// the transactions in order, as hledger keeps it, with balance assignments
// and blank amounts filled in and every balance assertion checked.
#ifndef ZR_SEASON_BOOK_H_
#define ZR_SEASON_BOOK_H_

#include <array>
#include <cstddef>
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

  Book() = default;
  // Moved, its balances stay where they are; a copy's would not.
  Book(Book&&) = default;
  Book& operator=(Book&&) = default;
  Book(const Book&) = delete;
  Book& operator=(const Book&) = delete;

 private:
  Decimal Balance(const std::string& account, bool inclusive) const;
  bool Apply(const Transaction& transaction, const Posting& posting, JournalError& error);

  // Whether `account` (and its sub-accounts when `inclusive`) holds an
  // amount of another commodity than $.
  bool HoldsOthers(const std::string& account, bool inclusive) const;

  // The balance of `account`, made zero when it is new.
  Decimal& BalanceOf(const std::string& account);

  std::unordered_map<std::string, Decimal> balances_;
  // The last accounts posted to, with their balances in balances_ (whose
  // elements stay where they are): a season posts to the same few, so most
  // postings find theirs here without hashing its name.
  std::array<std::pair<const std::string*, Decimal*>, 8> recent_ = {};
  std::size_t next_recent_ = 0;
  // Each account's balance of each other commodity, kept only for the
  // assertions (==) that say an account holds $ alone.
  std::unordered_map<std::string, std::vector<std::pair<std::string, Decimal>>> others_;
  Decimal cash_;
  bool seen_ = false;
};

}  // namespace zr::season

#endif  // ZR_SEASON_BOOK_H_
