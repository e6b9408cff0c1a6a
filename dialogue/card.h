// The run of one card: greeting, questionnaire, broadcast questions, report.
#ifndef ZR_DIALOGUE_CARD_H_
#define ZR_DIALOGUE_CARD_H_

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "card/figures.h"
#include "dialogue/console.h"

namespace zr {

// How the report of a card recorded in a journal tells the money: each
// money line in dollars and cents as the journal records it, and in place of
// the reminder to remember the total, the line that says where it is kept.
struct RecordedMoney {
  // A figure as it is posted, rounded to the cent.
  //   709.8f -> "$709.80"; -10220 -> "-$10,220.00"
  std::function<std::string(float)> amount;
  // The card's house gate and the total after it, as recorded: the sums of
  // its figures rounded to the cent, the total from the journal's balance.
  //   (the worked house show from $5,000.00) -> {"-$1,432.70", "$3,567.30"}
  std::function<std::pair<std::string, std::string>(const CardFigures&)> gate_and_total;
  // The line after the total.
  //   -> "The journal season.journal keeps the total for the next card once this card is recorded."
  std::function<std::string(const CardFigures&)> kept;
};

// How the run begins. With a known total the first question is written and,
// in place of its answer, `known_total_line`; nothing is read for it.
struct CardStart {
  std::optional<float> known_total;
  std::string known_total_line;
  // A card to be recorded: its money told as recorded, and the run stops
  // at the first answer that cannot be read, with nothing more written.
  const RecordedMoney* recorded = nullptr;
  // Said after the greeting, before the first question, when not empty.
  std::string note = {};
};

// The whole dialogue of one card on `console`, from the greeting to the
// reminder to remember the new total, and the card's figures. Without
// `start.recorded` it always reaches the report: an unreadable answer or
// the end of the input leaves the remaining answers at their starting
// values (0, and "not Y" for the yes/no questions); `console.failed()` then
// tells the card is incomplete. With it, the dialogue stops there.
//   "5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1" -> ..."Your current total is $3567.3\n"...,
//                                           newtotal 3567.3
CardFigures RunCard(Console& console, const CardStart& start = {});

// The answers a card is asked for, each one question.
enum class CardAnswer {
  kTotal,  // the current total (when the booker types it)
  kType,
  kMatches,
  kFive,
  kFour,
  kThree,
  kTwo,
  kOne,
  kBad,
  kDud,
  kGimmick,
  kTitle,
  kWorld,  // whether there was a heavyweight title match
  kChange,
  kArena,
  kAdvertising,
  kPPVType,  // a pay-per-view's questions
  kCelebs,
  kCelebsWrestle,
  kStation,  // a television card's question
};

// The questionnaire after the total, in the order RunCard asks it; the
// broadcast questions of the card's type follow it.
inline constexpr CardAnswer kQuestionnaire[] = {
    CardAnswer::kType,   CardAnswer::kMatches, CardAnswer::kFive,       CardAnswer::kFour,
    CardAnswer::kThree,  CardAnswer::kTwo,     CardAnswer::kOne,        CardAnswer::kBad,
    CardAnswer::kDud,    CardAnswer::kGimmick, CardAnswer::kTitle,      CardAnswer::kWorld,
    CardAnswer::kChange, CardAnswer::kArena,   CardAnswer::kAdvertising};

// Asks the question of `answer` as RunCard asks it, under the console's
// rules, and keeps the answer in `card`.
//   (kMatches, input "5\n") -> "How many matches did you have ?\n", card.matches 5
void AskAnswer(Console& console, CardFigures& card, CardAnswer answer);

// Asks the broadcast questions of the card's type: a pay-per-view's class
// and celebrities, a television card's channel; nothing for the others.
// With `stop_at_failure`, none is asked after an answer that could not be
// read.
void AskBroadcastQuestions(Console& console, CardFigures& card, bool stop_at_failure = false);

// Works the card out from its answers (WorkedOut, card/worked_out.h) and
// writes what follows them: the broadcast lines of its type, then the
// report, as RunCard does; with
// `recorded`, its money lines as recorded and its last line.
//   (the worked house show) -> "Your attendance was 1183\n"..., newtotal 3567.3
void WorkOutCard(Console& console, CardFigures& card, const RecordedMoney* recorded = nullptr);

// Each broadcast computation also notes what it asked and worked out in
// `figures`, when given.

// Television card: asks the channel kind, writes the TV rating and revenue
// lines, and stores the revenue in `TVRevenue`. `title` is not used.
void TVstats(Console& console, float advertising, float worldmatch, float title, float change,
             float five, float four, float three, float dud, float bad, float& TVRevenue,
             BroadcastFigures* figures = nullptr);

// Pay-per-view card: asks the class and the two celebrity questions, writes
// the buyrate and revenue lines, and stores the revenue in `PPVRevenue`.
// `world` is the driver's worldmatch; `change` and `three` are not used.
void PPV(Console& console, float advertising, float gimmick, float world, float title, float change,
         float five, float four, float three, float dud, float bad, float& PPVRevenue,
         BroadcastFigures* figures = nullptr);

// Internet broadcast card: asks nothing, writes the rating and revenue lines,
// and stores the revenue in `NetRevenue`. Note that `gimmick` comes before
// `advertising` here. `change` and `three` are not used.
void Net(Console& console, float gimmick, float advertising, float world, float title, float change,
         float five, float four, float three, float dud, float bad, float& NetRevenue,
         BroadcastFigures* figures = nullptr);

// What to tell the user, on the standard error, about a card whose reading
// failed: which question's answer could not be read and what stood there, or
// that the input ended before it, and that the total is therefore no valid
// card. Empty when every answer was read.
//   {kUnreadable, "What is your current total ?", "$5000"} ->
//     "zalvo-rindel: the answer to \"What is your current total ?\" could not be read:
//      \"$5000\" is not a number\n" + the line about the total
std::string BrokenCardMessage(const ReadFailure& failure);

// Answers of a complete card that contradict each other: more star-rated
// (five to one), negative, DUD, Gimmick or Title Matches than matches, or
// more titles changed hands than title matches (the Title Matches and the
// heavyweight title match). Each is said in words;
// empty when the card holds together.
//   matches 2, five 1, four 2 -> {"more five- to one-star matches (3) than matches (2)"}
std::vector<std::string> Contradictions(const CardFigures& card);

// Why a card to be recorded stopped at `failure`, for the standard error.
//   {kEnded, "How many matches did you have ?"} ->
//     "zalvo-rindel: The input ended at the question of \"How many matches did you have ?\";
//      nothing was recorded.\n"
std::string StoppedCardMessage(const ReadFailure& failure);

// What went wrong with the card for the standard error: the output that
// could not be written (with `output_error`, its errno), else
// BrokenCardMessage; empty when the card was read and reported whole.
std::string WhatBroke(const Console& console, int output_error);

// The exit status of a finished run: 0 when every answer was read and every
// line written, 1 otherwise.
int ExitStatus(const Console& console);

}  // namespace zr

#endif  // ZR_DIALOGUE_CARD_H_
