/*
 * Writes the plan as CSV, one row per option in the order MakePlan stored them. The header and the
 * fields below are matched by position alone, so a column has to be added to both at the same
 * place.
 */
#include "plan/plan_csv.h"

#include "season/card_transaction.h"
#include "season/entry_csv.h"
#include "season/money.h"

namespace zr::plan {

std::string PlanCsv(const Plan& plan) {
  std::string csv =
      "arena,arena_name,advertising,advertising_name,broadcast,broadcast_name,capacity,"
      "attendance,ticket_money,merchandise,house_gate,rating,broadcast_revenue,change,cost,cell_"
      "best,"
      "row_best,table_best\r\n";
  // Each field brings its trailing comma, which is why the last column is appended without this
  // helper.
  const auto field = [&csv](std::string_view text) {
    csv += season::CsvField(text);
    csv += ',';
  };
  const auto yes = [](bool value) { return value ? "yes" : "no"; };
  // An unrated type leaves the column empty, since RatingOf would give a 0 that reads like a real
  // rating.
  const bool rated = !BroadcastTermsOf(plan.answers.type).rating.empty();
  for (const Option& option : plan.options) {
    field(std::to_string(option.arena));
    field(kArenaNames[option.arena - 1].name);
    field(std::to_string(option.advertising));
    field(kAdvertisingNames[option.advertising]);
    field(option.choice != nullptr ? std::to_string(option.choice->code) : "");
    field(option.choice != nullptr ? option.choice->name : "");
    field(season::TagNumber(option.card.capacity));
    field(season::TagNumber(option.card.attendance));
    field(season::PlainCents(option.money.gate));
    field(season::PlainCents(option.money.merchandise));
    field(season::PlainCents(option.money.house()));
    field(rated ? season::TagNumber(RatingOf(option.card)) : "");
    field(season::PlainCents(option.money.revenue));
    field(season::PlainCents(option.money.change));
    field(season::PlainCents(option.cost));
    // The bests are recognised by address, so the loop must take each option by reference; a copy
    // would match none.
    field(yes(&option == &plan.CellBest(option.arena, option.advertising)));
    field(yes(&option == &plan.RowBest(option.arena)));
    csv += yes(&option == &plan.Best());
    csv += "\r\n";
  }
  return csv;
}

}  // namespace zr::plan
