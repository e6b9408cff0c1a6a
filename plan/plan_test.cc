#include "plan/plan.h"

#include <gtest/gtest.h>

#include "season/money.h"

namespace zr::plan {
namespace {

using season::Decimal;

Decimal Dollars(const char* text) { return *Decimal::Parse(text); }

// A card of `type` without a match.
CardFigures NoMatches(float type) {
  CardFigures card;
  card.type = type;
  card.world = 'N';
  return card;
}

// The house show without matches, worked out by hand: attendance is
// capacity x (1/20 + level/10), cut to a whole number; 3.10 a head (2.50
// at the gate, 0.60 of merchandise) less the arena's and the advertising's
// cost.
TEST(PlanTest, HouseShowWithoutMatchesHasTheBestsWorkedByHand) {
  const Plan plan = MakePlan(NoMatches(3));
  ASSERT_EQ(plan.options.size(), 54u);
  const Option& bingo = plan.At(1, 0);
  EXPECT_EQ(bingo.card.attendance, 2);  // 2.5 cut
  EXPECT_EQ(bingo.money.gate, Dollars("5"));
  EXPECT_EQ(bingo.money.merchandise, Dollars("1.20"));
  EXPECT_EQ(bingo.money.change, Dollars("-43.80"));
  EXPECT_EQ(bingo.cost, Dollars("50"));
  struct {
    int arena, advertising;
    const char* change;
  } const bests[] = {
      {1, 0, "-43.80"},  // fliers: 7 x 3.10 - 150 = -128.30
      {4, 3, "-75"},     // 1750 x 3.10 - 5500; TV: 2250 x 3.10 - 10000 = -3025
      {9, 5, "346500"},  // 275000 x 3.10 - 506000
  };
  for (const auto& best : bests) {
    const Option& row = plan.RowBest(best.arena);
    EXPECT_EQ(row.advertising, best.advertising) << best.arena;
    EXPECT_EQ(row.money.change, Dollars(best.change)) << best.arena;
  }
  EXPECT_EQ(plan.At(1, 1).money.change, Dollars("-128.30"));
  EXPECT_EQ(plan.At(4, 4).money.change, Dollars("-3025"));
  EXPECT_EQ(&plan.Best(), &plan.At(9, 5));
  EXPECT_EQ(MoneyAfter(bingo, Dollars("5000")), Dollars("4956.20"));
}

// Eighty titles changed or at stake (79 changed, the heavyweight title
// match among them) make each head 2.50 + 0.60 x (1 + 80/20) = 5.50; at the
// small local arena each level brings 500 heads, 2,750.00: radio and all
// advertising both come to $48,950.00 (9,900 and 10,900 heads), and the tie
// goes to radio, which costs 5,500.00 less.
TEST(PlanTest, ATieGoesToTheCheaperChoice) {
  CardFigures card = NoMatches(3);
  card.matches = 80;
  card.title = 79;
  card.world = 'Y';
  card.worldmatch = 1;
  card.change = 79;
  const Plan plan = MakePlan(card);
  EXPECT_EQ(plan.At(4, 3).card.attendance, 9900);
  EXPECT_EQ(plan.At(4, 5).card.attendance, 10900);
  EXPECT_EQ(plan.At(4, 3).money.change, Dollars("48950"));
  EXPECT_EQ(plan.At(4, 5).money.change, Dollars("48950"));
  EXPECT_EQ(&plan.RowBest(4), &plan.At(4, 3));
  EXPECT_EQ(&plan.Best(), &plan.At(9, 5));
}

TEST(PlanTest, EqualChangeAndCostGoToTheSmallerArena) {
  Option small, large;
  small.arena = 3, small.advertising = 3;
  large.arena = 4, large.advertising = 0;
  for (Option* option : {&small, &large}) {
    option->money.change = Dollars("100");
    option->cost = Dollars("10000");  // 500 + 500 + 9000 and 5000 + 0 + 5000 of airtime
  }
  EXPECT_TRUE(Better(small, large));
  EXPECT_FALSE(Better(large, small));
  large.cost = Dollars("9999.99");
  EXPECT_TRUE(Better(large, small));
  large.money.change = Dollars("99.99");
  EXPECT_TRUE(Better(small, large));
}

// A television card without matches at all advertising: the rating is
// 0.8 a channel + 0.75. Channel 1 (1.55) and channel 3 (3.15, doubled)
// both bring $2,600.00; channel 2 (2.35) $3,700.00 is the cell's best;
// channel 4 (3.95, doubled) loses $2,200.00.
TEST(PlanTest, TelevisionCellsTryEveryChannel) {
  const Plan plan = MakePlan(NoMatches(2));
  ASSERT_EQ(plan.options.size(), 216u);
  const char* revenues[] = {"2600", "3700", "2600", "-2200"};
  for (std::size_t channel = 0; channel < 4; ++channel) {
    EXPECT_EQ(plan.At(1, 5, channel).money.revenue, Dollars(revenues[channel])) << channel;
    EXPECT_EQ(plan.At(1, 5, channel).choice->code, static_cast<int>(channel) + 1);
  }
  EXPECT_EQ(plan.CellBest(1, 5).choice->code, 2);
  // At the bingo hall with all advertising: 27 heads, 83.70, less 6,050.
  EXPECT_EQ(plan.CellBest(1, 5).money.change, Dollars("-2266.30"));
}

// Celebrities add 0.05 (appearing) or 0.15 (wrestling too) to the buyrate
// of a minor pay-per-view, $500 or $1,500, and cost $10,000 or $40,000.
TEST(PlanTest, PayPerViewCellsTryTheCelebrities) {
  CardFigures card = NoMatches(1);
  card.broadcast.PPVtype = 1;
  const Plan plan = MakePlan(card);
  ASSERT_EQ(plan.options.size(), 162u);
  EXPECT_EQ(plan.At(1, 0, 0).money.revenue, Dollars("-5000"));
  EXPECT_EQ(plan.At(1, 0, 1).money.revenue, Dollars("-14500"));
  EXPECT_EQ(plan.At(1, 0, 2).money.revenue, Dollars("-43500"));
  EXPECT_EQ(plan.At(1, 0, 2).cost, Dollars("40050"));
  EXPECT_EQ(plan.CellBest(1, 0).choice->code, 0);
}

// The internet rating of all advertising: 5 x 0.2 x 0.05 = 0.05, $250 less
// the $2,000.
TEST(PlanTest, InternetCardsHaveNoChoice) {
  const Plan plan = MakePlan(NoMatches(4));
  ASSERT_EQ(plan.options.size(), 54u);
  EXPECT_EQ(plan.At(2, 5).choice, nullptr);
  EXPECT_EQ(plan.At(2, 5).money.revenue, Dollars("-1750"));
  EXPECT_FLOAT_EQ(RatingOf(plan.At(2, 5).card), 0.05f);
}

}  // namespace
}  // namespace zr::plan
