/*
 * Prices a pay-per-view card in three steps: Celebrity turns two answers into flags and a fee,
 * Buyrate weighs the flags with the card, and Revenue takes off the fee.
 */
#include "broadcast/pay_per_view.h"

#include "quantity/quantity.h"

namespace zr::ppv {

Celebrities Celebrity(char celebs, char celebswrestle) {
  Celebrities result;
  if (celebs == 'Y') {
    result.celebthere = 1;
    result.celebcost = 10000;
  }
  // Tested second, so that its fee overwrites the 10000 set above.
  if (celebswrestle == 'Y') {
    result.celebwrestle = 1;
    result.celebcost = 40000;
  }
  return result;
}

float Buyrate(float PPVtype, const Celebrities& celebrities, const BroadcastCard& card) {
  float PPV1 = Store(static_cast<double>(celebrities.celebthere) * 0.5 +
                     celebrities.celebwrestle * 1.0 + card.advertising * 0.2 +
                     card.worldmatch * 0.2 + card.title * 0.1 + card.gimmick * 0.05 +
                     card.five * 0.08 + card.four * 0.05 - card.bad * 0.2 - card.dud * 0.3);
  // Each product is stored before the next; merging them could change the last bit.
  PPV1 = Store(static_cast<double>(PPV1) * 0.1);
  PPV1 = Store(static_cast<double>(PPV1) * PPVtype);
  return PPV1;
}

float Revenue(float PPV1, float celebcost) {
  return Store(static_cast<double>(PPV1) * 10000 - 5000 - celebcost);
}

}  // namespace zr::ppv
