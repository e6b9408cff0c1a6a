#include "season/book.h"

#include <algorithm>
#include <vector>

#include "season/money.h"

namespace zr::season {

Decimal Book::Balance(const std::string& account, bool inclusive) const {
  if (!inclusive) {
    const auto found = balances_.find(account);
    return found == balances_.end() ? Decimal() : found->second;
  }
  Decimal sum;
  for (const auto& [name, balance] : balances_) {
    if (name == account || (name.starts_with(account) && name[account.size()] == ':')) {
      sum = sum + balance;
    }
  }
  return sum;
}

bool Book::HoldsOthers(const std::string& account, bool inclusive) const {
  for (const auto& [name, amounts] : others_) {
    const bool counts =
        name == account || (inclusive && name.starts_with(account) &&
                            name.size() > account.size() && name[account.size()] == ':');
    if (!counts) continue;
    for (const auto& [commodity, amount] : amounts) {
      if (!amount.IsZero()) return true;
    }
  }
  return false;
}

Decimal& Book::BalanceOf(const std::string& account) {
  for (const auto& [name, balance] : recent_) {
    if (name != nullptr && *name == account) return *balance;
  }
  auto& [name, balance] = *balances_.try_emplace(account).first;
  recent_[next_recent_] = {&name, &balance};
  next_recent_ = (next_recent_ + 1) % recent_.size();
  return balance;
}

bool Book::Apply(const Transaction& transaction, const Posting& posting, JournalError& error) {
  if (posting.commodity != "$") {
    // Another commodity: kept apart, for the assertions that say an
    // account holds $ alone.
    auto& amounts = others_[posting.account];
    auto found = std::find_if(amounts.begin(), amounts.end(),
                              [&](const auto& held) { return held.first == posting.commodity; });
    if (found == amounts.end()) {
      amounts.emplace_back(posting.commodity, *posting.amount);
    } else {
      found->second = found->second + *posting.amount;
    }
    return true;
  }
  Decimal& balance = BalanceOf(posting.account);
  balance += *posting.amount;
  if (posting.account == kCash) {
    cash_ = balance;
    seen_ = true;
  }
  if (!posting.assertion) return true;
  const Decimal actual = posting.inclusive ? Balance(posting.account, true) : balance;
  if (actual == *posting.assertion && posting.total && !others_.empty() &&
      HoldsOthers(posting.account, posting.inclusive)) {
    error = {posting.line != 0 ? posting.line : transaction.line,
             "the balance assertion (==) says " + posting.account +
                 " holds $ alone, but it holds another commodity too"};
    return false;
  }
  if (actual == *posting.assertion) return true;
  // Named by the posting's line, as hledger names it.
  error = {posting.line != 0 ? posting.line : transaction.line,
           "the balance assertion says " + posting.account + " is " +
               ExactMoney(*posting.assertion) + ", but the postings make it " + ExactMoney(actual)};
  return false;
}

bool Book::Post(Transaction& transaction, JournalError& error) {
  for (const Posting& posting : transaction.postings) {
    const std::string& account = posting.account;
    if (account.size() > kCash.size() && account.starts_with(kCash) &&
        account[kCash.size()] == ':') {
      error = {transaction.line,
               "the promotion's money is kept in assets:cash itself, not in " + account};
      return false;
    }
  }
  // As hledger: in a transaction without balance assignments the blank
  // amounts are worked out first and every posting then counts in order; in
  // one with assignments each assignment takes the balance it meets, and the
  // blank amounts count last.
  bool assigns = false;
  for (const Posting& posting : transaction.postings) {
    if (!posting.amount && posting.assertion) assigns = true;
  }
  const auto infer = [&] {
    for (const Posting::Kind kind : {Posting::Kind::kReal, Posting::Kind::kBalanced}) {
      Decimal sum;
      Posting* blank = nullptr;
      // The sums of other commodities, each of which balances alone.
      std::vector<std::pair<std::string_view, Decimal>> others;
      for (Posting& posting : transaction.postings) {
        if (posting.kind != kind) continue;
        if (posting.amount && posting.commodity != "$") {
          auto found = std::find_if(others.begin(), others.end(), [&](const auto& other) {
            return other.first == posting.commodity;
          });
          if (found == others.end()) {
            others.emplace_back(posting.commodity, *posting.amount);
          } else {
            found->second = found->second + *posting.amount;
          }
        } else if (posting.amount) {
          sum += *posting.amount;
        } else if (blank != nullptr) {
          error = {transaction.line, "a transaction may leave only one amount blank"};
          return false;
        } else {
          blank = &posting;
        }
      }
      for (const auto& [commodity, other_sum] : others) {
        if (other_sum.IsZero()) continue;
        // hledger gives the blank amount what is left of every commodity,
        // and with none blank it may take two commodities for a price.
        if (blank == nullptr || !sum.IsZero() || others.size() > 1) {
          error = {transaction.line,
                   std::string(kind == Posting::Kind::kReal ? "the transaction"
                                                            : "its bracketed postings") +
                       " does not balance in " +
                       (commodity.empty() ? std::string("its amounts without a commodity")
                                          : std::string(commodity)) +
                       " (an amount of another commodity balances with its own alone)"};
          return false;
        }
        if (blank->account == kCash) {
          error = {blank->line,
                   "assets:cash holds the promotion's $ alone, and its blank "
                   "amount would take another commodity's"};
          return false;
        }
        blank->commodity = commodity;
        blank->amount = -other_sum;
        blank = nullptr;
      }
      if (blank != nullptr) {
        blank->amount = -sum;
      } else if (!sum.IsZero()) {
        error = {transaction.line,
                 std::string(kind == Posting::Kind::kReal ? "the transaction"
                                                          : "its bracketed postings") +
                     " does not balance: the amounts add up to " + ExactDollars(sum) +
                     " (is it cut short?)"};
        return false;
      }
    }
    return true;
  };
  if (!assigns) {
    if (!infer()) return false;
    for (const Posting& posting : transaction.postings) {
      if (!Apply(transaction, posting, error)) return false;
    }
    return true;
  }
  std::vector<bool> blank(transaction.postings.size());
  for (std::size_t i = 0; i < transaction.postings.size(); ++i) {
    Posting& posting = transaction.postings[i];
    if (!posting.amount && !posting.assertion) {
      blank[i] = true;
      continue;
    }
    if (!posting.amount) posting.amount = *posting.assertion - Balance(posting.account, false);
    if (!Apply(transaction, posting, error)) return false;
  }
  if (!infer()) return false;
  for (std::size_t i = 0; i < transaction.postings.size(); ++i) {
    if (blank[i] && !Apply(transaction, transaction.postings[i], error)) return false;
  }
  return true;
}

}  // namespace zr::season
