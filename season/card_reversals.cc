/*
 * Replays a season's transactions in journal order to tell which cards and amendments still stand,
 * and writes the transaction that takes a card back. See sorts each transaction by its tags into a
 * card, an amendment or a reversal; a reversal sets a flag on an earlier entry, and nothing is
 * ever removed. The queries then read those entries, some by binary search on the line, so
 * transactions must be seen in rising line order. ReversalTransaction keeps no state, but the tag
 * it writes is in the form that See reads back.
 */
#include "season/card_reversals.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "season/money.h"
#include "season/seal.h"

namespace zr::season {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A card's date and description, hashed (FNV-1a) to name it in a few bytes.
std::uint64_t NameOf(std::string_view date, std::string_view description) {
  std::uint64_t hash = 0xcbf29ce484222325;
  const auto add = [&hash](std::string_view text) {
    for (const char c : text) {
      // Through unsigned char, since a signed char above 0x7f would be sign-extended and change
      // the upper bits of the hash.
      hash ^= static_cast<unsigned char>(c);
      hash *= 0x100000001b3;
    }
  };
  add(date);
  // A zero byte between the two marks where the date ends, so that text moved across the boundary
  // gives other input to the hash.
  add(std::string_view("\0", 1));
  add(description);
  return hash;
}

}  // namespace

std::size_t CardReversals::standing() const {
  std::size_t count = 0;
  for (const Card& card : cards_) count += card.reversed ? 0 : 1;
  return count;
}

void CardReversals::See(const Transaction& transaction) {
  See(transaction, CardTagsOf(transaction));
}

void CardReversals::See(const Transaction& transaction, const CardTags& tags) {
  // Cleared before any return, so that taken_back() speaks of this transaction alone.
  taken_back_.reset();
  // Amendments are tested first: one may carry a type: tag as well, and returning here keeps it
  // out of cards_ and out of the numbering.
  if (tags.amends) {
    amendments_.push_back({.name = NameOf(transaction.date, transaction.description),
                           .line = static_cast<std::uint32_t>(transaction.line),
                           .number = static_cast<std::uint32_t>(*tags.amends) & 0x7fff'ffffu,
                           .reversed = 0});
    return;
  }
  if (tags.card) {
    // A card without a number takes the one after the highest before it.
    const std::size_t number = tags.number.value_or(highest_ + 1);
    // Only a higher number moves the mark: cards without a number, with card:4, and without one
    // again become 1, 4 and 5.
    if (number > highest_) highest_ = number;
    cards_.push_back({.name = NameOf(transaction.date, transaction.description),
                      .line = static_cast<std::uint32_t>(transaction.line),
                      .number = static_cast<std::uint32_t>(number) & 0x7fff'ffffu,
                      .reversed = 0});
    return;
  }
  if (!tags.reverses) return;
  ++reversals_;
  const std::string_view comment = transaction.comment;
  const std::string_view named = *tags.reverses;
  // The last card standing that `matches`; false when there is none.
  const auto take_back = [this](auto matches) {
    // From the newest back, so that of two cards with the same name the later is taken back first,
    // and a second such reversal reaches the earlier.
    for (auto card = cards_.rbegin(); card != cards_.rend(); ++card) {
      if (!card->reversed && matches(*card)) {
        card->reversed = 1;
        taken_back_ = card->line;
        return true;
      }
    }
    return false;
  };
  // "7" or "7 (date description)": by number.
  std::size_t digits = 0;
  while (digits < named.size() && IsDigit(named[digits])) ++digits;
  // Nine digits at most fit the 31 bits of Card::number. A date fails the test, as the digits of
  // "2026-12-02 card A" end at '-', and goes on to the search by name.
  if (digits > 0 && digits <= 9 && (digits == named.size() || named[digits] == ' ')) {
    std::size_t number = 0;
    std::from_chars(named.data(), named.data() + digits, number);
    // take_back runs before fault_ is looked at, so a reversal after the first fault still marks
    // its card. Number 0 is refused without a search, and only the first fault is kept.
    if ((number == 0 || !take_back([number](const Card& card) { return card.number == number; })) &&
        !fault_) {
      fault_ = JournalError{transaction.line,
                            std::string(kCardTagNames[kReversesTag]) + ':' +
                                std::string(named.substr(0, digits)) +
                                (number == 0 ? " names no card: cards are numbered from 1"
                                             : " names no card of that number above it that is "
                                               "not reversed yet")};
    }
    return;
  }
  // "date description": the tag's value, or (a description holding a
  // comma) the rest of its line.
  const std::size_t start = static_cast<std::size_t>(named.data() - comment.data());
  std::string_view line = comment.substr(start, comment.find('\n', start) - start);
  // A seal on the line is no part of the description and would spoil its hash.
  if (const std::optional<SealOf> seal = SealOfLine(line)) line = seal->rest;
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  // For "2026-12-02 Brawl, night 2" the value cut at the comma names "Brawl" and finds nothing;
  // the whole line then finds the card.
  for (const std::string_view text : {named, line}) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) continue;
    // ReadDate gives the date in the journal's form, so "2026/12/2" hashes as "2026-12-02" does.
    const std::optional<std::string> date = ReadDate(text.substr(0, blank));
    std::string_view description = text.substr(blank + 1);
    while (!description.empty() && description.front() == ' ') description.remove_prefix(1);
    if (!date) continue;
    const std::uint64_t name = NameOf(*date, description);
    const auto named_so = [name](const Card& card) { return card.name == name; };
    // Cards come before amendments. An amendment taken back leaves taken_back_ empty, as that
    // tells of cards only.
    if (take_back(named_so) || TakeBack(amendments_, named_so)) return;
  }
}

std::optional<CardReversals::Numbered> CardReversals::CardNumbered(std::size_t number) const {
  std::optional<Numbered> found;
  // The first card of that number gives the line and the reversed flag; a later one only sets
  // shared.
  for (const Card& card : cards_) {
    if (card.number != number) continue;
    if (found) {
      found->shared = true;
      continue;
    }
    found = Numbered{.line = card.line, .reversed = card.reversed != 0, .shared = false};
  }
  return found;
}

std::optional<std::size_t> CardReversals::NumberAt(std::size_t line) const {
  // Binary search: cards_ is in line order because See appends in the order of the journal.
  const auto card =
      std::lower_bound(cards_.begin(), cards_.end(), line,
                       [](const Card& each, std::size_t wanted) { return each.line < wanted; });
  if (card == cards_.end() || card->line != line) return std::nullopt;
  return card->number;
}

std::vector<std::size_t> CardReversals::AmendmentsOf(std::size_t number) const {
  std::vector<std::size_t> lines;
  for (const Card& amendment : amendments_) {
    if (amendment.number == number && !amendment.reversed) lines.push_back(amendment.line);
  }
  return lines;
}

std::optional<CardReversals::Last> CardReversals::LastToTakeBack() const {
  const std::optional<std::size_t> card = LastStanding();
  // Only the newest standing amendment matters: if it is not later than the card, the ones before
  // it are not either.
  for (auto amendment = amendments_.rbegin(); amendment != amendments_.rend(); ++amendment) {
    if (amendment->reversed) continue;
    if (!card || amendment->line > *card) return Last{.line = amendment->line, .amendment = true};
    break;
  }
  if (!card) return std::nullopt;
  return Last{.line = *card, .amendment = false};
}

std::optional<std::size_t> CardReversals::LastStanding() const {
  for (auto card = cards_.rbegin(); card != cards_.rend(); ++card) {
    if (!card->reversed) return card->line;
  }
  return std::nullopt;
}

std::optional<std::size_t> CardReversals::StandingLine(std::size_t number) const {
  // Searches in the same order as See does for a reversal by number, so both settle on the same
  // card when a number is shared.
  for (auto card = cards_.rbegin(); card != cards_.rend(); ++card) {
    if (!card->reversed && card->number == number) return card->line;
  }
  return std::nullopt;
}

bool CardReversals::AmendmentReversed(std::size_t line) const {
  const auto amendment =
      std::lower_bound(amendments_.begin(), amendments_.end(), line,
                       [](const Card& each, std::size_t wanted) { return each.line < wanted; });
  return amendment != amendments_.end() && amendment->line == line && amendment->reversed;
}

bool CardReversals::Reversed(std::size_t line) const {
  const auto card =
      std::lower_bound(cards_.begin(), cards_.end(), line,
                       [](const Card& each, std::size_t wanted) { return each.line < wanted; });
  return card != cards_.end() && card->line == line && card->reversed;
}

CardRecord ReversalTransaction(const Transaction& card, const Decimal& before,
                               std::string_view date) {
  // The number comes from the card's own tag. One that See merely counted out is not used, and
  // such a card is named by date and description.
  const std::optional<std::size_t> number = CardNumber(card);
  const std::string named =
      number ? std::to_string(*number) + " (" + card.date + " " + card.description + ")"
             : card.date + " " + card.description;
  // The reversal stands for its card's show: dated when it is entered,
  // with the show's date as its secondary date when that is earlier, so
  // that a report by secondary date counts the two where they cancel. A
  // reversal entered late keeps its own.
  std::string dates(date);
  const bool card_late = !card.date2.empty() && card.date2 < card.date;
  const std::string& show = card_late ? card.date2 : card.date;
  // Dates in year-month-day form compare as text. A card of 2026-12-02 reversed on 2026-12-09
  // gives "2026-12-09=2026-12-02"; on its own day, the plain date.
  if (dates.find('=') == std::string::npos && show < dates) dates += "=" + show;
  std::string text = dates + " reversal of " + card.description + " of " + card.date + "\n    ; " +
                     std::string(kCardTagNames[kReversesTag]) + ':' + named + "\n";
  Decimal change;
  // Cash postings are summed into change and written as one at the end, where the balance
  // assertion goes. Each amount is dereferenced, so the card must be posted already.
  for (const Posting& posting : card.postings) {
    if (posting.account == kCash) {
      change = change + *posting.amount;
      continue;
    }
    std::string account = posting.account;
    // The parser keeps the account without its brackets; they are put back so that the reversing
    // posting is of the same kind.
    if (posting.kind == Posting::Kind::kBalanced) account = "[" + account + "]";
    if (posting.kind == Posting::Kind::kUnbalanced) account = "(" + account + ")";
    if (!posting.dollars()) {
      // A hand-written amount of another commodity, reversed in it.
      const std::string symbol = posting.commodity.empty() ? "" : " " + posting.commodity;
      text += PostingText(account, (-*posting.amount).ToString() + symbol);
      continue;
    }
    text += PostingText(account, CentsOrExact(-*posting.amount));
  }
  // With 3567.30 before and a card that changed cash by -1432.70, the reversal posts 1432.70 and
  // asserts 5000.00.
  const Decimal after = before - change;
  text += PostingText(kCash, CentsOrExact(-change), " = " + CentsOrExact(after));
  // Sealed last, when every posting is in the text.
  return CardRecord{.text = Sealed(text), .after = after};
}

}  // namespace zr::season
