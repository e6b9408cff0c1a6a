/*
 * Turns a journal transaction into a row of figures, then adjusts rows for reversals and
 * amendments that stand later in the journal. FillEntry reads one transaction alone: it sums the
 * postings, then picks the kind from the tags. CardMarks needs the whole season first: See takes
 * the transactions in order, Finish pairs amendments with their cards, and Correct then edits the
 * rows in that same order. Correct carries a running sum, moved_, from a corrected card's row to
 * its amendments' rows, so a further pass has to begin with Rewind.
 */
#include "season/entry.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "card/kinds.h"
#include "season/byte_tricks.h"
#include "season/card_reversals.h"
#include "season/card_tags.h"

namespace zr::season {
namespace {

// The accounts of a card's live event: what its house gate is made of.
bool IsLiveEventAccount(std::string_view account) {
  return account == "income:gate" || account == "income:merchandise" ||
         account == "expenses:arena" || account == "expenses:advertising";
}

// Adds `amount` to a sum of cents; false when it is not whole cents or the
// sum would leave 64 bits.
bool AddCents(long long& sum, const Decimal& amount) {
  std::uint64_t cents = 0;
  bool exact = false;
  // The cap at INT64_MAX keeps both the cast and the negation below in range. When the sum
  // overflows, the builtin still stores the wrapped value, so after false the caller must drop the
  // sum.
  if (!amount.Cents64(cents, exact) || !exact || cents > INT64_MAX) return false;
  const auto value = static_cast<long long>(cents);
  return !__builtin_add_overflow(sum, amount.negative() ? -value : value, &sum);
}

// The amount of -`cents` cents.
Decimal NegatedCents(long long cents) {
  // Subtracting from unsigned zero gives the magnitude even of the lowest 64-bit value, which has
  // no positive counterpart. The last argument flips the sign: postings of -295750, -70980, 500000
  // and 10000 cents sum to 143270, which comes out as -1432.70.
  const auto magnitude = cents < 0 ? 0 - static_cast<unsigned long long>(cents)
                                   : static_cast<unsigned long long>(cents);
  return Decimal::FromUnits(magnitude, 2, cents > 0);
}

}  // namespace

std::string ReversedAmong(std::size_t reversed) {
  return reversed == 0 ? std::string() : " (" + std::to_string(reversed) + " reversed)";
}

Entry EntryOf(const Transaction& transaction, const Decimal& total, bool reversed) {
  Entry entry;
  FillEntry(transaction, total, reversed, entry);
  return entry;
}

bool EnteredLate(const Transaction& transaction) {
  // ISO dates sort as text, so a string comparison is enough. An empty date2 would sort before any
  // date, hence the test for it first.
  return !transaction.date2.empty() && transaction.date2 < transaction.date;
}

void FillEntry(const Transaction& transaction, const Decimal& total, bool reversed, Entry& entry) {
  FillEntry(transaction, total, reversed, CardTagsOf(transaction), entry);
}

void FillEntry(const Transaction& transaction, const Decimal& total, bool reversed,
               const CardTags& tags, Entry& entry) {
  Assign(entry.date, transaction.date);
  entry.late = EnteredLate(transaction);
  Assign(entry.show_date, entry.late ? transaction.date2 : transaction.date);
  Assign(entry.name, transaction.description);
  entry.total = total;
  entry.change = Decimal();
  entry.house = Decimal();
  entry.broadcast = Decimal();
  entry.reversed = false;
  bool opening = false;
  // The house gate and the broadcast revenue summed in cents while each
  // amount is whole cents within 64 bits (as every card's are), else again
  // as Decimals.
  long long house = 0, broadcast = 0;
  bool in_cents = true, cash_seen = false;
  for (const Posting& posting : transaction.postings) {
    if (!posting.dollars()) continue;  // no figure of the promotion's money
    const Decimal& amount = *posting.amount;
    if (posting.account == kCash) {
      // The first of them is the change itself, as a sum from zero would be.
      if (cash_seen) {
        entry.change += amount;
      } else {
        entry.change = amount;
        cash_seen = true;
      }
    } else if (IsLiveEventAccount(posting.account)) {
      // Once one amount fails, the && stops further adding to either sum, and both are worked out
      // again below.
      in_cents = in_cents && AddCents(house, amount);
    } else if (IsBroadcastAccount(posting.account)) {
      in_cents = in_cents && AddCents(broadcast, amount);
    } else if (posting.account == std::string_view("equity:opening balances")) {
      opening = true;
    }
  }
  if (in_cents) {
    entry.house = NegatedCents(house);
    entry.broadcast = NegatedCents(broadcast);
  } else {
    // Starts from the zeros set above, not from the partial cent sums, and skips the same postings
    // as the first loop.
    for (const Posting& posting : transaction.postings) {
      if (!posting.dollars()) continue;
      if (IsLiveEventAccount(posting.account)) entry.house += -*posting.amount;
      if (IsBroadcastAccount(posting.account)) entry.broadcast += -*posting.amount;
    }
  }
  // Tested before the card tag and left by an early return, so that the house and broadcast
  // differences survive; the last branch below would clear them. The `reversed` argument is not
  // used here: Correct sets that mark.
  if (tags.amends) {
    // Its figures are the differences it makes to its card's.
    entry.kind = Entry::Kind::kAmendment;
    Assign(entry.type, tags.type.value_or(kOtherCardType));
    Assign(entry.attendance, tags.attendance.value_or(""));
    entry.number = *tags.amends;
    entry.amended = false;
    entry.on_card = false;
    entry.replaced = Decimal();
    return;
  }
  entry.amended = false;
  entry.on_card = false;
  entry.replaced = Decimal();
  if (tags.card) {
    entry.kind = Entry::Kind::kCard;
    Assign(entry.type, tags.type.value_or(kOtherCardType));
    Assign(entry.attendance, tags.attendance.value_or(""));
    entry.reversed = reversed;
    entry.number = tags.number.value_or(0);
  } else {
    // Only a card's figures are its house gate and broadcast revenue.
    entry.house = Decimal();
    entry.broadcast = Decimal();
    entry.type.clear();
    entry.attendance.clear();
    entry.number = 0;
    if (tags.reverses) {
      entry.kind = Entry::Kind::kReversal;
    } else if (opening && transaction.description == "opening balance") {
      entry.kind = Entry::Kind::kOpening;
    } else {
      entry.kind = Entry::Kind::kOther;
    }
  }
}

void CardMarks::See(const Transaction& transaction) { See(transaction, CardTagsOf(transaction)); }

void CardMarks::See(const Transaction& transaction, const CardTags& tags) {
  cards_.See(transaction, tags);
  if (!tags.amends) return;
  FillEntry(transaction, Decimal(), false, tags, scratch_);
  // Journal order makes amended_ ascend by line, which the binary search in Correct relies on.
  amended_.push_back({.line = transaction.line,
                      .number = *tags.amends,
                      .house = scratch_.house,
                      .broadcast = scratch_.broadcast,
                      .change = scratch_.change,
                      .type = scratch_.type,
                      .attendance = scratch_.attendance});
}

// Runs once, after the last See: whether an amendment stands can depend on a reversal further
// down, and a second run would add the differences to corrections_ again.
void CardMarks::Finish() {
  for (Amended& amendment : amended_) {
    if (cards_.AmendmentReversed(amendment.line)) continue;
    const std::optional<CardReversals::Numbered> card = cards_.CardNumbered(amendment.number);
    // The card must exist, not be taken back and not come after the amendment. An amendment that
    // fails here keeps `standing` false, and Correct leaves its figures alone.
    if (!card || card->reversed || card->line > amendment.line) continue;
    amendment.standing = true;
    auto correction =
        std::find_if(corrections_.begin(), corrections_.end(),
                     [&](const Correction& each) { return each.card_line == card->line; });
    if (correction == corrections_.end()) {
      corrections_.push_back({.card_line = card->line});
      correction = corrections_.end() - 1;
    }
    correction->house += amendment.house;
    correction->broadcast += amendment.broadcast;
    correction->change += amendment.change;
    // Differences add up, but type and attendance are overwritten, so the last standing amendment
    // decides them.
    correction->type = amendment.type;
    correction->attendance = amendment.attendance;
  }
  // Cards enter the list in the order of their first standing amendment, so it needs sorting for
  // the binary searches by card_line.
  std::sort(corrections_.begin(), corrections_.end(),
            [](const Correction& a, const Correction& b) { return a.card_line < b.card_line; });
}

bool CardMarks::Reversed(std::size_t line) const {
  return cards_.Reversed(line) || cards_.AmendmentReversed(line);
}

void CardMarks::Correct(std::size_t line, Entry& entry) {
  entry.reversed = entry.reversed || Reversed(line);
  if (corrections_.empty()) return;
  if (entry.kind == Entry::Kind::kCard) {
    const auto correction = std::lower_bound(
        corrections_.begin(), corrections_.end(), line,
        [](const Correction& each, std::size_t wanted) { return each.card_line < wanted; });
    if (correction != corrections_.end() && correction->card_line == line && !entry.reversed) {
      correction->stood = entry;
      entry.house += correction->house;
      entry.broadcast += correction->broadcast;
      entry.change += correction->change;
      entry.type = correction->type;
      entry.attendance = correction->attendance;
      entry.amended = true;
      // From here until its amendments' rows, totals run ahead of the journal by this change.
      // Balances of 1.00, 2.00 and 5.00 for a card, another card and a 3.00 amendment of the first
      // become 4.00, 5.00 and 5.00.
      moved_ += correction->change;
    }
  } else if (entry.kind == Entry::Kind::kAmendment) {
    const auto amendment = std::lower_bound(
        amended_.begin(), amended_.end(), line,
        [](const Amended& each, std::size_t wanted) { return each.line < wanted; });
    if (amendment != amended_.end() && amendment->line == line && amendment->standing) {
      // Both lookups find their target, since Finish sets `standing` only once the card is found,
      // and then makes its correction.
      const std::size_t card_line = cards_.CardNumbered(amendment->number)->line;
      const auto correction = std::lower_bound(
          corrections_.begin(), corrections_.end(), card_line,
          [](const Correction& each, std::size_t wanted) { return each.card_line < wanted; });
      // A reference, so that the next amendment of this card sees the updated figures. With a card
      // at -1432.70 and amendments of +1450.00 and +100.00, the card shows 117.30, the first
      // amendment replaces -1432.70 and the second 17.30.
      Entry& stood = correction->stood;
      // What it replaced, then what the card stands at after it.
      entry.type = stood.type;
      entry.attendance = stood.attendance;
      entry.house = stood.house;
      entry.broadcast = stood.broadcast;
      entry.replaced = stood.change;
      stood.house += amendment->house;
      stood.broadcast += amendment->broadcast;
      stood.change += amendment->change;
      stood.type = amendment->type;
      stood.attendance = amendment->attendance;
      // The journal's balance holds this change from this row on, so it no longer has to be added.
      moved_ += -amendment->change;
      entry.change = Decimal();
      entry.on_card = true;
    }
  }
  entry.total += moved_;
}

}  // namespace zr::season
