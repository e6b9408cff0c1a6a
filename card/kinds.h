// The kinds of card, in one table: every output that names a card's type
// takes the name from here.
#ifndef ZR_CARD_KINDS_H_
#define ZR_CARD_KINDS_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "card/figures.h"

namespace zr {

// A kind of card: the answer to the card type question that makes it, its
// name among the answers (the hints, the review's list, what --undo says),
// the value of its type: tag in the journal, its short label in the history,
// its description in the journal when the card has no name of its own, and
// the account and figure of its broadcast revenue (none for a house show).
struct CardKind {
  float code;
  std::string_view answer;
  std::string_view tag;
  std::string_view label;
  std::string_view description;
  std::string_view account;     // empty when the kind has no broadcast revenue
  float CardFigures::*revenue;  // nullptr when the kind has no broadcast revenue
};

// Every kind of card, in the order of the card type question, coded from 1.
inline constexpr CardKind kCardKinds[] = {
    {1, "PPV", "ppv", "PPV", "pay-per-view", "income:pay-per-view", &CardFigures::PPVRevenue},
    {2, "TV", "tv", "TV", "television", "income:television", &CardFigures::TVRevenue},
    {3, "house show", "house", "house", "house show", "", nullptr},
    {4, "internet", "internet", "net", "internet broadcast", "income:internet",
     &CardFigures::NetRevenue},
};

// The kinds' names among the answers, the first for code 1.
//   kCardKindAnswers[2] -> "house show"
inline constexpr auto kCardKindAnswers = [] {
  std::array<std::string_view, std::size(kCardKinds)> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kCardKinds[i].answer;
  return names;
}();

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
