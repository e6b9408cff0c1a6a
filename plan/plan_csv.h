// The plan for a spreadsheet: every option as a row of RFC 4180 CSV.
#ifndef ZR_PLAN_PLAN_CSV_H_
#define ZR_PLAN_PLAN_CSV_H_

#include <string>

#include "plan/plan.h"

namespace zr::plan {

// A header row, then a row for every option of the plan (by arena, then
// advertising level, then broadcast choice), each ended by CR LF: the arena
// size and its name, the advertising level and its name, the broadcast
// choice (its code and name; empty for a type without choices), the
// capacity, attendance, ticket money, merchandise, house gate, rating (empty for a
// house show), broadcast revenue, change and cost, and whether it is the
// best of its cell, of its arena and of all (yes or no). Amounts are plain
// numbers with two decimals, as the journal posts them; the rating is the
// figure its tag records.
//   (a house show without matches) -> "arena,arena_name,...\r\n"
//     "1,bingo hall,0,none,,,50,2,5.00,1.20,-43.80,,0.00,-43.80,50.00,yes,yes,no\r\n" ...
std::string PlanCsv(const Plan& plan);

}  // namespace zr::plan

#endif  // ZR_PLAN_PLAN_CSV_H_
