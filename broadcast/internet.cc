/*
 * Weighs a card into an internet rating, which Revenue then turns into dollars.
 */
#include "broadcast/internet.h"

#include "quantity/quantity.h"

namespace zr::net {

float Rating(const BroadcastCard& card) {
  float NetRating = Store(static_cast<double>(card.advertising) * 0.2 + card.worldmatch * 0.2 +
                          card.title * 0.1 + card.gimmick * 0.05 + card.five * 0.08 +
                          card.four * 0.05 - card.bad * 0.2 - card.dud * 0.3);
  // Scales the already stored sum, so both roundings count: 0.53 ends just under 0.0265.
  NetRating = Store(static_cast<double>(NetRating) * 0.05);
  return NetRating;
}

float Revenue(float NetRating) { return Store(static_cast<double>(NetRating) * 5000 - 2000); }

}  // namespace zr::net
