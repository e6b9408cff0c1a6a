#include "dialogue/card.h"

#include <cmath>
#include <cstring>

#include "broadcast/internet.h"
#include "broadcast/pay_per_view.h"
#include "broadcast/television.h"
#include "dialogue/number_format.h"
#include "economics/live_event.h"
#include "io/message.h"
#include "quantity/quantity.h"

namespace zr {
namespace {

// The answers that the broadcast ratings weigh, in the order of the
// pay-per-view parameters.
BroadcastCard BroadcastAnswers(float advertising, float gimmick, float worldmatch, float title,
                               float change, float five, float four, float three, float dud,
                               float bad) {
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
  console.AskNumber(
      {"What kind of channel was it on ?", "1 for a local UHF station i.e. TV63",
       "2 for a minor cable station i.e. ESPN2", "3 for a major cable station i.e. USA or TNT",
       "4 for a major network i.e. NBC"},
      station, Offered{1, 4});
  const float TVcost = television::Cost(station);
  const BroadcastCard card =
      BroadcastAnswers(advertising, /*gimmick=*/0, worldmatch, title, change, five, four, three,
                       dud, bad);  // television weighs no gimmick matches
  const float TVRating = television::Rating(station, card);
  console.WriteLabelled("Your TV rating was ", TVRating);
  TVRevenue = television::Revenue(TVRating, TVcost);
  console.WriteLabelled("Your TV Revenue was $", TVRevenue);
  if (figures != nullptr) {
    figures->station = station;
    figures->TVcost = TVcost;
    figures->TVRating = TVRating;
  }
}

void PPV(Console& console, float advertising, float gimmick, float world, float title, float change,
         float five, float four, float three, float dud, float bad, float& PPVRevenue,
         BroadcastFigures* figures) {
  float PPVtype = 0;
  console.AskNumber({"What kind of PPV was it ? 1 for minor i.e. IYH or Souled Out)",
                     "2 for major i.e.Summerslam, Halloween Havoc",
                     "3 for the BIG ONE!!! i.e. Wrestlemania or Starrcade"},
                    PPVtype, Offered{1, 3});
  char celebs = 0;
  console.AskCharacter("Did any celebrities appear ? Answer Y or N", celebs);
  char celebswrestle = 0;
  console.AskCharacter("Did any celebrities wrestle ? Answer Y or N", celebswrestle);

  const ppv::Celebrities celebrities = ppv::Celebrity(celebs, celebswrestle);
  const BroadcastCard card =
      BroadcastAnswers(advertising, gimmick, world, title, change, five, four, three, dud, bad);
  const float PPV1 = ppv::Buyrate(PPVtype, celebrities, card);
  PPVRevenue = ppv::Revenue(PPV1, celebrities.celebcost);
  console.WriteLabelled("Your PPV buyrate was ", PPV1);
  console.WriteLabelled("Your PPV Revenue is $", PPVRevenue);
  if (figures != nullptr) {
    figures->PPVtype = PPVtype;
    figures->celebthere = celebrities.celebthere;
    figures->celebwrestle = celebrities.celebwrestle;
    figures->celebcost = celebrities.celebcost;
    figures->PPV1 = PPV1;
  }
}

void Net(Console& console, float gimmick, float advertising, float world, float title, float change,
         float five, float four, float three, float dud, float bad, float& NetRevenue,
         BroadcastFigures* figures) {
  const BroadcastCard card =
      BroadcastAnswers(advertising, gimmick, world, title, change, five, four, three, dud, bad);
  const float NetRating = net::Rating(card);
  NetRevenue = net::Revenue(NetRating);
  console.WriteLabelled("Your Internet Rating was", NetRating);
  console.WriteLabelled("Your Internet Revenue was", NetRevenue);
  if (figures != nullptr) figures->NetRating = NetRating;
}

CardFigures RunCard(Console& console, const CardStart& start) {
  constexpr Offered kCount{0};  // a count of matches or titles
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
  std::optional<float> known_total = start.known_total;
  std::string known_total_line = start.known_total_line;
  constexpr std::string_view kTotalQuestion = "What is your current total ?";
  if (start.settle) {
    console.WriteLine(kTotalQuestion);
    if (!start.settle(known_total, known_total_line)) return card;
  }
  if (known_total) {
    if (!start.settle) console.WriteLine(kTotalQuestion);
    console.WriteLine(known_total_line);
    card.current = *known_total;
  } else {
    console.AskNumber({kTotalQuestion}, card.current, std::nullopt,
                      /*prompt_shown=*/static_cast<bool>(start.settle));
    card.current_typed = console.last_answer();
  }
  console.AskNumber(
      {"What type of card was this ? 1 for PPV", "2 for TV,3 for house, or 4 for Netbroadcast ?"},
      card.type, Offered{1, 4});
  console.AskNumber({"How many matches did you have ?"}, card.matches, kCount);
  console.AskNumber({"How many five star matches did you have ?"}, card.five, kCount);
  console.AskNumber({"How many four star matches did you have ?"}, card.four, kCount);
  console.AskNumber({"How many three star matches did you have ?"}, card.three, kCount);
  console.AskNumber({"How many two star matches did you have ?"}, card.two, kCount);
  console.AskNumber({"How many one star matches did you have ?"}, card.one, kCount);
  console.AskNumber({"How many negative matches did you have ?"}, card.bad, kCount);
  console.AskNumber({"How many DUD matches did you have ?"}, card.dud, kCount);
  console.AskNumber({"How many Gimmick Matches did you have ?"}, card.gimmick, kCount);
  console.AskNumber({"How many Title Matches did you have ?"}, card.title, kCount);

  console.AskCharacter("Was there a heavyweight title match (Answer Y or N) ?", card.world);
  card.worldmatch = card.world == 'Y' ? 1.0f : 0.0f;

  console.AskNumber({"How many titles changed hands ?"}, card.change, kCount);

  console.WriteLine("Now time to describe your arena!!!");
  console.AskNumber(
      {"What was the size ? 1 for bingo hall, 2 for High School Gym,3 for Small Auditorium",
       "4 for small local arena, 5 for small sports complex, 6 for normal sized sports "
       "complex",
       "7 for large sports complex, 8 for massive dome stadium, and 9 for WRESTLESTOCK"},
      card.arenasize, Offered{1, 9});
  card.capacity = Capacity(card.arenasize);

  console.AskNumber({"How much advertising did you do for your event ? (0 for none, 1 for fliers",
                     "2 for newspaper,3 for radio, 4 for TV, 5 for all"},
                    card.advertising, Offered{0, 5});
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

  if (card.type == 1) {
    PPV(console, card.advertising, card.gimmick, card.worldmatch, card.title, card.change,
        card.five, card.four, card.three, card.dud, card.bad, card.PPVRevenue, &card.broadcast);
  }
  if (card.type == 2) {
    TVstats(console, card.advertising, card.worldmatch, card.title, card.change, card.five,
            card.four, card.three, card.dud, card.bad, card.TVRevenue, &card.broadcast);
  }
  if (card.type == 4) {
    Net(console, card.gimmick, card.advertising, card.worldmatch, card.title, card.change,
        card.five, card.four, card.three, card.dud, card.bad, card.NetRevenue, &card.broadcast);
  }

  card.newtotal = Store(static_cast<double>(card.current) + card.housegate + card.TVRevenue +
                        card.PPVRevenue + card.NetRevenue);

  console.WriteLabelled("Your attendance was ", card.attendance);
  if (card.attendance >= card.capacity) {
    console.WriteLine("SELLOUT!!!!!");
    console.WriteBlankLine();
  }
  console.WriteLabelled("Your merchandise earnings were $", card.merchandise);
  console.WriteLabelled("Your gate for this event was $", card.housegate);
  console.WriteLabelled("Your current total is $", card.newtotal);
  console.WriteLine("Remember this number for the next time!!!!");
  return card;
}

std::string BrokenCardMessage(const ReadFailure& failure) {
  std::string message;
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

std::vector<std::string> Contradictions(const CardFigures& card) {
  std::vector<std::string> found;
  // Whole counts written out in full (1000001, not 1e+06).
  const auto count = [](float value) {
    return value == std::floor(value) && std::fabs(value) < 1e15f
               ? std::to_string(static_cast<long long>(value))
               : FormatNumber(value);
  };
  const auto more = [&found, &count](float part, const char* what, float whole, const char* of) {
    if (part > whole) {
      found.push_back("more " + std::string(what) + " (" + count(part) + ") than " + of + " (" +
                      count(whole) + ")");
    }
  };
  const float stars =
      Store(static_cast<double>(card.five) + card.four + card.three + card.two + card.one);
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
  return found;
}

std::string WhatBroke(const Console& console, int output_error) {
  if (console.output_failed()) {
    return Message(std::string("could not write the report: ") + std::strerror(output_error));
  }
  return BrokenCardMessage(console.failure());
}

int ExitStatus(const Console& console) {
  return console.failed() || console.output_failed() ? 1 : 0;
}

}  // namespace zr
