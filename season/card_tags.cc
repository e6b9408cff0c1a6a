#include "season/card_tags.h"

#include <charconv>
#include <string>

#include "season/byte_tricks.h"

namespace zr::season {
namespace {

std::optional<std::size_t> NumberOf(std::optional<std::string_view> value) {
  std::size_t number = 0;
  if (!value || value->empty() || value->size() > 9) return std::nullopt;
  const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
  if (error != std::errc() || end != value->data() + value->size() || number == 0) {
    return std::nullopt;
  }
  return number;
}

// The program's tags stand on the transaction's tag line, the first of its
// own comment: a note or a name on another line that holds "reverses:2" or
// "card:7" changes nothing.
std::string_view TagLineOf(const Transaction& transaction) {
  const std::string_view comment = transaction.comment;
  return comment.substr(
      0, transaction.tag_line != std::string::npos ? transaction.tag_line : comment.find('\n'));
}

}  // namespace

CardTagValues CardTagValuesOf(std::string_view tag_line) {
  CardTagValues values;
  // At each colon that may end a name (ColonsAfterNames), in order, the
  // word before it is compared with each name.
  const auto tag_at = [&](std::size_t colon) {
    for (std::size_t tag = 0; tag < kCardTagNames.size(); ++tag) {
      const std::string_view name = kCardTagNames[tag];
      if (values[tag] || colon < name.size()) continue;
      const std::size_t start = colon - name.size();
      if (tag_line.substr(start, name.size()) != name) continue;
      // The name must start a word: at the start, or after a blank, comma
      // or line feed.
      if (start > 0 &&
          std::string_view(" \t,\n").find(tag_line[start - 1]) == std::string_view::npos) {
        continue;
      }
      std::size_t value_end = colon + 1;
      while (value_end < tag_line.size() && tag_line[value_end] != ',' &&
             tag_line[value_end] != '\n') {
        ++value_end;
      }
      std::string_view found = tag_line.substr(colon + 1, value_end - colon - 1);
      while (!found.empty() && (found.front() == ' ' || found.front() == '\t')) {
        found.remove_prefix(1);
      }
      while (!found.empty() && (found.back() == ' ' || found.back() == '\t')) {
        found.remove_suffix(1);
      }
      values[tag] = found;
      return;
    }
  };
  ColonsAfterNames(tag_line, 0, kCardTagNames, tag_at);
  return values;
}

const CardKind* CardKindOfTag(std::string_view tag) {
  for (const CardKind& kind : kCardKinds) {
    if (kind.tag == tag) return &kind;
  }
  return nullptr;
}

bool IsBroadcastAccount(std::string_view account) {
  for (const CardKind& kind : kCardKinds) {
    if (!kind.account.empty() && kind.account == account) return true;
  }
  return false;
}

std::string_view NoteOf(std::string_view comment) {
  // kNoteStart as the comment keeps it: from the word.
  constexpr std::string_view kNote = "note: ";
  for (std::size_t at = 0; at <= comment.size();) {
    std::size_t end = comment.find('\n', at);
    if (end == std::string_view::npos) end = comment.size();
    const std::string_view line = comment.substr(at, end - at);
    if (line.starts_with(kNote)) return line.substr(kNote.size());
    at = end + 1;
  }
  return {};
}

CardTags CardTagsOf(const Transaction& transaction) {
  const CardTagValues values = CardTagValuesOf(TagLineOf(transaction));
  CardTags tags;
  if (BeginsWithTag(transaction.comment, kAmendsTag)) {
    // An amendment: the program writes its amends: tag first.
    std::string_view number = std::string_view(transaction.comment).substr(kAmendsTag.size() + 1);
    number = number.substr(0, number.find_first_of(", \n"));
    tags.amends = NumberOf(number);
    if (tags.amends) {
      tags.type = values[kTypeTag];
      tags.attendance = values[kAttendanceTag];
      return tags;
    }
  }
  tags.reverses = values[kReversesTag];
  if (!tags.reverses && values[kTypeTag]) {
    for (const Posting& posting : transaction.postings) {
      if (posting.account == std::string_view("income:gate")) tags.card = true;
    }
  }
  if (tags.card) {
    tags.number = NumberOf(values[kCardTag]);
    tags.type = values[kTypeTag];
    tags.attendance = values[kAttendanceTag];
  }
  return tags;
}

bool IsReversal(const Transaction& transaction) {
  return TagValue(TagLineOf(transaction), kCardTagNames[kReversesTag]).has_value();
}

bool IsCard(const Transaction& transaction) { return CardTagsOf(transaction).card; }

std::optional<std::size_t> CardNumber(const Transaction& transaction) {
  return NumberOf(TagValue(TagLineOf(transaction), kCardTagNames[kCardTag]));
}

}  // namespace zr::season
