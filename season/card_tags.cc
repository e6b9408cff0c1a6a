#include "season/card_tags.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

namespace zr::season {
namespace {

// The tag an amendment's tag line begins with.
constexpr std::string_view kAmendsTag = "amends:";

std::optional<std::size_t> NumberOf(std::optional<std::string_view> value) {
  std::size_t number = 0;
  if (!value || value->empty() || value->size() > 9) return std::nullopt;
  const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
  if (error != std::errc() || end != value->data() + value->size() || number == 0) {
    return std::nullopt;
  }
  return number;
}

// The values of a comment's type:, reverses:, card: and attendance: tags,
// each as TagValue finds it, in one pass: at each colon, in order, the word
// before it is compared with the names, by its last two letters first.
struct CardTagValues {
  std::optional<std::string_view> type, reverses, card, attendance;
};
CardTagValues CardTagValuesOf(std::string_view comment) {
  CardTagValues values;
  const auto word = [](const char* at, std::string_view name) {
    return std::memcmp(at - name.size(), name.data(), name.size()) == 0;
  };
  // The last two letters of a name, as two bytes read from memory: one
  // comparison tells nearly every other tag apart.
  const auto ending = [](const char* text) {
    std::uint16_t two;
    std::memcpy(&two, text, 2);
    return two;
  };
  const std::uint16_t kType = ending("pe"), kCard = ending("rd"), kReverses = ending("es"),
                      kAttendance = ending("ce");
  const char* const begin = comment.data();
  const auto tag_at = [&](std::size_t colon) {
    if (colon < 4) return;  // no name is shorter
    const char* const at = begin + colon;
    const std::uint16_t last = ending(at - 2);
    std::optional<std::string_view>* value = nullptr;
    std::size_t length = 0;
    if (last == kType && !values.type && word(at, "type")) {
      value = &values.type, length = 4;
    } else if (last == kCard && !values.card && word(at, "card")) {
      value = &values.card, length = 4;
    } else if (last == kReverses && colon >= 8 && !values.reverses && word(at, "reverses")) {
      value = &values.reverses, length = 8;
    } else if (last == kAttendance && colon >= 10 && !values.attendance && word(at, "attendance")) {
      value = &values.attendance, length = 10;
    } else {
      return;
    }
    // The name must start a word: at the start, or after a blank, comma or
    // line feed.
    const std::size_t start = colon - length;
    if (start > 0 &&
        std::string_view(" \t,\n").find(comment[start - 1]) == std::string_view::npos) {
      return;
    }
    std::size_t value_end = colon + 1;
    while (value_end < comment.size() && comment[value_end] != ',' && comment[value_end] != '\n') {
      ++value_end;
    }
    std::string_view found = comment.substr(colon + 1, value_end - colon - 1);
    while (!found.empty() && (found.front() == ' ' || found.front() == '\t'))
      found.remove_prefix(1);
    while (!found.empty() && (found.back() == ' ' || found.back() == '\t')) found.remove_suffix(1);
    *value = found;
  };
  // The colons after the last two letters of a name, sixteen bytes at a
  // time in the compiler's vectors: a chunk's are told by a mask of its
  // bytes and of the sixteen that start one and two bytes earlier, without
  // a search that stops at each colon. Of a card's seventeen tags, four
  // (type, matches, attendance, card) end so.
  using Bytes = signed char __attribute__((vector_size(16)));
  constexpr std::uint64_t kTops = 0x8080808080808080u;
  std::size_t at = 2;  // a colon before it ends no name
  for (; at + 16 <= comment.size(); at += 16) {
    Bytes chunk, last, before;
    std::memcpy(&chunk, begin + at, 16);
    std::memcpy(&last, begin + at - 1, 16);
    std::memcpy(&before, begin + at - 2, 16);
    const Bytes colons =
        (chunk == ':') & (((last == 'e') & ((before == 'p') | (before == 'c'))) |
                          ((last == 'd') & (before == 'r')) | ((last == 's') & (before == 'e')));
    std::uint64_t halves[2];
    std::memcpy(halves, &colons, 16);
    if ((halves[0] | halves[1]) == 0) continue;  // as most chunks are
    for (std::size_t half = 0; half < 2; ++half) {
      for (std::uint64_t bits = halves[half] & kTops; bits != 0; bits &= bits - 1) {
        tag_at(at + 8 * half + static_cast<std::size_t>(std::countr_zero(bits)) / 8);
      }
    }
  }
  for (; at < comment.size(); ++at) {
    if (begin[at] == ':') tag_at(at);
  }
  return values;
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
  if (transaction.comment.starts_with(kAmendsTag)) {
    // An amendment: the program writes its amends: tag first.
    std::string_view number = std::string_view(transaction.comment).substr(kAmendsTag.size());
    number = number.substr(0, number.find_first_of(", \n"));
    tags.amends = NumberOf(number);
    if (tags.amends) {
      tags.type = values.type;
      tags.attendance = values.attendance;
      return tags;
    }
  }
  tags.reverses = values.reverses;
  if (!tags.reverses && values.type) {
    for (const Posting& posting : transaction.postings) {
      if (posting.account == std::string_view("income:gate")) tags.card = true;
    }
  }
  if (tags.card) {
    tags.number = NumberOf(values.card);
    tags.type = values.type;
    tags.attendance = values.attendance;
  }
  return tags;
}

bool IsReversal(const Transaction& transaction) {
  return TagValue(TagLineOf(transaction), "reverses").has_value();
}

bool IsCard(const Transaction& transaction) { return CardTagsOf(transaction).card; }

std::optional<std::size_t> CardNumber(const Transaction& transaction) {
  return NumberOf(TagValue(TagLineOf(transaction), "card"));
}

}  // namespace zr::season
