// The review of a card at a terminal before it is recorded: its answers as a
// numbered list, what contradicts, and a confirmation that also takes the
// number of an answer to change, which is asked again with the questions it
// brings (a new card type's broadcast questions) before the card is worked
// out and reviewed anew.
#ifndef ZR_DIALOGUE_CARD_REVIEW_H_
#define ZR_DIALOGUE_CARD_REVIEW_H_

#include <functional>
#include <string>
#include <vector>

#include "dialogue/card.h"
#include "dialogue/console.h"

namespace zr {

// The answers of `card` in the order they were asked: the total when the
// booker typed it, the questionnaire, then the broadcast questions of its
// type.
//   (a house show, total typed) -> {kTotal, kType, ..., kAdvertising} (16 answers)
std::vector<CardAnswer> AnswersOf(const CardFigures& card, bool total_typed);

// One line of the list: the answer's number, its question in a few words
// and the answer (with what a code stands for).
//   (1, kType, a house show) -> " 1  Card type               3 (house)"
std::string AnswerLine(int number, CardAnswer answer, const CardFigures& card);

// Asks `answer` again under the console's rules; a new card type drops the
// old type's broadcast answers and asks its own.
void ChangeAnswer(Console& console, CardFigures& card, CardAnswer answer);

enum class Review {
  kConfirmed,  // Y, and nothing contradicts
  kDeclined,   // N, or the input ended at the confirmation
  kBroken,     // an answer asked again could not be read (console.failed())
};

// What the review needs of the run.
struct ReviewSetting {
  std::string question;  // the confirmation, a yes/no question
  bool total_typed = false;
  OutputSink* messages = nullptr;           // the contradictions and refusals (the standard error)
  const RecordedMoney* recorded = nullptr;  // how the report tells the money (WorkOutCard)
  std::function<void()> before_confirmation = {};  // each time, right before it is asked
};

// Reviews the card whose report was just written: the list (numbered from
// 1, the card type, so that each question keeps its number on every card;
// a total typed is 0), then each
// contradiction ("this card has ..."), then the confirmation. A number
// changes that answer, works the card out again (its broadcast lines and
// report written anew) and reviews it again; Y is refused while a
// contradiction stands, saying which, and the confirmation is asked again.
Review ReviewCard(Console& console, CardFigures& card, const ReviewSetting& setting);

}  // namespace zr

#endif  // ZR_DIALOGUE_CARD_REVIEW_H_
