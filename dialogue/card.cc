/*
 * Runs the question-and-answer session of one card on a Console, then reports the result in words.
 * RunCard asks the questionnaire through AskAnswer, then the broadcast questions of the card's
 * type, and hands the filled CardFigures to WorkOutCard, which computes through WorkedOut and
 * writes the report. A non-null RecordedMoney switches two things at once: money is written as the
 * journal records it, and the run stops at the first failed answer instead of going on to the
 * report. The console remembers the failure, and the message and exit status functions at the end
 * read it from there after the run.
 */
#include "dialogue/card.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "card/worked_out.h"
#include "dialogue/number_format.h"
#include "io/message.h"
#include "quantity/quantity.h"

namespace zr {
namespace {

constexpr Offered kCount{0};  // a count of matches or titles

// A money line: the label and the number as a plain run writes them, or,
// for a card to be recorded, the label and the amount as it is recorded.
//   ("Your TV Revenue was $", 15200, recorded) -> "Your TV Revenue was $15,200.00\n"
void WriteMoney(Console& console, std::string_view label, float value,
                const RecordedMoney* recorded) {
  // Without a record the label goes out untouched, dollar sign included, and the console formats
  // the number.
  if (recorded == nullptr) {
    console.WriteLabelled(label, value);
    return;
  }
  std::string line(label);
  // The recorded amount brings its own sign and dollar mark, as in "-$10,220.00", so the label's
  // "$" has to go. The next line adds a space for a label that ends without one, such as "Your
  // Internet Revenue was".
  if (line.ends_with('$')) line.pop_back();
  if (!line.ends_with(' ')) line += ' ';
  console.WriteLine(line + recorded->amount(value));
}

// Shared by TVstats, AskAnswer and AskBroadcastQuestions, so the channel question has one wording.
// `station` keeps the value the caller gave it when nothing is read.
void AskStation(Console& console, float& station) {
  console.AskNumber(
      {"What kind of channel was it on ?", "1 for a local UHF station i.e. TV63",
       "2 for a minor cable station i.e. ESPN2", "3 for a major cable station i.e. USA or TNT",
       "4 for a major network i.e. NBC"},
      station, OfferedCodes(kStations));
}

// PPV asks its questions through here, while RunCard reaches the same three through AskAnswer,
// where the texts are written out again. A change of wording belongs in both places.
void AskPPVQuestions(Console& console, float& PPVtype, char& celebs, char& celebswrestle) {
  console.AskNumber({"What kind of PPV was it ? 1 for minor i.e. IYH or Souled Out)",
                     "2 for major i.e.Summerslam, Halloween Havoc",
                     "3 for the BIG ONE!!! i.e. Wrestlemania or Starrcade"},
                    PPVtype, OfferedCodes(kPPVTypes));
  console.AskCharacter("Did any celebrities appear ? Answer Y or N", celebs);
  console.AskCharacter("Did any celebrities wrestle ? Answer Y or N", celebswrestle);
}

// The television card's rating and revenue lines.
void TelevisionLines(Console& console, float TVRating, float TVRevenue,
                     const RecordedMoney* recorded) {
  console.WriteLabelled("Your TV rating was ", TVRating);
  WriteMoney(console, "Your TV Revenue was $", TVRevenue, recorded);
}

// The pay-per-view card's buyrate and revenue lines.
void PayPerViewLines(Console& console, float PPV1, float PPVRevenue,
                     const RecordedMoney* recorded) {
  console.WriteLabelled("Your PPV buyrate was ", PPV1);
  WriteMoney(console, "Your PPV Revenue is $", PPVRevenue, recorded);
}

// The internet card's rating and revenue lines.
void InternetLines(Console& console, float NetRating, float NetRevenue,
                   const RecordedMoney* recorded) {
  console.WriteLabelled("Your Internet Rating was", NetRating);
  WriteMoney(console, "Your Internet Revenue was", NetRevenue, recorded);
}

// The answers that the broadcast ratings weigh, in the order of the
// pay-per-view parameters.
BroadcastCard Answers(float advertising, float gimmick, float worldmatch, float title, float change,
                      float five, float four, float three, float dud, float bad) {
  // Ten floats in a row give the compiler nothing to tell apart, so a swapped argument would
  // compile and quietly change a rating. Naming the members here leaves the order at the call as
  // the one thing to check.
  return {.advertising = advertising,
          .gimmick = gimmick,
          .worldmatch = worldmatch,
          .title = title,
          .change = change,
          .five = five,
          .four = four,
          .three = three,
          .dud = dud,
          .bad = bad};
}

}  // namespace

void TVstats(Console& console, float advertising, float worldmatch, float title, float change,
             float five, float four, float three, float dud, float bad, float& TVRevenue,
             BroadcastFigures* figures) {
  float station = 0;
  AskStation(console, station);
  BroadcastFigures unkept;
  // The computation needs somewhere to write its figures, and the rating line below reads them
  // back, so a local takes their place when the caller passes no `figures`.
  BroadcastFigures& noted = figures != nullptr ? *figures : unkept;
  // The 0 stands in the gimmick place: this function has no gimmick parameter, and
  // WorkOutTelevision would clear the count anyway.
  TVRevenue = WorkOutTelevision(
      station, Answers(advertising, 0, worldmatch, title, change, five, four, three, dud, bad),
      noted);
  TelevisionLines(console, noted.TVRating, TVRevenue, nullptr);
}

void PPV(Console& console, float advertising, float gimmick, float world, float title, float change,
         float five, float four, float three, float dud, float bad, float& PPVRevenue,
         BroadcastFigures* figures) {
  // These starting values are what the computation gets when the reads take nothing: class 0, and
  // NUL for both celebrity answers.
  float PPVtype = 0;
  char celebs = 0;
  char celebswrestle = 0;
  AskPPVQuestions(console, PPVtype, celebs, celebswrestle);
  BroadcastFigures unkept;
  BroadcastFigures& noted = figures != nullptr ? *figures : unkept;
  PPVRevenue = WorkOutPayPerView(
      PPVtype, celebs, celebswrestle,
      Answers(advertising, gimmick, world, title, change, five, four, three, dud, bad), noted);
  PayPerViewLines(console, noted.PPV1, PPVRevenue, nullptr);
}

void Net(Console& console, float gimmick, float advertising, float world, float title, float change,
         float five, float four, float three, float dud, float bad, float& NetRevenue,
         BroadcastFigures* figures) {
  BroadcastFigures unkept;
  BroadcastFigures& noted = figures != nullptr ? *figures : unkept;
  // Net receives `gimmick` before `advertising`, but Answers wants `advertising` first, so the two
  // change places in this call.
  NetRevenue = WorkOutInternet(
      Answers(advertising, gimmick, world, title, change, five, four, three, dud, bad), noted);
  InternetLines(console, noted.NetRating, NetRevenue, nullptr);
}

CardFigures RunCard(Console& console, const CardStart& start) {
  console.WriteLine("Welcome to the ZALVO RINDEL 1.0 (A really damn early version of it)");
  console.WriteLine(
      "If you are starting out try to pick a realistic dollar amount to build your league on.");
  console.WriteLine("Else enter your current amount");
  console.WriteLine(
      "And Remember everything costs money so don't go for the TV commercials and Super Arenas "
      "on your first cards");
  console.WriteBlankLine();
  console.WriteLine(
      "And REMEMBER ALL NUMBERS are to be typed in without $ and , or any other symbols.");
  console.WriteLine("Type it in like 5000. Just the number straight out");
  console.WriteBlankLine();
  console.WriteBlankLine();

  // Every answer keeps its starting value (0, and NUL for the yes/no
  // question) when its read takes nothing.
  CardFigures card;
  if (!start.note.empty()) console.WriteLine(start.note);
  // A card to be recorded stops at the first answer that cannot be read:
  // nothing is reported of answers never given.
  const auto stopped = [&] { return start.recorded != nullptr && console.failed(); };
  // The question is still written so that the output reads like a typed run. `card.current_typed`
  // stays as it started, because the booker typed nothing.
  if (start.known_total) {
    console.WriteLine("What is your current total ?");
    console.WriteLine(start.known_total_line);
    card.current = *start.known_total;
  } else {
    AskAnswer(console, card, CardAnswer::kTotal);
  }
  for (const CardAnswer answer : kQuestionnaire) {
    // Checked before each question, so a total that could not be read already stops a recorded
    // card ahead of the type question.
    if (stopped()) return card;
    // The heading is written here and not in AskAnswer, so asking for the arena alone through
    // AskAnswer gives the question without it.
    if (answer == CardAnswer::kArena) console.WriteLine("Now time to describe your arena!!!");
    AskAnswer(console, card, answer);
  }
  // The loop checks before a question and not after it, so a failure at the last one, advertising,
  // is caught here.
  if (stopped()) return card;
  AskBroadcastQuestions(console, card, start.recorded != nullptr);
  // The last check before the report: a recorded card whose broadcast answer failed returns with
  // its answers so far and no computed figures.
  if (stopped()) return card;
  WorkOutCard(console, card, start.recorded);
  return card;
}

// Each case stores into its own member of `card`, so a single answer can be asked again without
// touching the others. The computed figures are not refreshed here; WorkOutCard does that.
void AskAnswer(Console& console, CardFigures& card, CardAnswer answer) {
  switch (answer) {
    case CardAnswer::kTotal:
      console.AskNumber({"What is your current total ?"}, card.current);
      // Taken straight after the read, while the console's last answer is still the one to the
      // total.
      card.current_typed = console.last_answer();
      return;
    case CardAnswer::kType:
      console.AskNumber({"What type of card was this ? 1 for PPV",
                         "2 for TV,3 for house, or 4 for Netbroadcast ?"},
                        card.type, OfferedCodes(kCardTypes));
      return;
    case CardAnswer::kMatches:
      console.AskNumber({"How many matches did you have ?"}, card.matches, kCount);
      return;
    case CardAnswer::kFive:
      console.AskNumber({"How many five star matches did you have ?"}, card.five, kCount);
      return;
    case CardAnswer::kFour:
      console.AskNumber({"How many four star matches did you have ?"}, card.four, kCount);
      return;
    case CardAnswer::kThree:
      console.AskNumber({"How many three star matches did you have ?"}, card.three, kCount);
      return;
    case CardAnswer::kTwo:
      console.AskNumber({"How many two star matches did you have ?"}, card.two, kCount);
      return;
    case CardAnswer::kOne:
      console.AskNumber({"How many one star matches did you have ?"}, card.one, kCount);
      return;
    case CardAnswer::kBad:
      console.AskNumber({"How many negative matches did you have ?"}, card.bad, kCount);
      return;
    case CardAnswer::kDud:
      console.AskNumber({"How many DUD matches did you have ?"}, card.dud, kCount);
      return;
    case CardAnswer::kGimmick:
      console.AskNumber({"How many Gimmick Matches did you have ?"}, card.gimmick, kCount);
      return;
    case CardAnswer::kTitle:
      console.AskNumber({"How many Title Matches did you have ?"}, card.title, kCount);
      return;
    case CardAnswer::kWorld:
      console.AskCharacter("Was there a heavyweight title match (Answer Y or N) ?", card.world);
      // Just a capital 'Y' counts as 1; any other character, and the NUL of an answer never read,
      // gives 0. The computations weigh `worldmatch` and not the character, so the two must be set
      // together.
      card.worldmatch = card.world == 'Y' ? 1.0f : 0.0f;
      return;
    case CardAnswer::kChange:
      console.AskNumber({"How many titles changed hands ?"}, card.change, kCount);
      return;
    case CardAnswer::kArena:
      console.AskNumber(
          {"What was the size ? 1 for bingo hall, 2 for High School Gym,3 for Small Auditorium",
           "4 for small local arena, 5 for small sports complex, 6 for normal sized sports "
           "complex",
           "7 for large sports complex, 8 for massive dome stadium, and 9 for WRESTLESTOCK"},
          card.arenasize, OfferedCodes(kArenaSizes));
      return;
    case CardAnswer::kAdvertising:
      // Advertising is coded from 0, unlike the other coded questions, which start at 1. Code 5 is
      // therefore the sixth name, "all".
      console.AskNumber(
          {"How much advertising did you do for your event ? (0 for none, 1 for fliers",
           "2 for newspaper,3 for radio, 4 for TV, 5 for all"},
          card.advertising, OfferedCodes(kAdvertisingCodes));
      return;
    case CardAnswer::kPPVType:
      console.AskNumber({"What kind of PPV was it ? 1 for minor i.e. IYH or Souled Out)",
                         "2 for major i.e.Summerslam, Halloween Havoc",
                         "3 for the BIG ONE!!! i.e. Wrestlemania or Starrcade"},
                        card.broadcast.PPVtype, OfferedCodes(kPPVTypes));
      return;
    case CardAnswer::kCelebs:
      console.AskCharacter("Did any celebrities appear ? Answer Y or N", card.broadcast.celebs);
      return;
    case CardAnswer::kCelebsWrestle:
      console.AskCharacter("Did any celebrities wrestle ? Answer Y or N",
                           card.broadcast.celebswrestle);
      return;
    case CardAnswer::kStation:
      AskStation(console, card.broadcast.station);
      return;
  }
}

void AskBroadcastQuestions(Console& console, CardFigures& card, bool stop_at_failure) {
  if (card.type == 1) {
    for (const CardAnswer answer :
         {CardAnswer::kPPVType, CardAnswer::kCelebs, CardAnswer::kCelebsWrestle}) {
      // Tested before each of the three questions, so a failed class leaves both celebrity
      // questions unasked. Without `stop_at_failure` they are asked regardless.
      if (stop_at_failure && console.failed()) return;
      AskAnswer(console, card, answer);
    }
  }
  if (card.type == 2) AskStation(console, card.broadcast.station);
}

void WorkOutCard(Console& console, CardFigures& card, const RecordedMoney* recorded) {
  // The card is replaced by its worked-out self before any line is written, since the lines below
  // read the computed figures. The total is built from `current` and not from `newtotal`, so
  // working the same card out twice does not add its money twice.
  card = WorkedOut(std::move(card));
  if (card.type == 1) PayPerViewLines(console, card.broadcast.PPV1, card.PPVRevenue, recorded);
  if (card.type == 2) TelevisionLines(console, card.broadcast.TVRating, card.TVRevenue, recorded);
  if (card.type == 4) InternetLines(console, card.broadcast.NetRating, card.NetRevenue, recorded);

  console.WriteLabelled("Your attendance was ", card.attendance);
  if (card.attendance >= card.capacity) {
    console.WriteLine("SELLOUT!!!!!");
    console.WriteBlankLine();
  }
  // The figure called the gate in this report is `housegate`, the amount after costs, and not
  // `card.gate`. For a house show with gate 2957.5 and merchandise 709.8, less 5000 for the arena
  // and 100 for fliers, it reads -1432.7.
  if (recorded == nullptr) {
    console.WriteLabelled("Your merchandise earnings were $", card.merchandise);
    console.WriteLabelled("Your gate for this event was $", card.housegate);
    console.WriteLabelled("Your current total is $", card.newtotal);
    console.WriteLine("Remember this number for the next time!!!!");
    return;
  }
  // Both strings come from the record instead of from `amount`, because they are sums of figures
  // already rounded to the cent. Two parts of 0.004 each sum to 0.00 that way, where rounding
  // their sum would give 0.01.
  const auto [gate, total] = recorded->gate_and_total(card);
  console.WriteLine("Your merchandise earnings were " + recorded->amount(card.merchandise));
  console.WriteLine("Your gate for this event was " + gate);
  console.WriteLine("Your current total is " + total);
  console.WriteLine(recorded->kept(card));
}

std::string BrokenCardMessage(const ReadFailure& failure) {
  std::string message;
  // The failing kinds break out of the switch to share the closing lines about the total; kNone
  // returns early so that a complete card yields an empty message.
  switch (failure.kind) {
    case ReadFailure::Kind::kNone:
      return message;
    case ReadFailure::Kind::kUnreadable:
      message = Message("the answer to \"" + failure.question + "\" could not be read: \"" +
                        failure.found + "\" is not a number");
      break;
    case ReadFailure::Kind::kNotOffered:
      message = Message("the answer to \"" + failure.question + "\" could not be taken: \"" +
                        failure.found + "\" is not one of its answers (" + failure.offered + ")");
      break;
    case ReadFailure::Kind::kEnded:
      message = Message("the input ended before the answer to \"" + failure.question + "\"");
      break;
  }
  message += Message(
      "the answers after it were not read, so the total above is not a valid card; do not carry "
      "it to the next card");
  return message;
}

// The wording differs from BrokenCardMessage because a recorded run stops before its report, so
// there is no total above to warn about.
std::string StoppedCardMessage(const ReadFailure& failure) {
  switch (failure.kind) {
    case ReadFailure::Kind::kNone:
      return {};
    case ReadFailure::Kind::kUnreadable:
      return Message("The answer to \"" + failure.question + "\" could not be read: \"" +
                     failure.found + "\" is not a number; nothing was recorded.");
    case ReadFailure::Kind::kNotOffered:
      return Message("The answer to \"" + failure.question + "\" could not be taken: \"" +
                     failure.found + "\" is not one of its answers (" + failure.offered +
                     "); nothing was recorded.");
    // Leaves the switch for the return below it, which gives the function a result on every path.
    case ReadFailure::Kind::kEnded:
      break;
  }
  return Message("The input ended at the question of \"" + failure.question +
                 "\"; nothing was recorded.");
}

std::vector<std::string> Contradictions(const CardFigures& card) {
  std::vector<std::string> found;
  // Whole counts written out in full (1000001, not 1e+06).
  const auto count = [](float value) {
    // The bound keeps the cast within the range of long long. Fractions such as 2.5, infinities
    // and NaN fail the test and go to FormatNumber instead.
    return value == std::floor(value) && std::fabs(value) < 1e15f
               ? std::to_string(static_cast<long long>(value))
               : FormatNumber(value);
  };
  const auto more = [&found, &count](float part, const char* what, float whole, const char* of) {
    // Strictly more: 5 title matches out of 5 pass. A NaN on either side compares false and
    // reports nothing.
    if (part > whole) {
      found.push_back("more " + std::string(what) + " (" + count(part) + ") than " + of + " (" +
                      count(whole) + ")");
    }
  };
  const float stars =
      Store(static_cast<double>(card.five) + card.four + card.three + card.two + card.one);
  // Each kind is held against the matches on its own, never added to another. With 3 matches, 3
  // Title Matches and 3 Gimmick Matches raise nothing, while 4 of either would.
  more(stars, "five- to one-star matches", card.matches, "matches");
  more(card.bad, "negative matches", card.matches, "matches");
  more(card.dud, "DUD matches", card.matches, "matches");
  more(card.gimmick, "Gimmick Matches", card.matches, "matches");
  more(card.title, "Title Matches", card.matches, "matches");
  // The heavyweight title match is a title match of its own beside the
  // Title Matches counted.
  more(card.change, "titles changed hands",
       Store(static_cast<double>(card.title) + card.worldmatch),
       "title matches, the heavyweight one included");
  // The findings stand in the order of the checks above. They are advice in words: nothing in
  // `card` is changed, and ExitStatus does not look at them.
  return found;
}

std::string WhatBroke(const Console& console, int output_error) {
  // A failed write takes precedence, so a reading failure in the same run goes unmentioned. The
  // errno is passed in as a number because later library calls may overwrite the global one before
  // this runs.
  if (console.output_failed()) {
    return Message(std::string("could not write the report: ") + std::strerror(output_error));
  }
  return BrokenCardMessage(console.failure());
}

int ExitStatus(const Console& console) {
  // The two tests are joined before the conditional applies, so either failure alone gives 1.
  return console.failed() || console.output_failed() ? 1 : 0;
}

}  // namespace zr
