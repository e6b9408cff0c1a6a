// The plan as one page to print or send, in the season report's style and
// safety.
#ifndef ZR_PLAN_PLAN_PAGE_H_
#define ZR_PLAN_PLAN_PAGE_H_

#include <optional>
#include <string>

#include "plan/plan.h"
#include "season/decimal.h"

namespace zr::plan {

// The page of the plan (season/report.h's PageStart: it loads and runs
// nothing, every text escaped): the card's answers, the table of arenas by
// advertising levels, each cell the change of its best broadcast choice
// with its mark, coloured by the change and told apart by more than colour
// (a gain signed + and shaded, a loss signed - and hatched), the bests
// marked as the text marks them; then the notes and the best plan in full.
// `journal_name`, when not empty, is the season the money `now` is read
// from. The same plan gives the same bytes.
//   (a house show without matches) -> "<!DOCTYPE html>..." with a cell
//     "+$346,500.00 #" in the row of WRESTLESTOCK
std::string PlanHtml(const Plan& plan, const std::optional<season::Decimal>& now = std::nullopt,
                     const std::string& journal_name = {});

}  // namespace zr::plan

#endif  // ZR_PLAN_PLAN_PAGE_H_
