/*
 * Prints a card's answers as a numbered list and lets the person change them one at a time until
 * the card is confirmed, declined or can no longer be read. The vector from AnswersOf drives it:
 * its order gives the printed numbers, and ReviewCard uses the same vector to turn a typed number
 * back into an answer. CardFigures is the shared state, edited in place by ChangeAnswer and then
 * worked out again before the next list is shown. Label and Value supply the two halves of each
 * line.
 */
#include "dialogue/card_review.h"

#include <cstdio>
#include <string_view>

#include "dialogue/number_format.h"
#include "io/message.h"

namespace zr {
namespace {

// The question of an answer in a few words.
std::string_view Label(CardAnswer answer) {
  switch (answer) {
    case CardAnswer::kTotal:
      return "Current total";
    case CardAnswer::kType:
      return "Card type";
    case CardAnswer::kMatches:
      return "Matches";
    case CardAnswer::kFive:
      return "Five-star matches";
    case CardAnswer::kFour:
      return "Four-star matches";
    case CardAnswer::kThree:
      return "Three-star matches";
    case CardAnswer::kTwo:
      return "Two-star matches";
    case CardAnswer::kOne:
      return "One-star matches";
    case CardAnswer::kBad:
      return "Negative matches";
    case CardAnswer::kDud:
      return "DUD matches";
    case CardAnswer::kGimmick:
      return "Gimmick matches";
    case CardAnswer::kTitle:
      return "Title matches";
    case CardAnswer::kWorld:
      return "Heavyweight title match";
    case CardAnswer::kChange:
      return "Titles changed hands";
    case CardAnswer::kArena:
      return "Arena size";
    case CardAnswer::kAdvertising:
      return "Advertising";
    case CardAnswer::kPPVType:
      return "Kind of PPV";
    case CardAnswer::kCelebs:
      return "Celebrities appeared";
    case CardAnswer::kCelebsWrestle:
      return "Celebrities wrestled";
    case CardAnswer::kStation:
      return "Channel";
  }
  // There is no default case above, so a compiler that checks enum switches can report an answer
  // that has no label.
  return "";
}

// What the code `value` stands for among `codes`, in brackets; empty when
// it is none of them.
std::string Named(float value, const AnswerCodes& codes) {
  const std::string_view name = CodeName(codes, value);
  // The leading space lets callers append the result straight to the number, as in "3" + "
  // (house)".
  return name.empty() ? std::string() : " (" + std::string(name) + ")";
}

// Only a capital Y counts as yes; a lower-case y or an unset character shows as N.
std::string YesNo(char answer) { return answer == 'Y' ? "Y" : "N"; }

std::string Value(CardAnswer answer, const CardFigures& card) {
  switch (answer) {
    case CardAnswer::kTotal:
      // The typed text is shown as it stands when there is one, so it does not pass through number
      // formatting.
      return card.current_typed.empty() ? FormatNumber(card.current) : card.current_typed;
    case CardAnswer::kType:
      return FormatNumber(card.type) + Named(card.type, kCardTypes);
    case CardAnswer::kMatches:
      return FormatNumber(card.matches);
    case CardAnswer::kFive:
      return FormatNumber(card.five);
    case CardAnswer::kFour:
      return FormatNumber(card.four);
    case CardAnswer::kThree:
      return FormatNumber(card.three);
    case CardAnswer::kTwo:
      return FormatNumber(card.two);
    case CardAnswer::kOne:
      return FormatNumber(card.one);
    case CardAnswer::kBad:
      return FormatNumber(card.bad);
    case CardAnswer::kDud:
      return FormatNumber(card.dud);
    case CardAnswer::kGimmick:
      return FormatNumber(card.gimmick);
    case CardAnswer::kTitle:
      return FormatNumber(card.title);
    case CardAnswer::kWorld:
      return YesNo(card.world);
    case CardAnswer::kChange:
      return FormatNumber(card.change);
    case CardAnswer::kArena:
      return FormatNumber(card.arenasize) + Named(card.arenasize, kArenaSizes);
    case CardAnswer::kAdvertising:
      return FormatNumber(card.advertising) + Named(card.advertising, kAdvertisingCodes);
    case CardAnswer::kPPVType:
      return FormatNumber(card.broadcast.PPVtype) + Named(card.broadcast.PPVtype, kPPVTypes);
    case CardAnswer::kCelebs:
      return YesNo(card.broadcast.celebs);
    case CardAnswer::kCelebsWrestle:
      return YesNo(card.broadcast.celebswrestle);
    case CardAnswer::kStation:
      return FormatNumber(card.broadcast.station) + Named(card.broadcast.station, kStations);
  }
  return {};
}

}  // namespace

std::vector<CardAnswer> AnswersOf(const CardFigures& card, bool total_typed) {
  std::vector<CardAnswer> answers;
  if (total_typed) answers.push_back(CardAnswer::kTotal);
  answers.insert(answers.end(), std::begin(kQuestionnaire), std::end(kQuestionnaire));
  // The type is compared exactly, so a type such as 3, 4 or 2.5 adds no broadcast answers.
  if (card.type == 1) {
    answers.insert(answers.end(),
                   {CardAnswer::kPPVType, CardAnswer::kCelebs, CardAnswer::kCelebsWrestle});
  }
  if (card.type == 2) answers.push_back(CardAnswer::kStation);
  return answers;
}

std::string AnswerLine(int number, CardAnswer answer, const CardFigures& card) {
  char line[64];
  // A string_view need not end in a null, hence the explicit length. The longest label has 23
  // characters, so the padding to 24 still leaves a space before the value.
  std::snprintf(line, sizeof line, "%2d  %-24.*s", number, static_cast<int>(Label(answer).size()),
                Label(answer).data());
  // The value is appended outside the fixed buffer, so a long one is not cut off.
  return line + Value(answer, card);
}

void ChangeAnswer(Console& console, CardFigures& card, CardAnswer answer) {
  // Kept before asking, because AskAnswer overwrites it; giving the same type again leaves the
  // broadcast answers alone.
  const float type = card.type;
  AskAnswer(console, card, answer);
  if (answer == CardAnswer::kType && card.type != type) {
    // The old type's broadcast answers no longer belong to the card.
    card.broadcast = BroadcastFigures();
    AskBroadcastQuestions(console, card, /*stop_at_failure=*/true);
  }
}

Review ReviewCard(Console& console, CardFigures& card, const ReviewSetting& setting) {
  const auto tell = [&setting](const std::string& text) {
    if (setting.messages != nullptr) setting.messages->Write(Message(text));
  };
  // Each question keeps its number on every card: the card type is 1, the
  // advertising 15, the broadcast questions of the type from 16; a total
  // typed for a new season's first card is 0.
  const int first = setting.total_typed ? 0 : 1;
  for (;;) {
    // Rebuilt on each pass, since a changed type can lengthen or shorten the list.
    const std::vector<CardAnswer> answers = AnswersOf(card, setting.total_typed);
    // A house show with a typed total has 16 answers, 0 + 16 - 1 = 15; without the total it has
    // 15, and 1 + 15 - 1 is again 15.
    const int last = first + static_cast<int>(answers.size()) - 1;
    console.WriteBlankLine();
    console.WriteLine("The card's answers (type a number at the question below to change it):");
    for (std::size_t i = 0; i < answers.size(); ++i) {
      console.WriteLine(AnswerLine(first + static_cast<int>(i), answers[i], card));
    }
    const std::vector<std::string> contradictions = Contradictions(card);
    for (const std::string& contradiction : contradictions) {
      tell("this card has " + contradiction);
    }
    // Minus one means that no number was typed; zero cannot serve, as it is the number of a typed
    // total.
    int number = -1;
    for (;;) {
      if (setting.before_confirmation) setting.before_confirmation();
      char yes_no = 0;
      console.AskYesNoOrNumber(setting.question, first, last, yes_no, number);
      if (number >= 0) break;
      // yes_no starts at 0, so input that ends here without an answer declines the card.
      if (yes_no != 'Y') return Review::kDeclined;
      // The list is still valid here, because nothing in the inner loop changes the card.
      if (contradictions.empty()) return Review::kConfirmed;
      std::string standing;
      for (const std::string& contradiction : contradictions) {
        standing += (standing.empty() ? "" : ", and ") + contradiction;
      }
      tell("this card cannot be recorded while it has " + standing +
           ": type the number of an answer to change it, or N");
    }
    // Subtracting first gives the index: 15 is index 14 when the list starts at 1, and index 15
    // when it starts at 0.
    ChangeAnswer(console, card, answers[static_cast<std::size_t>(number - first)]);
    // Checked before working out, so that no report is written from an unfinished answer. The
    // caller's card may already hold part of the change.
    if (console.failed()) return Review::kBroken;
    WorkOutCard(console, card, setting.recorded);
  }
}

}  // namespace zr
