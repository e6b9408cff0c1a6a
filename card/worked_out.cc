/*
 * Works a card out from its answers by chaining the separate live-event and broadcast
 * computations, and does no input or output itself. WorkedOut is the full path: capacity and
 * advertising cost feed the live event, the card's type picks at most one broadcast computation,
 * and the house gate and that revenue go into the new total. The three WorkOut functions can also
 * be called without a whole card; each returns its revenue and leaves its intermediate figures in
 * the BroadcastFigures it is given.
 */
#include "card/worked_out.h"

#include "broadcast/internet.h"
#include "broadcast/pay_per_view.h"
#include "broadcast/television.h"
#include "economics/live_event.h"
#include "quantity/quantity.h"

namespace zr {

BroadcastCard BroadcastAnswers(const CardFigures& card) {
  // Designated initializers have to follow the order in which BroadcastCard declares its members,
  // so a member moved there must move here too.
  return {.advertising = card.advertising,
          .gimmick = card.gimmick,
          .worldmatch = card.worldmatch,
          .title = card.title,
          .change = card.change,
          .five = card.five,
          .four = card.four,
          .three = card.three,
          .dud = card.dud,
          .bad = card.bad};
}

float WorkOutTelevision(float station, const BroadcastCard& answers, BroadcastFigures& figures) {
  // The weights are changed on a copy, so the caller's answers keep their gimmick count. WorkedOut
  // passes the card's real count, and zeroing it here gives the same rating as a caller that
  // passes 0.
  BroadcastCard weighed = answers;
  weighed.gimmick = 0;
  figures.station = station;
  figures.TVcost = television::Cost(station);
  figures.TVRating = television::Rating(station, weighed);
  return television::Revenue(figures.TVRating, figures.TVcost);
}

float WorkOutPayPerView(float PPVtype, char celebs, char celebswrestle,
                        const BroadcastCard& answers, BroadcastFigures& figures) {
  // The celebrities come first because both later steps need them: the buyrate takes the whole
  // result, the revenue takes their fee.
  const ppv::Celebrities celebrities = ppv::Celebrity(celebs, celebswrestle);
  figures.PPVtype = PPVtype;
  figures.celebs = celebs;
  figures.celebswrestle = celebswrestle;
  figures.celebthere = celebrities.celebthere;
  figures.celebwrestle = celebrities.celebwrestle;
  figures.celebcost = celebrities.celebcost;
  figures.PPV1 = ppv::Buyrate(PPVtype, celebrities, answers);
  return ppv::Revenue(figures.PPV1, celebrities.celebcost);
}

float WorkOutInternet(const BroadcastCard& answers, BroadcastFigures& figures) {
  figures.NetRating = net::Rating(answers);
  return net::Revenue(figures.NetRating);
}

CardFigures WorkedOut(CardFigures card) {
  // These two must be set before LiveResult, which takes both as inputs.
  card.capacity = Capacity(card.arenasize);
  card.advertisingcost = AdvertisingCost(card.advertising);
  // The matches, two-star and one-star answers are asked and weigh nothing.
  const LiveEvent live = LiveResult({.capacity = card.capacity,
                                     .advertisingcost = card.advertisingcost,
                                     .advertising = card.advertising,
                                     .five = card.five,
                                     .worldmatch = card.worldmatch,
                                     .gimmick = card.gimmick,
                                     .title = card.title,
                                     .bad = card.bad,
                                     .dud = card.dud,
                                     .change = card.change});
  card.attendance = live.attendance;
  card.gate = live.gate;
  card.merchandise = live.merchandise;
  card.housegate = live.housegate;

  // Only the card's own type has a broadcast revenue.
  card.PPVRevenue = card.TVRevenue = card.NetRevenue = 0;
  BroadcastFigures& broadcast = card.broadcast;
  // The type is matched exactly, so a type such as 7 enters none of the branches: the three
  // revenues stay 0 and the new total is the current total plus the house gate.
  const BroadcastCard answers = BroadcastAnswers(card);
  if (card.type == 1) {
    card.PPVRevenue = WorkOutPayPerView(broadcast.PPVtype, broadcast.celebs,
                                        broadcast.celebswrestle, answers, broadcast);
  }
  if (card.type == 2) card.TVRevenue = WorkOutTelevision(broadcast.station, answers, broadcast);
  if (card.type == 4) card.NetRevenue = WorkOutInternet(answers, broadcast);

  // The cast makes the whole sum run in double, so nothing is rounded to float between the terms.
  // A television card from 0 with house gate -4967.84 and revenue 15200 ends at 10232.16.
  card.newtotal = Store(static_cast<double>(card.current) + card.housegate + card.TVRevenue +
                        card.PPVRevenue + card.NetRevenue);
  return card;
}

}  // namespace zr
