// A card worked out from its answers: the live event, the broadcast revenue
// of its type and the new total, as the computations give them, with no
// word written anywhere. The dialogue writes what a run says of them; the
// journal and the plan take the figures alone.
#ifndef ZR_CARD_WORKED_OUT_H_
#define ZR_CARD_WORKED_OUT_H_

#include "broadcast/broadcast_card.h"
#include "card/figures.h"

namespace zr {

// The answers of `card` that the broadcast ratings weigh.
//   (the worked house show) -> advertising 1, gimmick 1, title 1, five 1, four 1, three 1
BroadcastCard BroadcastAnswers(const CardFigures& card);

// A television card on `station`: its airtime cost and rating noted in
// `figures` (with the station), and its revenue. Television weighs no
// gimmick matches.
//   (1, {}) -> figures TVcost 500, TVRating 0.8; revenue 1100
float WorkOutTelevision(float station, const BroadcastCard& answers, BroadcastFigures& figures);

// A pay-per-view of class `PPVtype` and the celebrity answers as typed: the
// celebrities, their fees and the buyrate noted in `figures` (with the
// class and the answers), and its revenue.
//   (2, 'Y', 'N', {advertising 5, gimmick 1, worldmatch 1, title 3, five 3, four 2}) ->
//     figures celebthere 1, celebcost 10000, PPV1 0.478; revenue -10220
float WorkOutPayPerView(float PPVtype, char celebs, char celebswrestle,
                        const BroadcastCard& answers, BroadcastFigures& figures);

// An internet broadcast: its rating noted in `figures`, and its revenue.
//   ({}) -> figures NetRating 0; revenue -2000
float WorkOutInternet(const BroadcastCard& answers, BroadcastFigures& figures);

// `card` worked out from its answers and its current total: the arena's
// capacity and the advertising's cost, the attendance, gate, merchandise
// and house gate, the broadcast revenue of its type alone (the others 0)
// with its figures, and the new total.
//   (the worked house show from 5000) -> attendance 1183, gate 2957.5,
//     merchandise 709.8, housegate -1432.7, newtotal 3567.3
CardFigures WorkedOut(CardFigures card);

}  // namespace zr

#endif  // ZR_CARD_WORKED_OUT_H_
