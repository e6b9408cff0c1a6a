// What a card was answered and worked out to: the figures the dialogue
// fills in and the journal records and reads back.
#ifndef ZR_CARD_FIGURES_H_
#define ZR_CARD_FIGURES_H_

#include <string>

namespace zr {

// What the broadcast computations asked and worked out beyond their revenue;
// the figures of a medium whose computation did not run stay 0.
struct BroadcastFigures {
  float station = 0, TVcost = 0, TVRating = 0;                         // television
  float PPVtype = 0, celebthere = 0, celebwrestle = 0, celebcost = 0;  // pay-per-view
  char celebs = 0, celebswrestle = 0;  // the celebrity answers as typed
  float PPV1 = 0;                      // the buyrate
  float NetRating = 0;                 // internet

  friend bool operator==(const BroadcastFigures&, const BroadcastFigures&) = default;
};

// Everything one card was answered and worked out to, as its report shows it.
struct CardFigures {
  std::string current_typed;  // the first answer as typed; empty if it was not read or too long
  float current = 0, type = 0, matches = 0, five = 0, four = 0, three = 0, two = 0, one = 0;
  float bad = 0, dud = 0, gimmick = 0, title = 0;
  char world = 0;
  float worldmatch = 0, change = 0, arenasize = 0, advertising = 0;
  float capacity = 0, advertisingcost = 0;
  float attendance = 0, gate = 0, merchandise = 0, housegate = 0;
  BroadcastFigures broadcast;
  float TVRevenue = 0, PPVRevenue = 0, NetRevenue = 0;
  float newtotal = 0;

  friend bool operator==(const CardFigures&, const CardFigures&) = default;
};

// A member of CardFigures of type T, its own or one of its broadcast
// figures', for a table to name either: one of the two is set, or neither
// for no member (IsSet); In only for one that is set.
//   CardMember<float>{.broadcast = &BroadcastFigures::station}.In(card) -> card.broadcast.station
template <typename T>
struct CardMember {
  T CardFigures::*card = nullptr;
  T BroadcastFigures::*broadcast = nullptr;

  constexpr bool IsSet() const { return card != nullptr || broadcast != nullptr; }

  constexpr T& In(CardFigures& figures) const {
    return card != nullptr ? figures.*card : figures.broadcast.*broadcast;
  }
  constexpr const T& In(const CardFigures& figures) const {
    return card != nullptr ? figures.*card : figures.broadcast.*broadcast;
  }
};

}  // namespace zr

#endif  // ZR_CARD_FIGURES_H_
