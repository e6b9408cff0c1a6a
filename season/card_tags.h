// The program's tags on its transactions, read back from the season
// journal: whether a transaction is a card, a reversal or an amendment, the
// card's kind, its number and its note; and the one table of the tags of a
// card's answers and figures, which the card's writer and the amendment's
// reader both walk.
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

// A tag of a card's answers or of a figure worked out from them, as a
// card's tag line carries it after its type: tag: its name, the figure it
// holds (a number, TagNumber), the cards it is written for, and whether it
// is read back as an answer (RecordedAnswers, amendment.h) or only written,
// for the booker and the tools that read the journal. A figure that
// answers a Y or N question (1 for Y) reads back the answer too.
struct CardFigureTag {
  enum Cards { kEveryCard, kCardOfNoKind, kCardOfType };

  std::string_view name;
  CardMember<float> figure;
  Cards cards = kEveryCard;
  float type = 0;  // the code of the kind a tag of kCardOfType is written for
  bool answer = true;
  CardMember<char> yes_no = {};  // none when no member is set
};

// The tags of a card's figures, in the order a card's tag line carries them
// (before its card: tag): the type of a card of no kind of kCardKinds (an
// earlier version's), the answers every card has, the attendance, then the
// answers and the rating of its kind's broadcast.
inline constexpr CardFigureTag kCardFigureTags[] = {
    {.name = "cardtype", .figure = {&CardFigures::type}, .cards = CardFigureTag::kCardOfNoKind},
    {.name = "matches", .figure = {&CardFigures::matches}},
    {.name = "five", .figure = {&CardFigures::five}},
    {.name = "four", .figure = {&CardFigures::four}},
    {.name = "three", .figure = {&CardFigures::three}},
    {.name = "two", .figure = {&CardFigures::two}},
    {.name = "one", .figure = {&CardFigures::one}},
    {.name = "bad", .figure = {&CardFigures::bad}},
    {.name = "dud", .figure = {&CardFigures::dud}},
    {.name = "gimmick", .figure = {&CardFigures::gimmick}},
    {.name = "title", .figure = {&CardFigures::title}},
    {.name = "worldmatch", .figure = {&CardFigures::worldmatch}, .yes_no = {&CardFigures::world}},
    {.name = "change", .figure = {&CardFigures::change}},
    {.name = "arenasize", .figure = {&CardFigures::arenasize}},
    {.name = "advertising", .figure = {&CardFigures::advertising}},
    {.name = kCardTagNames[kAttendanceTag], .figure = {&CardFigures::attendance}, .answer = false},
    {.name = "PPVtype",
     .figure = {.broadcast = &BroadcastFigures::PPVtype},
     .cards = CardFigureTag::kCardOfType,
     .type = 1},
    {.name = "celebthere",
     .figure = {.broadcast = &BroadcastFigures::celebthere},
     .cards = CardFigureTag::kCardOfType,
     .type = 1,
     .yes_no = {.broadcast = &BroadcastFigures::celebs}},
    {.name = "celebwrestle",
     .figure = {.broadcast = &BroadcastFigures::celebwrestle},
     .cards = CardFigureTag::kCardOfType,
     .type = 1,
     .yes_no = {.broadcast = &BroadcastFigures::celebswrestle}},
    {.name = "PPV1",
     .figure = {.broadcast = &BroadcastFigures::PPV1},
     .cards = CardFigureTag::kCardOfType,
     .type = 1,
     .answer = false},
    {.name = "station",
     .figure = {.broadcast = &BroadcastFigures::station},
     .cards = CardFigureTag::kCardOfType,
     .type = 2},
    {.name = "TVRating",
     .figure = {.broadcast = &BroadcastFigures::TVRating},
     .cards = CardFigureTag::kCardOfType,
     .type = 2,
     .answer = false},
    {.name = "NetRating",
     .figure = {.broadcast = &BroadcastFigures::NetRating},
     .cards = CardFigureTag::kCardOfType,
     .type = 4,
     .answer = false},
};

// Whether the tag `tag` is written for a card of type `type`.
//   ("PPVtype", 1) -> true; ("PPVtype", 3) -> false; ("cardtype", 7) -> true
constexpr bool WrittenFor(const CardFigureTag& tag, float type) {
  switch (tag.cards) {
    case CardFigureTag::kEveryCard:
      return true;
    case CardFigureTag::kCardOfType:
      return type == tag.type;
    case CardFigureTag::kCardOfNoKind:
      break;
  }
  for (const CardKind& kind : kCardKinds) {
    if (kind.code == type) return false;
  }
  return true;
}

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
