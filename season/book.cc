#include "season/book.h"

#include <algorithm>
#include <vector>

#include "season/byte_tricks.h"
#include "season/refusals.h"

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

inline std::pair<const std::string*, Decimal*> Book::BalanceOf(const std::string& account) {
  // A season's entries post to their accounts in the same order, card
  // after card: the slot after the last one found is looked at first.
  for (std::size_t i = 0, slot = last_found_ + 1; i < recent_.size(); ++i, ++slot) {
    slot %= recent_.size();
    const auto& [name, balance] = recent_[slot];
    if (name != nullptr && SameBytes(*name, account)) {
      last_found_ = slot;
      return {name, balance};
    }
  }
  return BalanceLookedUp(account);
}

std::pair<const std::string*, Decimal*> Book::BalanceLookedUp(const std::string& account) {
  auto& [name, balance] = *balances_.try_emplace(account).first;
  recent_[next_recent_] = {&name, &balance};
  last_found_ = next_recent_;
  next_recent_ = (next_recent_ + 1) % recent_.size();
  return {&name, &balance};
}

bool Book::Apply(const Transaction& transaction, const Posting& posting, JournalError& error) {
  if (!posting.dollars()) {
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
    posted_plain_ = false;
    return true;
  }
  const auto [key, found] = BalanceOf(posting.account);
  Decimal& balance = *found;
  balance += *posting.amount;
  // Kept for a check in date order, by the key of its balance, which
  // stands as long as the book.
  Moved& moved = posted_.emplace_back(Moved{.account = key,
                                            .amount = {},
                                            .assertion = {},
                                            .asserted = posting.assertion.has_value(),
                                            .inclusive = posting.inclusive,
                                            .total = posting.total,
                                            .line = posting.line});
  if (!posting.amount->ToPlain(moved.amount) ||
      (posting.assertion && !posting.assertion->ToPlain(moved.assertion))) {
    posted_long_ = true;
  }
  // The key of assets:cash, once found, is told by its address.
  if (key == cash_key_ || (cash_key_ == nullptr && *key == kCash)) {
    cash_key_ = key;
    cash_ = balance;
    seen_ = true;
  }
  if (!posting.assertion) return true;
  // The balance itself, or (=*) a sum with the sub-accounts'.
  std::optional<Decimal> inclusive;
  if (posting.inclusive) inclusive = Balance(posting.account, true);
  const Decimal& actual = inclusive ? *inclusive : balance;
  const bool holds = actual == *posting.assertion;
  if (holds && posting.total && !others_.empty() &&
      HoldsOthers(posting.account, posting.inclusive)) {
    error = {posting.line != 0 ? posting.line : transaction.line,
             refusals::NotDollarsAlone(posting.account)};
    return false;
  }
  if (holds) return true;
  error = AssertionFault(transaction, posting, actual);
  return false;
}

JournalError Book::AssertionFault(const Transaction& transaction, const Posting& posting,
                                  const Decimal& actual) {
  // Named by the posting's line, as hledger names it.
  return {posting.line != 0 ? posting.line : transaction.line,
          refusals::AssertionFails(posting.account, *posting.assertion, actual)};
}

bool Book::Post(Transaction& transaction, JournalError& error) {
  // The postings' record takes the vector of the entry last dropped from
  // the recent ones: no allocation once they are as many as are kept.
  posted_ = std::move(spare_);
  posted_.clear();
  posted_plain_ = true;
  posted_long_ = false;
  if (!PostInFileOrder(transaction, error)) return false;
  return InDateOrder(transaction, error);
}

bool Book::InDateOrder(const Transaction& transaction, JournalError& error) {
  Recent entry{.date = {},
               .fixed = posted_long_                            ? Fixed::kLong
                        : !posted_plain_ || transaction.assigns ? Fixed::kAssignsOrOthers
                                                                : Fixed::kNo,
               .postings = std::move(posted_)};
  // Dates are read as YYYY-MM-DD; one of another length is none the book
  // can order.
  if (transaction.date.size() != entry.date.size()) {
    error = {transaction.line, refusals::NotNormalDate(transaction.date)};
    return false;
  }
  std::copy(transaction.date.begin(), transaction.date.end(), entry.date.begin());
  // hledger checks the assertions in date order, ledger in the file's: an
  // entry dated before others above it is read only when each assertion
  // holds both ways. In date order it stands after the entries of its date
  // or before, so only the later ones, kept among the recent, move.
  auto later = dated_.end();
  if (!latest_.empty() && transaction.date < latest_) {
    if (transaction.date < horizon_) {
      error = {transaction.line, refusals::TooFarBack(transaction.date, horizon_)};
      return false;
    }
    later = std::upper_bound(
        dated_.begin(), dated_.end(), transaction.date,
        [](const std::string& date, const Recent& recent) { return date < recent.day(); });
    Fixed fixed = entry.fixed;
    for (auto it = later; it != dated_.end() && fixed != Fixed::kLong; ++it) {
      if (it->fixed != Fixed::kNo) fixed = it->fixed;
    }
    if (fixed == Fixed::kLong) {
      error = {transaction.line, refusals::BackAmongLong(transaction.date, latest_)};
      return false;
    }
    if (fixed != Fixed::kNo) {
      error = {transaction.line, refusals::BackAmongAssignments(transaction.date, latest_)};
      return false;
    }
    // In date order this entry's postings, then the later ones'. Each
    // assertion there sees the balance now less what comes after it.
    std::vector<const Moved*> order;
    for (const Moved& moved : entry.postings) order.push_back(&moved);
    for (auto it = later; it != dated_.end(); ++it) {
      for (const Moved& moved : it->postings) order.push_back(&moved);
    }
    const auto counts = [](const std::string& name, const std::string& account, bool inclusive) {
      return name == account || (inclusive && name.size() > account.size() &&
                                 name.starts_with(account) && name[account.size()] == ':');
    };
    for (std::size_t i = 0; i < order.size(); ++i) {
      const Moved& checked = *order[i];
      if (!checked.asserted) continue;
      Decimal value = Balance(*checked.account, checked.inclusive);
      for (std::size_t j = i + 1; j < order.size(); ++j) {
        if (counts(*order[j]->account, *checked.account, checked.inclusive)) {
          value = value - Decimal::FromPlain(order[j]->amount);
        }
      }
      const Decimal asserted = Decimal::FromPlain(checked.assertion);
      if (value == asserted) continue;
      error = {checked.line,
               refusals::AssertionFailsInDateOrder(transaction.line, transaction.date,
                                                   *checked.account, asserted, value)};
      return false;
    }
  }
  if (latest_ < transaction.date) latest_ = transaction.date;
  dated_.insert(later, std::move(entry));
  if (dated_.size() > kRecent) {
    if (horizon_ < dated_.front().day()) horizon_ = dated_.front().day();
    spare_ = std::move(dated_.front().postings);
    dated_.pop_front();
  }
  return true;
}

bool Book::PostInFileOrder(Transaction& transaction, JournalError& error) {
  for (const Posting& posting : transaction.postings) {
    const std::string& account = posting.account;
    if (account.size() > kCash.size() && account.starts_with(kCash) &&
        account[kCash.size()] == ':') {
      error = {transaction.line, refusals::UnderCash(account)};
      return false;
    }
  }
  // As hledger: in a transaction without balance assignments the blank
  // amounts are worked out first and every posting then counts in order; in
  // one with assignments each assignment takes the balance it meets, and the
  // blank amounts count last.
  bool assigns = false, bracketed = false;
  for (const Posting& posting : transaction.postings) {
    if (!posting.amount && posting.assertion) assigns = true;
    if (posting.kind == Posting::Kind::kBalanced) bracketed = true;
  }
  transaction.assigns = assigns;
  const auto infer = [&] {
    for (const Posting::Kind kind : {Posting::Kind::kReal, Posting::Kind::kBalanced}) {
      if (kind == Posting::Kind::kBalanced && !bracketed) break;
      Decimal sum;
      Posting* blank = nullptr;
      // The sums of other commodities, each of which balances alone.
      std::vector<std::pair<std::string_view, Decimal>> others;
      for (Posting& posting : transaction.postings) {
        if (posting.kind != kind) continue;
        if (posting.amount && !posting.dollars()) {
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
          error = {transaction.line, std::string(refusals::kTwoBlanks)};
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
                   refusals::UnbalancedIn(kind == Posting::Kind::kBalanced, commodity)};
          return false;
        }
        if (blank->account == kCash) {
          error = {blank->line, std::string(refusals::kCashBlankOther)};
          return false;
        }
        blank->commodity = commodity;
        blank->amount = -other_sum;
        blank = nullptr;
      }
      if (blank != nullptr) {
        blank->amount = -sum;
      } else if (!sum.IsZero()) {
        error = {transaction.line, refusals::Unbalanced(kind == Posting::Kind::kBalanced, sum)};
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
