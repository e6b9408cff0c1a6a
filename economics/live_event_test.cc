#include "economics/live_event.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

TEST(Capacity, Table) {
  struct Case {
    float arenasize;
    float capacity;
  };
  constexpr Case kCases[] = {
      {1, 50},
      {2, 100},
      {3, 500},
      {4, 5000},
      {5, 15000},
      {6, 35000},
      {7, 70000},
      {8, 100000},
      {9, 500000},
      // Any other value takes the last row.
      {0, 35000},
      {10, 35000},
      {4.5f, 35000},
      {-1, 35000},
  };
  for (const Case& c : kCases) EXPECT_EQ(Capacity(c.arenasize), c.capacity) << c.arenasize;
}

TEST(AdvertisingCost, Table) {
  struct Case {
    float advertising;
    float advertisingcost;
  };
  constexpr Case kCases[] = {
      {0, 0}, {1, 100}, {2, 300}, {3, 500}, {4, 5000}, {5, 6000}, {7, 300}, {0.5f, 300}, {-1, 300},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(AdvertisingCost(c.advertising), c.advertisingcost) << c.advertising;
  }
}

// The live-event cases, each worked out by hand from the attendance sum.
struct LiveCase {
  const char* name;
  float arenasize;
  LiveEventCard card;  // capacity and advertisingcost are filled from the tables
  LiveEvent expected;
};

const LiveCase kLiveCases[] = {
    // 50/20 = 2.5 seats, cut to 2; 5 + 1.2 - 50.
    {"bingo hall, nothing else", 1, {}, {2, 5, 1.2f, -43.8f}},
    // 500/20 + 500/30 + 2*500/10 + 2*500/30 + 500/50 - 500/50 lies a hair below
    // 175 in double and is 175 once stored as a float; in float throughout it
    // would be 174.
    {"small auditorium, sum a hair below 175",
     3,
     {.advertising = 2, .five = 1, .gimmick = 2, .title = 1, .bad = 1},
     {175, 437.5f, 105, -257.5f}},
    // 250 + 500 + 166.67 (five) + 166.67 (gimmick) + 100 (title) = 1183.3.
    {"small local arena house show",
     4,
     {.advertising = 1, .five = 1, .gimmick = 1, .title = 1},
     {1183, 2957.5f, 709.8f, -1432.7f}},
    {"small local arena, fliers only", 4, {.advertising = 1}, {750, 1875, 450, -2775}},
    // 25000 + 83333.3*5 + 250000 + 25000 = 383333.3: beyond any 16-bit count.
    // Merchandise 383333*1.05*0.6 is 241499.79..., stored as 241499.796875.
    {"WRESTLESTOCK",
     9,
     {.advertising = 5, .five = 5, .worldmatch = 1},
     {383333, 958332.5f, 241499.796875f, 693832.3125f}},
    // An advertising level beyond the table costs 300 and still scales
    // attendance by its own value: 1750 + 7*3500.
    {"advertising 7", 0, {.advertising = 7}, {26250, 65625, 15750, 46075}},
    // The heavyweight title and each title change add a twentieth of the
    // attendance to the merchandise: (250 + 250) * (1 + 0.05 + 0.1) * 0.6.
    {"title changes sell merchandise", 4, {.worldmatch = 1, .change = 2}, {500, 1250, 345, -3405}},
    // Negative counts lower attendance below zero: 250 - 100*20 = -1750.
    {"negative matches", 4, {.bad = 20}, {-1750, -4375, -1050, -10425}},
    // Truncation is toward zero: 2.5 - 100*50/30 = -164.17 gives -164.
    {"dud matches, toward zero", 1, {.dud = 100}, {-164, -410, -98.4f, -558.4f}},
};

TEST(LiveResult, WorkedCases) {
  for (const LiveCase& c : kLiveCases) {
    LiveEventCard card = c.card;
    card.capacity = Capacity(c.arenasize);
    card.advertisingcost = AdvertisingCost(card.advertising);
    const LiveEvent live = LiveResult(card);
    EXPECT_EQ(live.attendance, c.expected.attendance) << c.name;
    EXPECT_EQ(live.gate, c.expected.gate) << c.name;
    EXPECT_EQ(live.merchandise, c.expected.merchandise) << c.name;
    EXPECT_EQ(live.housegate, c.expected.housegate) << c.name;
  }
}

}  // namespace
}  // namespace zr
