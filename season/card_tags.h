// The program's tags on its transactions, read back from the season
// journal: whether a transaction is a card, a reversal or an amendment, the
// card's kind, its number and its note.
#ifndef ZR_SEASON_CARD_TAGS_H_
#define ZR_SEASON_CARD_TAGS_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "card/kinds.h"
#include "season/syntax.h"

namespace zr::season {

// The kind whose type: tag is `tag`; nullptr for none.
//   "tv" -> the television kind; "other" -> nullptr
const CardKind* CardKindOfTag(std::string_view tag);

// Whether `account` is one a card posts its broadcast revenue to.
//   "income:television" -> true; "income:gate" -> false
bool IsBroadcastAccount(std::string_view account);

// Whether `transaction` is a card the program recorded (a type: tag in the
// transaction's own comment, not a posting's, and an income:gate posting),
// and not a reversal.
bool IsCard(const Transaction& transaction);
// Whether `transaction` reverses a card (a reverses: tag in its own
// comment).
bool IsReversal(const Transaction& transaction);

// The tags of a card's tag line the program reads back, by their place in
// kCardTagNames.
enum CardTag : std::size_t { kTypeTag, kReversesTag, kCardTag, kAttendanceTag };
inline constexpr std::array<std::string_view, 4> kCardTagNames = {"type", "reverses", "card",
                                                                  "attendance"};

// The tag an amendment's tag line begins with, "amends:N" (N the number of
// the card it corrects). It is not among kCardTagNames: an amendment is
// known by the start of its tag line alone, not by the tag anywhere in it.
inline constexpr std::string_view kAmendsTag = "amends";

// Whether `tag_line` begins with the tag `name` (its name and a colon), as
// the program writes an amendment's amends: tag first.
//   ("amends:3, type:house", "amends") -> true;
//   ("type:house, amends:3", "amends") -> false; ("amendsx:3", "amends") -> false
constexpr bool BeginsWithTag(std::string_view tag_line, std::string_view name) {
  return tag_line.size() > name.size() && tag_line.starts_with(name) &&
         tag_line[name.size()] == ':';
}

// The values of a tag line's tags of kCardTagNames, in one pass, each as
// TagValue finds it (the first tag of the name that starts a word), by
// CardTag.
//   "type:house, attendance:1183, card:7" -> [kTypeTag] "house",
//     [kCardTag] "7", [kAttendanceTag] "1183", [kReversesTag] nullopt
using CardTagValues = std::array<std::optional<std::string_view>, kCardTagNames.size()>;
CardTagValues CardTagValuesOf(std::string_view tag_line);

// What a transaction's own comment says of it as a card, its tags read in
// one pass (for a long season, once an entry).
//   a card "type:house, ..., attendance:1183, card:7" -> card, number 7,
//     type "house", attendance "1183"; "reverses:7 (...)" -> reverses "7 (...)"
struct CardTags {
  bool card = false;                         // IsCard
  std::optional<std::string_view> reverses;  // IsReversal: the value of its reverses: tag
  // Of a card alone: CardNumber, and the values of its type: and
  // attendance: tags.
  std::optional<std::size_t> number;
  std::optional<std::string_view> type, attendance;
  // Of an amendment (its tag line begins "amends:N", as the program writes
  // it): the number of the card it amends; its type: and attendance: tags
  // are the corrected card's. An amendment is no card.
  std::optional<std::size_t> amends = {};
};
CardTags CardTagsOf(const Transaction& transaction);

// A card's number in its season (its card: tag; the program numbers each
// card it records, from 1); nullopt for a card of an earlier version, which
// has none.
//   "type:house, ..., card:7" -> 7
std::optional<std::size_t> CardNumber(const Transaction& transaction);

// How a card's note line starts in the journal.
inline constexpr std::string_view kNoteStart = "    ; note: ";

// The note of a card, from its transaction's comment text (the lines after
// the tags); empty when it has none.
//   "type:house, ...\nnote: sold out" -> "sold out"
std::string_view NoteOf(std::string_view comment);

}  // namespace zr::season

#endif  // ZR_SEASON_CARD_TAGS_H_
