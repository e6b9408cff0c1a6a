// The kinds of card, in one table: every output that names a card's type
// takes the name from here.
#ifndef ZR_CARD_KINDS_H_
#define ZR_CARD_KINDS_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "card/figures.h"

namespace zr {

// A kind of card: the answer to the card type question that makes it; its
// one name wherever an output names a card's type (the hints, the review's
// list, what --undo and --amend say, the history, the report, the plan);
// the value of its type: tag in the journal, which the history's CSV also
// writes as the type's code; its description in the journal when the card
// has no name of its own; and the account and figure of its broadcast
// revenue (none for a house show).
struct CardKind {
  float code;
  std::string_view name;
  std::string_view tag;
  std::string_view description;
  std::string_view account;     // empty when the kind has no broadcast revenue
  float CardFigures::*revenue;  // nullptr when the kind has no broadcast revenue
};

// Every kind of card, in the order of the card type question, coded from 1.
inline constexpr CardKind kCardKinds[] = {
    {1, "PPV", "ppv", "pay-per-view", "income:pay-per-view", &CardFigures::PPVRevenue},
    {2, "TV", "tv", "television", "income:television", &CardFigures::TVRevenue},
    {3, "house", "house", "house show", "", nullptr},
    {4, "internet", "internet", "internet broadcast", "income:internet", &CardFigures::NetRevenue},
};

// The type: tag of a card of no kind above (a type answer that is none of
// their codes, or a card written by hand without a type: tag), and the name
// the history and the report give the totals of every such type.
inline constexpr std::string_view kOtherCardType = "other";

// The kinds' names, the first for code 1.
//   kCardKindAnswers[2] -> "house"
inline constexpr auto kCardKindAnswers = [] {
  std::array<std::string_view, std::size(kCardKinds)> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kCardKinds[i].name;
  return names;
}();

// The name of the type a card's type: tag holds: its kind's, else the tag
// itself.
//   "house" -> "house"; "ppv" -> "PPV"; "wedding" -> "wedding"
constexpr std::string_view CardTypeName(std::string_view tag) {
  for (const CardKind& kind : kCardKinds) {
    if (kind.tag == tag) return kind.name;
  }
  return tag;
}

static_assert(
    [] {
      float code = 1;
      for (const CardKind& kind : kCardKinds) {
        if (kind.code != code) return false;
        code += 1;
      }
      return true;
    }(),
    "the kinds are coded from 1, one after another, as the card type question asks them");

}  // namespace zr

#endif  // ZR_CARD_KINDS_H_
