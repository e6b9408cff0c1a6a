#include "broadcast/pay_per_view.h"

#include <gtest/gtest.h>

namespace zr::ppv {
namespace {

TEST(Celebrity, OnlyUpperCaseYCounts) {
  struct Case {
    char celebs, celebswrestle;
    float celebthere, celebwrestle, celebcost;
  };
  // clang-format off
  constexpr Case kCases[] = {
      // celebs  wrestle  there  wrestle  cost
      {'Y',      'N',     1,     0,       10000},
      {'Y',      'Y',     1,     1,       40000},  // the wrestlers' fee replaces the other
      {'N',      'Y',     0,     1,       40000},
      {'N',      'N',     0,     0,       0},
      {'y',      'y',     0,     0,       0},      // lower case is no
      {'\0',     'e',     0,     0,       0},      // unanswered, or left over from "Yes"
  };
  // clang-format on
  for (const Case& c : kCases) {
    const Celebrities result = Celebrity(c.celebs, c.celebswrestle);
    EXPECT_EQ(result.celebthere, c.celebthere) << c.celebs << c.celebswrestle;
    EXPECT_EQ(result.celebwrestle, c.celebwrestle) << c.celebs << c.celebswrestle;
    EXPECT_EQ(result.celebcost, c.celebcost) << c.celebs << c.celebswrestle;
  }
}

struct PayPerViewCase {
  const char* name;
  float PPVtype;
  char celebs, celebswrestle;
  BroadcastCard card;
  float buyrate;
  float revenue;
};

const PayPerViewCase kCases[] = {
    // 0.5 + 1.0 + 0.2 + 0.3 + 0.05 + 0.24 + 0.1 = 2.39, times 0.1, times 2,
    // each product stored as a float: 0.478 one float above the float nearest
    // 0.478 (0x1.e978d4p-2); 4780.00015 - 5000 - 10000 is stored as -10220.
    {"major, celebrities appear",
     2,
     'Y',
     'N',
     {.advertising = 5, .gimmick = 1, .worldmatch = 1, .title = 3, .five = 3, .four = 2},
     0x1.e978d6p-2f,
     -10220},
    // 0.5 + 1 = 1.5, times 0.1 (stored: 0x1.333334p-3), times 3: one float above
    // the float nearest 0.45; 4500.0002 - 5000 - 40000 is stored as -40500.
    {"biggest, celebrities wrestle", 3, 'Y', 'Y', {}, 0x1.cccccep-2f, -40500},
    // The class is not tested: 0 gives no buyrate, only the costs.
    {"class 0", 0, 'Y', 'N', {.advertising = 5}, 0, -15000},
    // 1.0 * 0.1 * 2.5 = 0.25; 2500 - 5000.
    {"class 2.5", 2.5f, 'N', 'N', {.advertising = 5}, 0.25f, -2500},
    // change and three are not weighed; duds and negatives are:
    // (0.2*5 - 0.2 - 0.3) * 0.1 = 0.05; 500 - 5000.
    {"duds and negatives",
     1,
     'N',
     'N',
     {.advertising = 5, .change = 4, .three = 4, .dud = 1, .bad = 1},
     0.05f,
     -4500},
};

TEST(PayPerView, WorkedCases) {
  for (const PayPerViewCase& c : kCases) {
    const Celebrities celebrities = Celebrity(c.celebs, c.celebswrestle);
    const float buyrate = Buyrate(c.PPVtype, celebrities, c.card);
    EXPECT_EQ(buyrate, c.buyrate) << c.name;
    EXPECT_EQ(Revenue(buyrate, celebrities.celebcost), c.revenue) << c.name;
  }
}

}  // namespace
}  // namespace zr::ppv
