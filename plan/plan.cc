/*
 * Works out every way to book a card and picks the best of each cell, each arena and the whole
 * table. MakePlan loops over arenas, advertising levels and broadcast choices, OptionOf works out
 * each combination from its own copy of the answers, and Better ranks it against the best so far.
 * The bests are indexes into `options`, and At computes its index from the same nesting, so the
 * loops and that formula must change together.
 */
#include "plan/plan.h"

#include <optional>
#include <utility>

#include "card/worked_out.h"

namespace zr::plan {
namespace {

Option OptionOf(const CardFigures& answers, int arena, int advertising,
                const BroadcastChoice* choice) {
  Option option;
  option.arena = arena;
  option.advertising = advertising;
  option.choice = choice;
  option.card = answers;
  CardFigures& card = option.card;
  card.arenasize = static_cast<float>(arena);
  card.advertising = static_cast<float>(advertising);
  if (choice != nullptr) {
    card.broadcast.station = choice->station;
    card.broadcast.celebs = choice->celebs;
    card.broadcast.celebswrestle = choice->celebswrestle;
  }
  // The plan's choices must be in the card before it is worked out, and the money and cost below
  // read the worked-out figures, so these steps cannot be swapped.
  card = WorkedOut(std::move(card));
  option.money = season::CardMoneyOf(card);
  // The broadcast computations note the airtime and the celebrities' fees.
  option.cost = option.money.arena + option.money.advertising +
                season::Decimal::FromFloat(card.broadcast.TVcost) +
                season::Decimal::FromFloat(card.broadcast.celebcost);
  return option;
}

}  // namespace

std::span<const BroadcastChoice> ChoicesOf(float type) {
  if (type == 1) return kCelebrities;
  if (type == 2) return kChannels;
  return {};
}

BroadcastTerms BroadcastTermsOf(float type) {
  if (type == 1) return {"Celebrities", "PPV buyrate", "PPV revenue"};
  if (type == 2) return {"Channel", "TV rating", "TV revenue"};
  if (type == 4) return {"", "Internet rating", "Internet revenue"};
  return {};
}

float RatingOf(const CardFigures& card) {
  if (card.type == 1) return card.broadcast.PPV1;
  if (card.type == 2) return card.broadcast.TVRating;
  if (card.type == 4) return card.broadcast.NetRating;
  return 0;
}

bool Better(const Option& a, const Option& b) {
  if (const int change = Compare(a.money.change, b.money.change); change != 0) return change > 0;
  if (const int cost = Compare(a.cost, b.cost); cost != 0) return cost < 0;
  if (a.arena != b.arena) return a.arena < b.arena;
  if (a.advertising != b.advertising) return a.advertising < b.advertising;
  // Two options without a choice compare as false both ways, so no option is better than itself
  // and the earlier of two equals stays the best.
  return a.choice != nullptr && b.choice != nullptr && a.choice->code < b.choice->code;
}

// A television card has 4 choices, so At(1, 5, 2) is (0 * 6 + 5) * 4 + 2 = 22. The arguments are
// not checked against their ranges.
const Option& Plan::At(int arena, int advertising, std::size_t choice) const {
  return options[(static_cast<std::size_t>(arena - 1) * kLevels +
                  static_cast<std::size_t>(advertising)) *
                     choices +
                 choice];
}

const Option& Plan::CellBest(int arena, int advertising) const {
  return options[cell_best[static_cast<std::size_t>(arena - 1)]
                          [static_cast<std::size_t>(advertising)]];
}

Plan MakePlan(const CardFigures& answers) {
  Plan plan;
  plan.answers = answers;
  const std::span<const BroadcastChoice> choices = ChoicesOf(answers.type);
  // A type without choices still gets one option per cell, with a null choice.
  plan.choices = choices.empty() ? 1 : choices.size();
  plan.options.reserve(kArenas * kLevels * plan.choices);
  const auto better = [&plan](std::size_t a, std::size_t b) {
    return Better(plan.options[a], plan.options[b]);
  };
  for (int arena = 1; arena <= kArenas; ++arena) {
    std::size_t& row = plan.row_best[static_cast<std::size_t>(arena - 1)];
    for (int advertising = 0; advertising < kLevels; ++advertising) {
      std::size_t& cell = plan.cell_best[static_cast<std::size_t>(arena - 1)]
                                        [static_cast<std::size_t>(advertising)];
      // This is the index of the option about to be added, so the cell's first comparison is of
      // that option with itself and changes nothing.
      cell = plan.options.size();
      for (std::size_t c = 0; c < plan.choices; ++c) {
        plan.options.push_back(
            OptionOf(answers, arena, advertising, choices.empty() ? nullptr : &choices[c]));
        if (better(plan.options.size() - 1, cell)) cell = plan.options.size() - 1;
      }
      // The first level has to set the row outright: its index starts at 0, which for arena 2
      // would be an option of arena 1.
      if (advertising == 0 || better(cell, row)) row = cell;
    }
    if (arena == 1 || better(row, plan.best)) plan.best = row;
  }
  return plan;
}

season::Decimal MoneyAfter(const Option& option, const season::Decimal& now) {
  // When no record can be made, the plain sum stands in for its total.
  const std::optional<season::CardRecord> record = season::CardTransaction(option.card, now, "");
  return record ? record->after : now + option.money.change;
}

}  // namespace zr::plan
