// Television revenue: the card's rating on its channel, less the airtime.
#ifndef ZR_BROADCAST_TELEVISION_H_
#define ZR_BROADCAST_TELEVISION_H_

#include "broadcast/broadcast_card.h"

namespace zr::television {

// The airtime cost of the channel kind; a code other than 1 to 4 costs 600.
//   Cost(3) -> 5000
float Cost(float station);

// The TV rating. The channel code is itself a term of the rating, whatever
// its value.
//   Rating(1, {}) -> 0.8 (as a float)
float Rating(float station, const BroadcastCard& card);

// The rating's revenue less the airtime cost, doubled at a rating of 3 or
// more and doubled again at 4 or more (so a loss doubles too).
//   Revenue(3.2, 9000) -> -5200
float Revenue(float TVRating, float TVcost);

}  // namespace zr::television

#endif  // ZR_BROADCAST_TELEVISION_H_
