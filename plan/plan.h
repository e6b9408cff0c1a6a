// The plan of a card before it is booked: the card worked out, as a card
// run works it out and as its record would post it, for every arena, every
// advertising level and every broadcast choice of its type, and the best of
// each cell, of each arena and of all. Pure: the card's answers in, the
// plan out.
#ifndef ZR_PLAN_PLAN_H_
#define ZR_PLAN_PLAN_H_

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "dialogue/answer_codes.h"
#include "dialogue/card.h"
#include "season/card_transaction.h"
#include "season/decimal.h"

namespace zr::plan {

// The arena sizes and advertising levels the booker chooses among.
inline constexpr int kArenas = 9;  // 1 to 9
inline constexpr int kLevels = 6;  // 0 to 5

// An arena size's names: short enough for the table's rows, and as the
// size question names it.
struct ArenaName {
  std::string_view short_name, name;
};
inline constexpr ArenaName kArenaNames[kArenas] = {
    {"bingo hall", "bingo hall"},
    {"school gym", "High School Gym"},
    {"auditorium", "Small Auditorium"},
    {"local arena", "small local arena"},
    {"small complex", "small sports complex"},
    {"normal complex", "normal sized sports complex"},
    {"large complex", "large sports complex"},
    {"dome stadium", "massive dome stadium"},
    {"WRESTLESTOCK", "WRESTLESTOCK"},
};
// The advertising levels are named as their question names them
// (kAdvertisingNames, dialogue/answer_codes.h).
static_assert(std::size(kAdvertisingNames) == kLevels);

// A broadcast choice of the booker's: a television card's channel, or a
// pay-per-view's celebrities; the answers it stands for, its mark in a cell
// of the table and its name.
struct BroadcastChoice {
  int code;  // the channel 1 to 4; celebrities 0 none, 1 appear, 2 appear and wrestle
  std::string_view mark, name;
  float station;
  char celebs, celebswrestle;
};
inline constexpr BroadcastChoice kChannels[] = {
    {1, "1", "local UHF station", 1, 0, 0},
    {2, "2", "minor cable station", 2, 0, 0},
    {3, "3", "major cable station", 3, 0, 0},
    {4, "4", "major network", 4, 0, 0},
};
inline constexpr BroadcastChoice kCelebrities[] = {
    {0, "n", "none", 0, 'N', 'N'},
    {1, "a", "appear", 0, 'Y', 'N'},
    {2, "w", "appear and wrestle", 0, 'Y', 'Y'},
};

// The broadcast choices of a card of `type`: a television card's channels,
// a pay-per-view's celebrities; none for the other types.
//   ChoicesOf(2) -> kChannels; ChoicesOf(3) -> {}
std::span<const BroadcastChoice> ChoicesOf(float type);

// What a card's type adds to its plan, in words: what its broadcast choice
// is, what its rating is called and its revenue; each empty when the type
// has none.
//   BroadcastTermsOf(2) -> {"Channel", "TV rating", "TV revenue"}
struct BroadcastTerms {
  std::string_view choice, rating, revenue;
};
BroadcastTerms BroadcastTermsOf(float type);

// The rating of `card`'s type (a television rating, a buyrate, an internet
// rating); 0 for a house show.
float RatingOf(const CardFigures& card);

// One way to book the card.
struct Option {
  int arena = 1;                            // 1 to 9
  int advertising = 0;                      // 0 to 5
  const BroadcastChoice* choice = nullptr;  // nullptr for a type without choices
  CardFigures card;                         // as the card run works it out from these answers
  season::CardMoney money;  // as the card's record would post it; money.change is its change
  season::Decimal cost;     // the arena's, the advertising's and the airtime or the celebrities'
};

struct Plan {
  CardFigures answers;          // the card's own answers, from which every option is worked out
  std::vector<Option> options;  // by arena, then advertising level, then broadcast choice
  std::size_t choices = 1;      // the options of a cell
  // Indexes into `options`: the best of each cell, of each arena, of all.
  std::array<std::array<std::size_t, kLevels>, kArenas> cell_best{};
  std::array<std::size_t, kArenas> row_best{};
  std::size_t best = 0;

  // The option of `arena` (1 to 9), `advertising` (0 to 5) and the
  // `choice`th broadcast choice (from 0).
  const Option& At(int arena, int advertising, std::size_t choice = 0) const;
  const Option& Best() const { return options[best]; }
  const Option& CellBest(int arena, int advertising) const;
  const Option& RowBest(int arena) const {
    return options[row_best[static_cast<std::size_t>(arena - 1)]];
  }
};

// Whether option `a` is better than `b`: a larger change, then (a tie) the
// lower cost, then the smaller arena, the less advertising, the earlier
// broadcast choice.
//   change $10.00 cost $50 vs change $10.00 cost $100 -> true
bool Better(const Option& a, const Option& b);

// The plan of the card of `answers` (its type, matches and titles, and a
// pay-per-view's class; the arena, the advertising and the broadcast choices
// are the plan's). Each option is worked out as a card run works it out
// (WorkedOut) and its money by the record's CardMoneyOf.
//   (a house show without matches) -> best WRESTLESTOCK with all advertising,
//     change $346,500.00; the bingo hall's best without advertising, -$43.80
Plan MakePlan(const CardFigures& answers);

// The money after `option` when the season holds `now`, as the card's
// record would assert it.
//   (the house show above at the bingo hall, 5000) -> 4956.20
season::Decimal MoneyAfter(const Option& option, const season::Decimal& now);

}  // namespace zr::plan

#endif  // ZR_PLAN_PLAN_H_
