/*
 * Turns the answers for a card into attendance and then into money. LiveResult takes capacity and
 * advertising cost from the card, so both lookups must have run before it. Each figure is stored
 * before the next one reads it: attendance feeds gate and merchandise, and those two feed
 * housegate.
 */
#include "economics/live_event.h"

#include <cmath>

#include "quantity/quantity.h"

namespace zr {

float Capacity(float arenasize) {
  if (arenasize == 1) return 50;
  if (arenasize == 2) return 100;
  if (arenasize == 3) return 500;
  if (arenasize == 4) return 5000;
  if (arenasize == 5) return 15000;
  if (arenasize == 6) return 35000;
  if (arenasize == 7) return 70000;
  if (arenasize == 8) return 100000;
  if (arenasize == 9) return 500000;
  return 35000;
}

float AdvertisingCost(float advertising) {
  if (advertising == 0) return 0;
  if (advertising == 1) return 100;
  if (advertising == 2) return 300;
  if (advertising == 3) return 500;
  if (advertising == 4) return 5000;
  if (advertising == 5) return 6000;
  return 300;
}

LiveEvent LiveResult(const LiveEventCard& card) {
  // Widening here makes every division below run in double.
  const double capacity = card.capacity;
  LiveEvent live;

  // Each share of the capacity is formed first and then scaled by its count.
  live.attendance =
      Store(capacity / 20 + capacity / 30 * card.five + capacity / 10 * card.advertising +
            capacity / 20 * card.worldmatch + capacity / 30 * card.gimmick +
            capacity / 50 * card.title - capacity / 50 * card.bad - capacity / 30 * card.dud);
  // Rounding to float comes first: a sum a hair below 175 is stored as 175.
  live.attendance = std::trunc(live.attendance);

  const double attendance = live.attendance;
  live.gate = Store(attendance * 2.5);

  // For attendance 500, worldmatch 1 and change 2 this gives 500 + 25 + 50 = 575, which the next
  // step scales to 345.
  live.merchandise =
      Store(attendance + attendance / 20 * card.worldmatch + attendance / 20 * card.change);
  live.merchandise = Store(static_cast<double>(live.merchandise) * 0.6);

  // Capacity is subtracted as the arena's cost: 1250 + 345 - 5000 - 0 = -3405.
  live.housegate = Store(static_cast<double>(live.gate) + live.merchandise - card.capacity -
                         card.advertisingcost);
  return live;
}

}  // namespace zr
