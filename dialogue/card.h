// The run of one card: greeting, questionnaire, broadcast questions, report.
#ifndef ZR_DIALOGUE_CARD_H_
#define ZR_DIALOGUE_CARD_H_

#include "dialogue/console.h"

namespace zr {

// The whole dialogue of one card on `console`, from the greeting to the
// reminder to remember the new total. It always reaches the report: an
// unreadable answer or the end of the input leaves the remaining answers at
// their starting values (0, and "not Y" for the yes/no questions).
//   "5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1" -> ..."Your current total is $3567.3\n"...
void RunCard(Console& console);

// Television card: asks the channel kind, writes the TV rating and revenue
// lines, and stores the revenue in `TVRevenue`. `title` is not used.
void TVstats(Console& console, float advertising, float worldmatch, float title, float change,
             float five, float four, float three, float dud, float bad, float& TVRevenue);

// Pay-per-view card: asks the class and the two celebrity questions, writes
// the buyrate and revenue lines, and stores the revenue in `PPVRevenue`.
// `world` is the driver's worldmatch; `change` and `three` are not used.
void PPV(Console& console, float advertising, float gimmick, float world, float title, float change,
         float five, float four, float three, float dud, float bad, float& PPVRevenue);

// Internet broadcast card: asks nothing, writes the rating and revenue lines,
// and stores the revenue in `NetRevenue`. Note that `gimmick` comes before
// `advertising` here. `change` and `three` are not used.
void Net(Console& console, float gimmick, float advertising, float world, float title, float change,
         float five, float four, float three, float dud, float bad, float& NetRevenue);

// The exit status of a finished run: 0 when every answer was read and every
// line written, 1 otherwise.
int ExitStatus(const Console& console);

}  // namespace zr

#endif  // ZR_DIALOGUE_CARD_H_
