#include "plan/plan_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "plan/plan_csv.h"
#include "plan/plan_page.h"
#include "season/history_text.h"

namespace zr::plan {
namespace {

using season::Decimal;

CardFigures Card(float type) {
  CardFigures card;
  card.type = type;
  card.world = 'N';
  card.broadcast.PPVtype = type == 1 ? 2 : 0;
  return card;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The line that starts with `start`; empty when none does.
std::string LineOf(const std::string& text, const std::string& start) {
  for (const std::string& line : Lines(text)) {
    if (line.starts_with(start)) return line;
  }
  return {};
}

// Every line of every kind of plan fits every width from 40 to 200; the
// table shows from the width its narrowest amounts need (14 columns of the
// arena's name, then six cells of a space, eight for the amount, the
// channel's or celebrities' mark and the mark of a best), the list below.
TEST(PlanTextTest, FitsEveryWidthFrom40To200) {
  const Decimal now = *Decimal::Parse("1234567.89");
  // Absurd counts (the plan takes any): amounts beyond the trillions,
  // gained and lost; a loss of ten quadrillions ("-$8.0e+16") takes nine
  // columns, and the table one more in each cell.
  CardFigures gains = Card(2), losses = Card(2);
  gains.matches = gains.title = gains.change = 1e6f;
  losses.matches = losses.bad = losses.dud = losses.change = 1e7f;
  struct {
    CardFigures card;
    std::size_t table;  // the least width of the table
  } const kPlans[] = {{Card(1), 80}, {Card(2), 80}, {Card(3), 74},
                      {Card(4), 74}, {gains, 80},   {losses, 86}};
  for (const auto& [card, table] : kPlans) {
    const Plan plan = MakePlan(card);
    const float type = card.type;
    for (std::size_t width = 40; width <= 200; ++width) {
      const std::string text = PlanText(plan, width, now);
      for (const std::string& line : Lines(text)) {
        ASSERT_LE(season::Columns(line), width) << type << " at " << width << ": " << line;
      }
      EXPECT_EQ(LineOf(text, "Arena").find("newspaper") != std::string::npos, width >= table)
          << type << " at " << width;
      EXPECT_EQ(!LineOf(text, "The best of each arena").empty(), width < table) << width;
      EXPECT_EQ(text, PlanText(plan, width, now)) << "the same bytes";
      std::string words = text;  // the notes wrapped to the width
      std::replace(words.begin(), words.end(), '\n', ' ');
      EXPECT_NE(words.find("Ties go to the choice that costs least, then to the smaller arena."),
                std::string::npos);
    }
  }
}

// The house show without matches. Each advertising level's column is as
// wide as its widest amount needs in full, from the left while the width
// leaves room, else every amount of it in one unit, the smallest that fits
// eight columns: the whole grid in full takes 14 + 3 x (1 + 12 + 1) for
// "-$422,500.00" and its like, 1 + 10 + 1 for radio's "$42,000.00" and
// 2 x (1 + 11 + 1) for "$192,500.00" and "$346,500.00": 94 columns. At 93
// the last column alone is in thousands; at 80 (74 at the least, 6 to
// spare) "none" takes 4 of them, radio the other 2, and the rest are in
// thousands ($128.30 is $0.1K beside the bingo hall's -$43.80 in full).
TEST(PlanTextTest, MarksTheBestsAndShortensAmountsByColumn) {
  const Plan plan = MakePlan(Card(3));
  struct {
    std::size_t width;
    std::string bingo_hall, wrestlestock_end;
  } const kWidths[] = {
      {94,
       "bingo hall          -$43.80*     -$128.30      -$312.80    -$497.30   -$4,981.80   "
       "-$5,966.30",
       "  $192,500.00  $346,500.00#"},
      {93,
       "bingo hall          -$43.80*     -$128.30      -$312.80    -$497.30   -$4,981.80    "
       "-$6.0K",
       "  $192,500.00   $346.5K#"},
      {80, "bingo hall          -$43.80*   -$0.1K    -$0.3K    -$497.30    -$5.0K    -$6.0K",
       "WRESTLESTOCK   -$422,500.00  -$267.6K  -$112.8K  $42,000.00   $192.5K   $346.5K#"},
  };
  for (const auto& [width, bingo_hall, wrestlestock_end] : kWidths) {
    const std::string text = PlanText(plan, width);
    EXPECT_EQ(LineOf(text, "bingo hall"), bingo_hall) << width;
    EXPECT_TRUE(LineOf(text, "WRESTLESTOCK").ends_with(wrestlestock_end))
        << width << ": " << LineOf(text, "WRESTLESTOCK");
    EXPECT_EQ(LineOf(text, "Change"), "Change           $346,500.00") << width;
  }
  EXPECT_EQ(LineOf(PlanText(plan, 94), "local arena").substr(14 + 3 * 14, 12), "    -$75.00*");
  EXPECT_EQ(LineOf(PlanText(plan, 80), "Arena"),
            "Arena                  none    fliers newspaper       radio        TV       all");
  const std::string list = PlanText(plan, 40);
  EXPECT_EQ(LineOf(list, "bingo hall"), "bingo hall     none          -$43.80*");
  EXPECT_EQ(LineOf(list, "WRESTLESTOCK"), "WRESTLESTOCK   all       $346,500.00#");
  const std::string in_season = PlanText(plan, 80, *Decimal::Parse("5000"));
  EXPECT_EQ(LineOf(in_season, "Money after"), "Money after      $351,500.00");
}

// A television card: each cell's channel after its amount.
TEST(PlanTextTest, ShowsTheBroadcastChoice) {
  const Plan plan = MakePlan(Card(2));
  EXPECT_TRUE(LineOf(PlanText(plan, 120), "bingo hall").find("-$2,266.302") != std::string::npos);
  EXPECT_EQ(LineOf(PlanText(plan, 120), "Channel"),
            "Channel          " + std::string(plan.Best().choice->name) + " (" +
                std::to_string(plan.Best().choice->code) + ")");
}

// Expected by hand: the bingo hall without advertising, 2 heads.
TEST(PlanCsvTest, EveryOptionARow) {
  const std::string csv = PlanCsv(MakePlan(Card(3)));
  const std::vector<std::string> rows = Lines(csv);
  ASSERT_EQ(rows.size(), 55u);
  EXPECT_EQ(rows[0],
            "arena,arena_name,advertising,advertising_name,broadcast,broadcast_name,capacity,"
            "attendance,ticket_money,merchandise,house_gate,rating,broadcast_revenue,change,cost,"
            "cell_best,"
            "row_best,table_best\r");
  EXPECT_EQ(rows[1], "1,bingo hall,0,none,,,50,2,5.00,1.20,-43.80,,0.00,-43.80,50.00,yes,yes,no\r");
  EXPECT_EQ(rows[54],
            "9,WRESTLESTOCK,5,all,,,500000,275000,687500.00,165000.00,346500.00,,0.00,346500.00,"
            "506000.00,yes,yes,yes\r");
  const std::string tv = PlanCsv(MakePlan(Card(2)));
  EXPECT_EQ(Lines(tv).size(), 217u);
  EXPECT_NE(tv.find("\r\n1,bingo hall,5,all,2,minor cable station,50,27,67.50,16.20,-5966.30,2.35,"
                    "3700.00,-2266.30,7050.00,yes,"),
            std::string::npos);
}

TEST(PlanPageTest, OneSafePage) {
  const std::string page =
      PlanHtml(MakePlan(Card(3)), *Decimal::Parse("5000"), "<b>\"season\"</b>.journal");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_NE(page.find("Content-Security-Policy"), std::string::npos);
  EXPECT_NE(page.find("&lt;b&gt;&quot;season&quot;&lt;/b&gt;.journal"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"gain g4 row-best table-best\">+$346,500.00 <span "
                      "class=\"mark\">#</span></td>"),
            std::string::npos);
  EXPECT_NE(page.find("<td class=\"loss g1 row-best\">-$43.80 <span class=\"mark\">*</span>"),
            std::string::npos);
  EXPECT_NE(page.find("<dt>Money after</dt><dd>$351,500.00</dd>"), std::string::npos);
  // The card's type by the name the review of a card gives it; the gross
  // takings by the name the best plan gives them in the text.
  EXPECT_NE(page.find("<dt>Card type</dt><dd>3 (house)</dd>"), std::string::npos);
  EXPECT_NE(page.find("<dt>Ticket money</dt><dd>$687,500.00</dd>"), std::string::npos);
}

}  // namespace
}  // namespace zr::plan
