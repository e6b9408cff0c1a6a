// Pay-per-view revenue: the buyrate of the card's class, less the fixed cost
// and the celebrities' fees.
#ifndef ZR_BROADCAST_PAY_PER_VIEW_H_
#define ZR_BROADCAST_PAY_PER_VIEW_H_

#include "broadcast/broadcast_card.h"

namespace zr::ppv {

// The answers to the two celebrity questions; only an upper-case 'Y' is yes.
struct Celebrities {
  float celebthere = 0;    // 1 when celebrities appeared
  float celebwrestle = 0;  // 1 when celebrities wrestled
  float celebcost = 0;     // fees in dollars
};

// Celebrities that wrestled cost 40000, which replaces (does not add to) the
// 10000 of celebrities that only appeared.
//   Celebrity('Y', 'N') -> {1, 0, 10000}
Celebrities Celebrity(char celebs, char celebswrestle);

// The buyrate: the weighted card, scaled by 0.1 and then by the class as
// answered (any value, 0 and 2.5 included).
//   Buyrate(2, {1, 0, 10000}, {advertising 5, gimmick 1, worldmatch 1,
//           title 3, five 3, four 2}) -> 0.478 (as a float)
float Buyrate(float PPVtype, const Celebrities& celebrities, const BroadcastCard& card);

// The buyrate's revenue less 5000 and the celebrity fees.
//   Revenue(0.478, 10000) -> -10220
float Revenue(float PPV1, float celebcost);

}  // namespace zr::ppv

#endif  // ZR_BROADCAST_PAY_PER_VIEW_H_
