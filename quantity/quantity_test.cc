#include "quantity/quantity.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace zr {
namespace {

struct StoreCase {
  double value;
  float stored;
};

// clang-format off
// Where the expected float comes from: the IEEE round-to-nearest-even rule,
// worked out by hand on the bit patterns.
constexpr StoreCase kCases[] = {
    // value                      stored
    {0.0,                         0.0f},
    {1432.7,                      0x1.662cccp+10f},   // the float nearest 1432.7
    {0x1.000001p+0,               1.0f},              // half an ulp above 1: tie, to even (down)
    {0x1.000003p+0,               0x1.000004p+0f},    // tie, to even (up)
    {0x1.fffffep+127,             FLT_MAX},           // the largest float itself
    {0x1.fffffe8p+127,            FLT_MAX},           // a quarter ulp above: still the largest
    {0x1.ffffffp+127,             INFINITY},          // the midpoint to 2^128: tie, to even = infinity
    {1e39,                        INFINITY},
    {-1e39,                       -INFINITY},
    {-0x1.fffffe8p+127,           -FLT_MAX},
    {0x1p-150,                    0.0f},              // half the smallest subnormal: tie, to even (zero)
    {0x1.8p-150,                  0x1p-149f},         // above the half: the smallest subnormal
};
// clang-format on

TEST(Store, RoundsToNearestAndSaturatesToTheInfinities) {
  for (const StoreCase& c : kCases) EXPECT_EQ(Store(c.value), c.stored) << c.value;
}

TEST(Store, KeepsInfinitiesAndNotANumber) {
  EXPECT_EQ(Store(HUGE_VAL), INFINITY);
  EXPECT_EQ(Store(-HUGE_VAL), -INFINITY);
  EXPECT_TRUE(std::isnan(Store(NAN)));
  EXPECT_FALSE(std::signbit(Store(NAN)));
  EXPECT_TRUE(std::signbit(Store(-NAN)));
  EXPECT_TRUE(std::signbit(Store(-0.0)));
}

}  // namespace
}  // namespace zr
