// The money of the live event itself: arena, advertising, attendance, gate,
// merchandise and the net live result.
//
// Every result is stored as a float; every expression is evaluated in double.
#ifndef ZR_ECONOMICS_LIVE_EVENT_H_
#define ZR_ECONOMICS_LIVE_EVENT_H_

namespace zr {

// The arena's capacity in seats, which is also its cost in dollars. An
// arena size other than the codes 1 to 9 gives 35000.
//   Capacity(4) -> 5000
float Capacity(float arenasize);

// The advertising cost in dollars. A level other than the codes 0 to 5 gives
// 300.
//   AdvertisingCost(4) -> 5000
float AdvertisingCost(float advertising);

// The answers of the card that the live event depends on.
struct LiveEventCard {
  float capacity = 0;
  float advertisingcost = 0;
  float advertising = 0;  // the level as answered, which scales attendance
  float five = 0;
  float worldmatch = 0;  // 1 for a heavyweight title match, else 0
  float gimmick = 0;
  float title = 0;
  float bad = 0;
  float dud = 0;
  float change = 0;
};

struct LiveEvent {
  float attendance = 0;
  float gate = 0;
  float merchandise = 0;
  float housegate = 0;  // gate + merchandise - arena cost - advertising cost
};

// Works out the live event. Attendance is the sum of the capacity's shares,
// stored as a float and then cut to a whole number toward zero.
//   {capacity 50, every other answer 0} -> attendance 2, gate 5,
//                                          merchandise 1.2, housegate -43.8
LiveEvent LiveResult(const LiveEventCard& card);

}  // namespace zr

#endif  // ZR_ECONOMICS_LIVE_EVENT_H_
