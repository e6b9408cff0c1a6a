// Internet broadcast revenue: the pay-per-view weights without celebrities,
// on a smaller scale, less a fixed cost.
#ifndef ZR_BROADCAST_INTERNET_H_
#define ZR_BROADCAST_INTERNET_H_

#include "broadcast/broadcast_card.h"

namespace zr::net {

// The internet rating: the weighted card scaled by 0.05.
//   Rating({advertising 2, gimmick 2, title 1, five 1, four 1, bad 1})
//     -> 0.0265 (as a float)
float Rating(const BroadcastCard& card);

// The rating's revenue less 2000.
//   Revenue(0) -> -2000
float Revenue(float NetRating);

}  // namespace zr::net

#endif  // ZR_BROADCAST_INTERNET_H_
