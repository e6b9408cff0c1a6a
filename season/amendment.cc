#include "season/amendment.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "card/worked_out.h"
#include "season/card_tags.h"
#include "season/card_transaction.h"
#include "season/journal.h"
#include "season/money.h"
#include "season/seal.h"

namespace zr::season {
namespace {

// The value of the tag `name` in `comment` as a number; nullopt when it is
// missing or no number.
std::optional<float> TagFloat(std::string_view comment, std::string_view name) {
  const std::optional<std::string_view> value = TagValue(comment, name);
  if (!value || value->empty()) return std::nullopt;
  const std::string text(*value);
  char* end = nullptr;
  const float number = std::strtof(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(number)) return std::nullopt;
  return number;
}

// The first transaction of `text`, read and posted as the journal's are.
std::optional<Transaction> ReadBack(std::string_view text) {
  std::optional<Transaction> read;
  JournalReader reader([&read](const Transaction& transaction, const Decimal&) {
    read = transaction;
    return false;
  });
  if (reader.Feed(text)) reader.Finish();
  return read;
}

}  // namespace

std::optional<CardFigures> RecordedAnswers(std::string_view comment) {
  CardFigures card;
  const std::optional<std::string_view> type = TagValue(comment, kCardTagNames[kTypeTag]);
  if (!type) return std::nullopt;
  // A type: tag of no kind leaves the type 0, no kind's code, for its
  // cardtype: tag to give it; the type, once read, decides which tags
  // follow, as it did when they were written.
  if (const CardKind* kind = CardKindOfTag(*type); kind != nullptr) card.type = kind->code;
  for (const CardFigureTag& figure_tag : kCardFigureTags) {
    if (!figure_tag.answer || !WrittenFor(figure_tag, card.type)) continue;
    const std::optional<float> value = TagFloat(comment, figure_tag.name);
    if (!value) return std::nullopt;
    figure_tag.figure.In(card) = *value;
    if (figure_tag.yes_no.IsSet()) {
      figure_tag.yes_no.In(card) = *value == 1 ? 'Y' : 'N';
    }
  }
  return card;
}

std::optional<EntryStart> EntryStartOf(std::string_view entry) {
  const auto line = [&entry] {
    const std::string_view taken = entry.substr(0, entry.find('\n'));
    entry.remove_prefix(std::min(entry.size(), taken.size() + 1));
    return taken;
  };
  EntryStart start;
  start.header = line();
  start.tags = line();
  start.rest = entry;
  if (!start.tags.starts_with("    ; ")) return std::nullopt;
  start.tags.remove_prefix(6);
  if (const std::optional<SealOf> seal = SealOfLine(start.tags)) start.tags = seal->rest;
  return start;
}

std::optional<std::size_t> NumberTag(std::string_view tags, std::string_view name) {
  const std::optional<std::string_view> named = TagValue(tags, name);
  std::size_t number = 0;
  if (!named) return std::nullopt;
  const auto [end, fault] = std::from_chars(named->data(), named->data() + named->size(), number);
  if (fault != std::errc() || number == 0 ||
      (end != named->data() + named->size() && *end != ' ')) {
    return std::nullopt;
  }
  return number;
}

std::optional<CardRecord> CardFromItsLines(std::string_view entry, const Decimal& before) {
  const std::optional<EntryStart> start = EntryStartOf(entry);
  if (!start) return std::nullopt;
  const std::string_view header = start->header;
  const std::string_view tags = start->tags;
  const std::size_t blank = header.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::optional<CardFigures> card = RecordedAnswers(tags);
  if (!card || BeginsWithTag(tags, kAmendsTag)) return std::nullopt;
  std::size_t number = 0;
  if (const std::optional<std::string_view> numbered = TagValue(tags, kCardTagNames[kCardTag])) {
    const auto [end, error] =
        std::from_chars(numbered->data(), numbered->data() + numbered->size(), number);
    if (error != std::errc() || end != numbered->data() + numbered->size()) return std::nullopt;
  }
  std::string_view note = start->rest.substr(0, start->rest.find('\n'));
  note = note.starts_with(kNoteStart) ? note.substr(kNoteStart.size()) : std::string_view();
  return CardTransaction(WorkedOut(*card), before, header.substr(0, blank),
                         header.substr(blank + 1), number, note);
}

std::optional<Amendment> AmendmentFromItsLines(std::string_view entry,
                                               const std::vector<Transaction>& standing,
                                               const Decimal& before) {
  const std::optional<EntryStart> start = EntryStartOf(entry);
  if (!start || !BeginsWithTag(start->tags, kAmendsTag)) return std::nullopt;
  const std::optional<std::size_t> number = NumberTag(start->tags, kAmendsTag);
  const std::optional<CardFigures> card = RecordedAnswers(start->tags);
  if (!number || !card) return std::nullopt;
  // "DATE amendment of card N (SHOW NAME)": the card's show date and name.
  std::string_view header = start->header;
  const std::size_t blank = header.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::string_view date = header.substr(0, blank);
  header.remove_prefix(blank + 1);
  const std::string opening = "amendment of card " + std::to_string(*number) + " (";
  if (!header.starts_with(opening) || !header.ends_with(')')) return std::nullopt;
  header = header.substr(opening.size(), header.size() - opening.size() - 1);
  const std::size_t show_end = header.find(' ');
  if (show_end == std::string_view::npos) return std::nullopt;
  return AmendmentTransaction(WorkedOut(*card), standing, before, date, *number,
                              header.substr(0, show_end), header.substr(show_end + 1));
}

Decimal CashChange(const std::vector<Transaction>& transactions) {
  Decimal change;
  for (const Transaction& transaction : transactions) {
    for (const Posting& posting : transaction.postings) {
      if (posting.account == kCash && posting.amount) change += *posting.amount;
    }
  }
  return change;
}

std::optional<Amendment> AmendmentTransaction(const CardFigures& corrected,
                                              const std::vector<Transaction>& standing,
                                              const Decimal& before, std::string_view date,
                                              std::size_t number, std::string_view show_date,
                                              std::string_view name) {
  // The corrected card as a card run would record it (from whole cents, so
  // that it posts no rounding), read back: its postings and its tags.
  const std::optional<CardRecord> card = CardTransaction(corrected, Decimal(), show_date, name);
  if (!card) return std::nullopt;
  const std::optional<Transaction> now = ReadBack(card->text);
  if (!now) return std::nullopt;
  // Each account's difference, in the order the corrected card posts them,
  // then the accounts only the card as it stood posts to (the broadcast
  // revenue of its old type). The rounding of an earlier version's balance
  // is no figure of the card and stays.
  std::vector<std::pair<std::string, Decimal>> differences;
  const auto add = [&differences](const std::string& account, const Decimal& amount) {
    for (auto& [known, sum] : differences) {
      if (known == account) {
        sum += amount;
        return;
      }
    }
    differences.emplace_back(account, amount);
  };
  for (const Posting& posting : now->postings) {
    if (posting.account != kCash && posting.dollars()) add(posting.account, *posting.amount);
  }
  for (const Transaction& transaction : standing) {
    for (const Posting& posting : transaction.postings) {
      if (posting.account == kCash || !posting.dollars() ||
          posting.account == std::string_view("income:rounding")) {
        continue;
      }
      add(posting.account, -*posting.amount);
    }
  }
  // The corrected card's tags without its own seal: the amendment is
  // sealed as an entry of its own.
  std::string_view tags = now->comment;
  if (const std::optional<SealOf> seal = SealOfLine(tags)) tags = seal->rest;
  std::string text = std::string(date) + " amendment of card " + std::to_string(number) + " (" +
                     std::string(show_date) + " " + std::string(name) + ")\n    ; " +
                     std::string(kAmendsTag) + ':' + std::to_string(number) + ", " +
                     std::string(tags) + "\n";
  Decimal change;
  bool changes = false;
  for (const auto& [account, difference] : differences) {
    if (difference.IsZero()) continue;
    text += PostingText(account, CentsOrExact(difference));
    change += -difference;
    changes = true;
  }
  const Decimal after = before + change;
  text += PostingText(kCash, CentsOrExact(change), " = " + CentsOrExact(after));
  return Amendment{.text = Sealed(text),
                   .after = after,
                   .change = change,
                   .house_gate = card->house_gate,
                   .changes = changes};
}

}  // namespace zr::season
