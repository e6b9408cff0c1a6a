#include "broadcast/internet.h"

#include <gtest/gtest.h>

namespace zr::net {
namespace {

struct InternetCase {
  const char* name;
  BroadcastCard card;
  float rating;
  float revenue;
};

const InternetCase kCases[] = {
    // 0.4 + 0.1 + 0.1 + 0.08 + 0.05 - 0.2 = 0.53 (stored as a float), times
    // 0.05: 0.02649999782..., one float below the float nearest 0.0265
    // (0x1.b22d0ep-6), written 0.0265; 132.49999 - 2000 is stored as -1867.5.
    {"worked card",
     {.advertising = 2, .gimmick = 2, .title = 1, .five = 1, .four = 1, .bad = 1},
     0x1.b22d0cp-6f,
     -1867.5f},
    {"nothing", {}, 0, -2000},
    // The heavyweight title weighs 0.2; change and three weigh nothing:
    // (0.2 + 0.2) * 0.05 = 0.02; 100 - 2000.
    {"heavyweight title",
     {.advertising = 1, .worldmatch = 1, .change = 5, .three = 5},
     0.02f,
     -1900},
};

TEST(Internet, WorkedCases) {
  for (const InternetCase& c : kCases) {
    const float rating = Rating(c.card);
    EXPECT_EQ(rating, c.rating) << c.name;
    EXPECT_EQ(Revenue(rating), c.revenue) << c.name;
  }
}

}  // namespace
}  // namespace zr::net
