#include "season/entry.h"

#include <algorithm>
#include <optional>

#include "season/card_record.h"

namespace zr::season {
namespace {

// The accounts of a card's live event: what its house gate is made of.
bool IsLiveEventAccount(std::string_view account) {
  return account == "income:gate" || account == "income:merchandise" ||
         account == "expenses:arena" || account == "expenses:advertising";
}

}  // namespace

Entry EntryOf(const Transaction& transaction, const Decimal& total, bool reversed) {
  Entry entry;
  entry.date = transaction.date;
  entry.late = !transaction.date2.empty() && transaction.date2 < transaction.date;
  entry.show_date = entry.late ? transaction.date2 : transaction.date;
  entry.name = transaction.description;
  entry.total = total;
  bool opening = false;
  for (const Posting& posting : transaction.postings) {
    if (posting.commodity != "$") continue;  // no figure of the promotion's money
    const Decimal& amount = *posting.amount;
    if (posting.account == kCash) entry.change = entry.change + amount;
    if (IsLiveEventAccount(posting.account)) entry.house = entry.house - amount;
    if (IsBroadcastAccount(posting.account)) entry.broadcast = entry.broadcast - amount;
    if (posting.account == "equity:opening balances") opening = true;
  }
  if (IsCard(transaction)) {
    entry.kind = Entry::Kind::kCard;
    entry.type = TagValue(transaction.comment, "type").value_or("other");
    entry.attendance = TagValue(transaction.comment, "attendance").value_or("");
    entry.reversed = reversed;
  } else {
    // Only a card's figures are its house gate and broadcast revenue.
    entry.house = Decimal();
    entry.broadcast = Decimal();
    if (IsReversal(transaction)) {
      entry.kind = Entry::Kind::kReversal;
    } else if (opening && transaction.description == "opening balance") {
      entry.kind = Entry::Kind::kOpening;
    }
  }
  return entry;
}

void ReversedCards::See(const Transaction& transaction) { cards_.See(transaction); }

void ReversedCards::Finish() {}

bool ReversedCards::Reversed(std::size_t line) const { return cards_.Reversed(line); }

}  // namespace zr::season
