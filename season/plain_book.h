// The season journal's balances kept plainly, as the book (book.h) keeps
// them, for the plain reader (plain_journal.h): every account's balance by
// its name, every recent entry kept whole, nothing looked up by address. On
// every journal it fills in, accepts and refuses what the book does.
#ifndef ZR_SEASON_PLAIN_BOOK_H_
#define ZR_SEASON_PLAIN_BOOK_H_

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "season/decimal.h"
#include "season/syntax.h"

namespace zr::season {

class PlainBook {
 public:
  // Posts `transaction`, filling in its blank amounts and balance
  // assignments. False, with the error, when it cannot balance or an
  // assertion fails, in the file's order or in date order.
  //   "2026-12-01 x / assets:cash $5 / e" -> true, e's amount -5, cash 5
  bool Post(Transaction& transaction, JournalError& error);
  // The balance of assets:cash, and whether any posting was to it.
  const Decimal& cash() const { return cash_; }
  bool seen() const { return seen_; }

 private:
  // A $ posting of an entry, kept to check its assertion again in date
  // order.
  struct Kept {
    std::string account;
    Decimal amount;
    std::optional<Decimal> assertion;
    bool inclusive = false;
    std::size_t line = 0;
  };
  // A recent entry, in date order among the others.
  struct Recent {
    std::string date;
    bool assigns_or_others = false;  // a balance assignment, or another commodity than $
    bool long_amount = false;        // an amount of 38 digits or more
    std::vector<Kept> postings;
  };
  // How many recent entries are kept: an entry dated before one further
  // back in date order is refused.
  static constexpr std::size_t kRecent = 1024;

  // The balances, in the file's order.
  bool InFileOrder(Transaction& transaction, Recent& entry, JournalError& error);
  bool FillInBlank(Transaction& transaction, Posting::Kind kind, JournalError& error);
  bool Apply(const Posting& posting, Recent& entry, JournalError& error);
  // The assertions again, in date order, for an entry dated before others.
  bool InDateOrder(const Transaction& transaction, Recent entry, JournalError& error);

  // The $ balance of `account`, and (`inclusive`) its sub-accounts'.
  Decimal Balance(const std::string& account, bool inclusive) const;
  // Whether `account` (and its sub-accounts when `inclusive`) holds
  // another commodity than $.
  bool HoldsOthers(const std::string& account, bool inclusive) const;

  std::map<std::string, Decimal> balances_;
  std::map<std::string, std::map<std::string, Decimal>> others_;  // by account, by commodity
  Decimal cash_;
  bool seen_ = false;
  std::deque<Recent> recent_;  // in date order (stable: the file's among one date)
  std::string latest_;         // the latest date posted
  std::string horizon_;        // the latest date of an entry no longer among the recent
};

}  // namespace zr::season

#endif  // ZR_SEASON_PLAIN_BOOK_H_
