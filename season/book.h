// The book of the season journal's balances: every account's balance through
// the transactions in order, as hledger keeps it, with balance assignments
// and blank amounts filled in and every balance assertion checked.
#ifndef ZR_SEASON_BOOK_H_
#define ZR_SEASON_BOOK_H_

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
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
  // The $ posting of a recent entry, as its assertion is checked again in
  // date order: plain words, so that the entries kept, whose memory is
  // seldom touched again, are dropped and overwritten without reading them.
  struct Moved {
    const std::string* account;  // a key of balances_
    Decimal::Plain amount;
    Decimal::Plain assertion;  // when `asserted`
    bool asserted;
    bool inclusive;
    bool total;
    std::size_t line;
  };
  // Why an entry cannot be moved in date order.
  enum class Fixed : unsigned char {
    kNo,
    kAssignsOrOthers,  // a balance assignment, or another commodity than $
    kLong,             // an amount of 38 digits or more, which has no plain form
  };
  // A recent entry: its date and $ postings.
  struct Recent {
    std::array<char, 10> date;  // YYYY-MM-DD
    Fixed fixed;
    std::vector<Moved> postings;
    std::string_view day() const { return {date.data(), date.size()}; }
  };
  // How many recent entries are kept: an entry dated before one further
  // back in date order is refused.
  static constexpr std::size_t kRecent = 1024;

  bool PostInFileOrder(Transaction& transaction, JournalError& error);
  // Checks the assertions again in hledger's order when `transaction` is
  // dated before an entry above it, and keeps it among the recent.
  bool InDateOrder(const Transaction& transaction, JournalError& error);
  Decimal Balance(const std::string& account, bool inclusive) const;
  bool Apply(const Transaction& transaction, const Posting& posting, JournalError& error);

  // Whether `account` (and its sub-accounts when `inclusive`) holds an
  // amount of another commodity than $.
  bool HoldsOthers(const std::string& account, bool inclusive) const;

  // The key and the balance of `account`, made zero when it is new.
  std::pair<const std::string*, Decimal*> BalanceOf(const std::string& account);
  // The same, for an account not among the recent ones.
  std::pair<const std::string*, Decimal*> BalanceLookedUp(const std::string& account);
  // The fault of an assertion on `posting` that does not hold, the balance
  // being `actual`.
  static JournalError AssertionFault(const Transaction& transaction, const Posting& posting,
                                     const Decimal& actual);

  std::unordered_map<std::string, Decimal> balances_;
  // The last accounts posted to, with their balances in balances_ (whose
  // elements stay where they are): a season posts to the same few, so most
  // postings find theirs here without hashing its name.
  std::array<std::pair<const std::string*, Decimal*>, 8> recent_ = {};
  std::size_t next_recent_ = 0;
  std::size_t last_found_ = 0;  // the slot of the account posted to last
  // Each account's balance of each other commodity, kept only for the
  // assertions (==) that say an account holds $ alone.
  std::unordered_map<std::string, std::vector<std::pair<std::string, Decimal>>> others_;
  Decimal cash_;
  const std::string* cash_key_ = nullptr;  // assets:cash's key in balances_, once posted to
  bool seen_ = false;
  std::deque<Recent> dated_;   // in date order, the stable order hledger sorts by
  std::string latest_;         // the latest date posted
  std::string horizon_;        // the latest date of an entry no longer among the recent
  std::vector<Moved> posted_;  // the $ postings of the entry being posted, in order
  bool posted_plain_ = true;   // and whether it holds no other commodity
  bool posted_long_ = false;   // and whether an amount has no plain form
  std::vector<Moved> spare_;   // the postings' vector of the entry last dropped
};

}  // namespace zr::season

#endif  // ZR_SEASON_BOOK_H_
