// The plan as a terminal shows it, and the words and figures each view of
// the plan writes alike.
#ifndef ZR_PLAN_PLAN_TEXT_H_
#define ZR_PLAN_PLAN_TEXT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "plan/plan.h"
#include "season/decimal.h"

namespace zr::plan {

// What the plan is of, in a line: "The change of a house show by arena and
// advertising (the house gate and the broadcast revenue)".
std::string PlanTitle(const Plan& plan);

// What the marks and ties mean, one sentence each: the best of each arena
// and of all, the broadcast choice's marks (a television or pay-per-view
// card), and the rule that breaks ties.
//   (a house show) -> {"* the best of its arena, # the best of all.",
//                      "Ties go to the choice that costs least, then to the smaller arena."}
std::vector<std::string> PlanNotes(const Plan& plan);

// The figures of one option as labels and values, in the order the best
// plan is told: the arena, the advertising, the broadcast choice, the
// attendance, ticket money, merchandise, house gate, rating and broadcast revenue,
// the change; with the money `now` (a season's balance) the money now and
// after it. `short_names` takes the arena's short name.
//   (the bingo hall of a house show without matches) ->
//     {"Arena", "bingo hall (1)"}, {"Advertising", "none (0)"}, {"Attendance", "2 of 50 seats"},
//     ..., {"Change", "-$43.80"}
struct Figure {
  std::string label, value;
  std::optional<season::Decimal> amount = std::nullopt;  // of a value that is money
};
std::vector<Figure> OptionFigures(const Plan& plan, const Option& option,
                                  const std::optional<season::Decimal>& now,
                                  bool short_names = false);

// A whole count with thousands separators, as the plan writes attendance.
//   275000 -> "275,000"; -12 -> "-12"
std::string CountText(float count);

// The plan for a terminal `width` columns wide: every line fits it, from 40
// columns (a narrower width is taken as 40). A table with a row for each
// arena and a column for each advertising level, each cell the change of
// its best broadcast choice (its mark after the amount) and the bests
// marked; below the width the full table takes, the best of each arena as
// a list instead. A column of amounts is laid out as the history lays out
// its money columns (ColumnFor): in full while the width leaves room, from
// the left, else every amount of the column in one unit. The notes, then
// the best plan in full (OptionFigures), follow. The same plan and width
// give the same bytes.
//   (a house show without matches, 80) -> "...\nbingo hall          -$43.80*   -$0.1K ..."
std::string PlanText(const Plan& plan, std::size_t width,
                     const std::optional<season::Decimal>& now = std::nullopt);

}  // namespace zr::plan

#endif  // ZR_PLAN_PLAN_TEXT_H_
