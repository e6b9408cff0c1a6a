#include "broadcast/television.h"

#include <gtest/gtest.h>

namespace zr::television {
namespace {

TEST(TelevisionCost, Table) {
  struct Case {
    float station;
    float cost;
  };
  constexpr Case kCases[] = {
      {1, 500}, {2, 1000}, {3, 5000},   {4, 9000}, {0, 600},
      {5, 600}, {7, 600},  {2.5f, 600}, {-1, 600},  // any other code
  };
  for (const Case& c : kCases) EXPECT_EQ(Cost(c.station), c.cost) << c.station;
}

// The television cases; the expected rating is the float nearest the decimal
// sum of the weighted answers, the revenue follows from it by hand.
struct TelevisionCase {
  const char* name;
  float station;
  BroadcastCard card;
  float rating;
  float revenue;
};

const TelevisionCase kCases[] = {
    // 2.4 + 0.6 + 0.5 + 0.2 + 1.0 + 0.4 + 0.3 - 1 = 4.4; the float 4.4 is
    // 4.4000000953..., so 8800.00019 - 5000 is stored as 3800.000244140625 and
    // quadrupled (rating 4 or more): 15200.0009765625, written 15200.
    {"major cable, rating 4.4",
     3,
     {.advertising = 4, .worldmatch = 1, .change = 1, .five = 2, .four = 1, .three = 1, .dud = 1},
     0x1.19999ap+2f,
     0x1.db0002p+13f},
    // Exactly 3 doubles: (6000 - 600) * 2.
    {"rating exactly 3", 0, {.five = 6}, 3, 10800},
    // Exactly 4 doubles twice: (8000 - 600) * 4.
    {"rating exactly 4", 0, {.five = 8}, 4, 29600},
    // Below 3 no doubling: 1600 - 500, the float's excess lost in rounding.
    {"local UHF, nothing else", 1, {}, 0.8f, 1100},
    // The loss doubles: (6400 - 9000) * 2.
    {"major network, nothing else", 4, {}, 3.2f, -5200},
    // A code beyond 4 is a term of the rating and costs 600: (11200 - 600) * 4.
    {"station 7", 7, {}, 5.6f, 42400},
    // title is not weighed.
    {"title matches weigh nothing", 1, {.title = 9}, 0.8f, 1100},
    // Duds and negative matches lower the rating below zero: 0.8 - 1 - 0.9.
    {"duds and negative matches", 1, {.dud = 1, .bad = 1}, -1.1f, -2700},
};

TEST(Television, WorkedCases) {
  for (const TelevisionCase& c : kCases) {
    const float rating = Rating(c.station, c.card);
    EXPECT_EQ(rating, c.rating) << c.name;
    EXPECT_EQ(Revenue(rating, Cost(c.station)), c.revenue) << c.name;
  }
}

}  // namespace
}  // namespace zr::television
