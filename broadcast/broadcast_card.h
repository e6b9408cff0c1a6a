// The card answers that the broadcast ratings weigh.
#ifndef ZR_BROADCAST_BROADCAST_CARD_H_
#define ZR_BROADCAST_BROADCAST_CARD_H_

namespace zr {

struct BroadcastCard {
  float advertising = 0;
  float gimmick = 0;
  float worldmatch = 0;  // 1 for a heavyweight title match, else 0
  float title = 0;
  float change = 0;
  float five = 0;
  float four = 0;
  float three = 0;
  float dud = 0;
  float bad = 0;
};

}  // namespace zr

#endif  // ZR_BROADCAST_BROADCAST_CARD_H_
