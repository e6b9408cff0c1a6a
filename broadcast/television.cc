/*
 * Turns a channel code and a card into television dollars: Cost and Rating both take the code, and
 * Revenue combines their results.
 */
#include "broadcast/television.h"

#include "quantity/quantity.h"

namespace zr::television {

float Cost(float station) {
  if (station == 1) return 500;   // local UHF station
  if (station == 2) return 1000;  // minor cable station
  if (station == 3) return 5000;  // major cable station
  if (station == 4) return 9000;  // major network
  return 600;
}

float Rating(float station, const BroadcastCard& card) {
  return Store(static_cast<double>(station) * 0.8 + card.advertising * 0.15 +
               card.worldmatch * 0.5 + card.change * 0.2 + card.five * 0.5 + card.four * 0.4 +
               card.three * 0.3 - card.dud * 1.0 - card.bad * 0.9);
}

float Revenue(float TVRating, float TVcost) {
  float TVRevenue = Store(static_cast<double>(TVRating) * 2000 - TVcost);
  // Both tests read the rating, not the revenue, so a rating of 4 passes both: 8000 - 600 = 7400
  // becomes 14800, then 29600.
  if (TVRating >= 3) TVRevenue = Store(static_cast<double>(TVRevenue) * 2);
  if (TVRating >= 4) TVRevenue = Store(static_cast<double>(TVRevenue) * 2);
  return TVRevenue;
}

}  // namespace zr::television
