#include "card/worked_out.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

// Cards worked out from their answers: the live event, the revenue of the
// card's own type alone, its figures, and the new total, each worked out by
// hand from the computations' formulas (a sum stored as a float before it is
// cut to whole people; the broadcasts' weights).
TEST(WorkedOut, EachCardFromItsAnswers) {
  struct Case {
    const char* name;
    CardFigures answers;
    float attendance, housegate;
    float rating;   // the TV rating, the buyrate or the internet rating; 0 for a house show
    float revenue;  // of the card's type
    float newtotal;
  };
  const auto card = [](float type, float arenasize, float advertising) {
    CardFigures figures;
    figures.type = type, figures.arenasize = arenasize, figures.advertising = advertising;
    return figures;
  };
  CardFigures house = card(3, 4, 1);  // a small local arena with fliers
  house.current = 5000, house.matches = 5, house.five = 1, house.four = 1, house.three = 1;
  house.two = 1, house.one = 1, house.gimmick = 1, house.title = 1;
  // A house show keeps no broadcast revenue of a type it is not.
  house.TVRevenue = 99, house.PPVRevenue = 99, house.NetRevenue = 99;
  CardFigures local_tv = card(2, 1, 0);  // a bingo hall on a local UHF station
  local_tv.broadcast.station = 1;
  CardFigures cable_tv = card(2, 1, 4);
  cable_tv.broadcast.station = 3, cable_tv.worldmatch = 1, cable_tv.change = 1;
  cable_tv.five = 2, cable_tv.four = 1, cable_tv.three = 1, cable_tv.dud = 1;
  CardFigures ppv = card(1, 1, 5);  // a major one, celebrities appearing
  ppv.broadcast.PPVtype = 2, ppv.broadcast.celebs = 'Y', ppv.broadcast.celebswrestle = 'N';
  ppv.worldmatch = 1, ppv.title = 3, ppv.gimmick = 1, ppv.five = 3, ppv.four = 2;
  CardFigures internet = card(4, 1, 2);
  internet.title = 1, internet.gimmick = 2, internet.five = 1, internet.four = 1, internet.bad = 1;
  const Case kCases[] = {
      // 250 + 166.67 + 500 + 166.67 + 100 = 1183.33 people; gate 2957.50,
      // merchandise 709.80, less the arena's 5000 and the fliers' 100.
      {"house show", house, 1183, -1432.7f, 0, 0, 3567.3f},
      // 2.5 people, 2; gate 5 and merchandise 1.2 less 50: -43.8. Rating
      // 0.8, revenue 0.8 x 2000 - 500 = 1100; the total 1056.2 from 0.
      {"local TV", local_tv, 2, -43.8f, 0.8f, 1100, 1056.2f},
      // 2.5 + 3.33 + 20 + 2.5 - 1.67 = 26.67 people, 26: gate 65,
      // merchandise 28.6 x 0.6 = 17.16, less 50 and 5000. Rating 2.4 + 0.6 +
      // 0.5 + 0.2 + 1 + 0.4 + 0.3 - 1 = 4.4, revenue (8800 - 5000) x 4.
      {"cable TV", cable_tv, 26, -4967.84f, 4.4f, 15200, 10232.16f},
      // 2.5 + 5 + 25 + 2.5 + 1.67 + 3 = 39.67 people, 39: gate 97.5,
      // merchandise 40.95 x 0.6 = 24.57, less 50 and 6000. Buyrate (0.5 + 1
      // + 0.2 + 0.3 + 0.05 + 0.24 + 0.1) x 0.1 x 2 = 0.478, revenue 4780 -
      // 5000 - 10000.
      {"pay-per-view", ppv, 39, -5927.93f, 0.478f, -10220, -16147.93f},
      // 2.5 + 1.67 + 10 + 3.33 + 1 - 1 = 17.5 people, 17: gate 42.5,
      // merchandise 10.2, less 50 and 300. Rating (0.4 + 0.1 + 0.1 + 0.08 +
      // 0.05 - 0.2) x 0.05 = 0.0265, revenue 132.5 - 2000.
      {"internet", internet, 17, -297.3f, 0.0265f, -1867.5f, -2164.8f},
  };
  for (const Case& c : kCases) {
    const CardFigures worked = WorkedOut(c.answers);
    EXPECT_FLOAT_EQ(worked.attendance, c.attendance) << c.name;
    EXPECT_FLOAT_EQ(worked.housegate, c.housegate) << c.name;
    const float rating = c.answers.type == 1   ? worked.broadcast.PPV1
                         : c.answers.type == 2 ? worked.broadcast.TVRating
                         : c.answers.type == 4 ? worked.broadcast.NetRating
                                               : 0;
    EXPECT_FLOAT_EQ(rating, c.rating) << c.name;
    EXPECT_FLOAT_EQ(worked.PPVRevenue, c.answers.type == 1 ? c.revenue : 0) << c.name;
    EXPECT_FLOAT_EQ(worked.TVRevenue, c.answers.type == 2 ? c.revenue : 0) << c.name;
    EXPECT_FLOAT_EQ(worked.NetRevenue, c.answers.type == 4 ? c.revenue : 0) << c.name;
    EXPECT_FLOAT_EQ(worked.newtotal, c.newtotal) << c.name;
  }
  // What the broadcasts note beside their revenue.
  EXPECT_FLOAT_EQ(WorkedOut(cable_tv).broadcast.TVcost, 5000);
  EXPECT_FLOAT_EQ(WorkedOut(ppv).broadcast.celebcost, 10000);
  EXPECT_FLOAT_EQ(WorkedOut(ppv).broadcast.celebthere, 1);
  EXPECT_FLOAT_EQ(WorkedOut(ppv).broadcast.celebwrestle, 0);
}

}  // namespace
}  // namespace zr
