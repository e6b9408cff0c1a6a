#include "season/plain_book.h"

#include <algorithm>
#include <utility>

#include "season/refusals.h"

namespace zr::season {
namespace {

// Whether `name` is `account` or, when `inclusive`, one of its sub-accounts.
bool Counts(const std::string& name, const std::string& account, bool inclusive) {
  if (name == account) return true;
  return inclusive && name.size() > account.size() && name.starts_with(account) &&
         name[account.size()] == ':';
}

// Whether `amount` has 38 digits or more, which the book's check in date
// order holds no room for.
bool IsLong(const Decimal& amount) {
  Decimal::Plain plain;
  return !amount.ToPlain(plain);
}

}  // namespace

Decimal PlainBook::Balance(const std::string& account, bool inclusive) const {
  Decimal sum;
  for (const auto& [name, balance] : balances_) {
    if (Counts(name, account, inclusive)) sum = sum + balance;
  }
  return sum;
}

bool PlainBook::HoldsOthers(const std::string& account, bool inclusive) const {
  for (const auto& [name, amounts] : others_) {
    if (!Counts(name, account, inclusive)) continue;
    for (const auto& [commodity, amount] : amounts) {
      if (!amount.IsZero()) return true;
    }
  }
  return false;
}

bool PlainBook::Post(Transaction& transaction, JournalError& error) {
  Recent entry;
  entry.date = transaction.date;
  if (!InFileOrder(transaction, entry, error)) return false;
  return InDateOrder(transaction, std::move(entry), error);
}

// --- In the file's order ---------------------------------------------------
// As hledger: in a transaction without balance assignments the blank amount
// is worked out first and every posting then counts in order; in one with
// assignments each assignment takes the balance it meets, and the blank
// amount counts last.

bool PlainBook::InFileOrder(Transaction& transaction, Recent& entry, JournalError& error) {
  for (const Posting& posting : transaction.postings) {
    if (Counts(posting.account, std::string(kCash), true) && posting.account != kCash) {
      error = {transaction.line, refusals::UnderCash(posting.account)};
      return false;
    }
  }
  bool bracketed = false;
  transaction.assigns = false;
  for (const Posting& posting : transaction.postings) {
    if (!posting.amount && posting.assertion) transaction.assigns = true;
    if (posting.kind == Posting::Kind::kBalanced) bracketed = true;
  }
  const auto fill_in = [&] {
    return FillInBlank(transaction, Posting::Kind::kReal, error) &&
           (!bracketed || FillInBlank(transaction, Posting::Kind::kBalanced, error));
  };
  if (!transaction.assigns) {
    if (!fill_in()) return false;
    for (const Posting& posting : transaction.postings) {
      if (!Apply(posting, entry, error)) return false;
    }
  } else {
    std::vector<bool> blank;
    for (Posting& posting : transaction.postings) {
      blank.push_back(!posting.amount && !posting.assertion);
      if (blank.back()) continue;
      if (!posting.amount) posting.amount = *posting.assertion - Balance(posting.account, false);
      if (!Apply(posting, entry, error)) return false;
    }
    if (!fill_in()) return false;
    for (std::size_t i = 0; i < transaction.postings.size(); ++i) {
      if (blank[i] && !Apply(transaction.postings[i], entry, error)) return false;
    }
  }
  entry.assigns_or_others = entry.assigns_or_others || transaction.assigns;
  return true;
}

// The postings of one kind (real, or bracketed) balance: each commodity's
// amounts add up to zero, the one blank amount taking what is left.
bool PlainBook::FillInBlank(Transaction& transaction, Posting::Kind kind, JournalError& error) {
  const bool bracketed = kind == Posting::Kind::kBalanced;
  Decimal sum;
  Posting* blank = nullptr;
  std::vector<std::pair<std::string, Decimal>> others;  // each commodity's sum, as first seen
  for (Posting& posting : transaction.postings) {
    if (posting.kind != kind) continue;
    if (!posting.amount) {
      if (blank != nullptr) {
        error = {transaction.line, std::string(refusals::kTwoBlanks)};
        return false;
      }
      blank = &posting;
    } else if (posting.dollars()) {
      sum = sum + *posting.amount;
    } else {
      auto found = std::find_if(others.begin(), others.end(), [&](const auto& other) {
        return other.first == posting.commodity;
      });
      if (found == others.end()) {
        others.emplace_back(posting.commodity, *posting.amount);
      } else {
        found->second = found->second + *posting.amount;
      }
    }
  }
  // Another commodity balances with its own alone: hledger gives the blank
  // amount what is left of it, and with none blank may take two
  // commodities for a price.
  for (const auto& [commodity, other_sum] : others) {
    if (other_sum.IsZero()) continue;
    if (blank == nullptr || !sum.IsZero() || others.size() > 1) {
      error = {transaction.line, refusals::UnbalancedIn(bracketed, commodity)};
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
    error = {transaction.line, refusals::Unbalanced(bracketed, sum)};
    return false;
  }
  return true;
}

// A posting counts in its account's balance, and its assertion is checked.
bool PlainBook::Apply(const Posting& posting, Recent& entry, JournalError& error) {
  if (!posting.dollars()) {
    Decimal& held = others_[posting.account][posting.commodity];
    held = held + *posting.amount;
    entry.assigns_or_others = true;
    return true;
  }
  Decimal& balance = balances_[posting.account];
  balance = balance + *posting.amount;
  entry.postings.push_back(
      {posting.account, *posting.amount, posting.assertion, posting.inclusive, posting.line});
  if (IsLong(*posting.amount) || (posting.assertion && IsLong(*posting.assertion))) {
    entry.long_amount = true;
  }
  if (posting.account == kCash) {
    cash_ = balance;
    seen_ = true;
  }
  if (!posting.assertion) return true;
  const Decimal actual = posting.inclusive ? Balance(posting.account, true) : balance;
  if (actual != *posting.assertion) {
    error = {posting.line, refusals::AssertionFails(posting.account, *posting.assertion, actual)};
    return false;
  }
  if (posting.total && HoldsOthers(posting.account, posting.inclusive)) {
    error = {posting.line, refusals::NotDollarsAlone(posting.account)};
    return false;
  }
  return true;
}

// --- In date order ---------------------------------------------------------
// hledger checks the assertions in date order, ledger in the file's: an
// entry dated before others above it is read only when each assertion holds
// both ways. In date order it stands after the entries of its date or
// before, so only the later ones, kept among the recent, move; and only
// when none of them (nor it) holds a balance assignment, another commodity
// or an amount too long to keep.

bool PlainBook::InDateOrder(const Transaction& transaction, Recent entry, JournalError& error) {
  if (transaction.date.size() != 10) {
    error = {transaction.line, refusals::NotNormalDate(transaction.date)};
    return false;
  }
  const std::string& date = transaction.date;
  auto later = recent_.end();
  if (!latest_.empty() && date < latest_) {
    if (date < horizon_) {
      error = {transaction.line, refusals::TooFarBack(date, horizon_)};
      return false;
    }
    later = std::upper_bound(
        recent_.begin(), recent_.end(), date,
        [](const std::string& day, const Recent& recent) { return day < recent.date; });
    bool long_amount = entry.long_amount, assigns_or_others = entry.assigns_or_others;
    for (auto it = later; it != recent_.end(); ++it) {
      long_amount = long_amount || it->long_amount;
      assigns_or_others = assigns_or_others || it->assigns_or_others;
    }
    if (long_amount) {
      error = {transaction.line, refusals::BackAmongLong(date, latest_)};
      return false;
    }
    if (assigns_or_others) {
      error = {transaction.line, refusals::BackAmongAssignments(date, latest_)};
      return false;
    }
    // In date order this entry's postings come first, then the later
    // ones': each assertion sees the balance now, less what comes after it.
    std::vector<const Kept*> order;
    for (const Kept& kept : entry.postings) order.push_back(&kept);
    for (auto it = later; it != recent_.end(); ++it) {
      for (const Kept& kept : it->postings) order.push_back(&kept);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
      const Kept& checked = *order[i];
      if (!checked.assertion) continue;
      Decimal value = Balance(checked.account, checked.inclusive);
      for (std::size_t j = i + 1; j < order.size(); ++j) {
        if (Counts(order[j]->account, checked.account, checked.inclusive)) {
          value = value - order[j]->amount;
        }
      }
      if (value == *checked.assertion) continue;
      error = {checked.line,
               refusals::AssertionFailsInDateOrder(transaction.line, date, checked.account,
                                                   *checked.assertion, value)};
      return false;
    }
  }
  if (latest_ < date) latest_ = date;
  recent_.insert(later, std::move(entry));
  if (recent_.size() > kRecent) {
    if (horizon_ < recent_.front().date) horizon_ = recent_.front().date;
    recent_.pop_front();
  }
  return true;
}

}  // namespace zr::season
