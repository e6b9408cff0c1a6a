#include "dialogue/card.h"

#include <initializer_list>
#include <string_view>

#include "broadcast/internet.h"
#include "broadcast/pay_per_view.h"
#include "broadcast/television.h"
#include "economics/live_event.h"

namespace zr {
namespace {

// Writes the prompt lines, then reads the answer.
void AskNumber(Console& console, std::initializer_list<std::string_view> prompt, float& field) {
  for (const std::string_view line : prompt) console.WriteLine(line);
  console.ReadNumber(field);
}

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
             float five, float four, float three, float dud, float bad, float& TVRevenue) {
  float station = 0;
  AskNumber(console,
            {"What kind of channel was it on ?", "1 for a local UHF station i.e. TV63",
             "2 for a minor cable station i.e. ESPN2",
             "3 for a major cable station i.e. USA or TNT", "4 for a major network i.e. NBC"},
            station);
  const float TVcost = television::Cost(station);
  const BroadcastCard card =
      BroadcastAnswers(advertising, /*gimmick=*/0, worldmatch, title, change, five, four, three,
                       dud, bad);  // television weighs no gimmick matches
  const float TVRating = television::Rating(station, card);
  console.WriteLabelled("Your TV rating was ", TVRating);
  TVRevenue = television::Revenue(TVRating, TVcost);
  console.WriteLabelled("Your TV Revenue was $", TVRevenue);
}

void PPV(Console& console, float advertising, float gimmick, float world, float title, float change,
         float five, float four, float three, float dud, float bad, float& PPVRevenue) {
  float PPVtype = 0;
  AskNumber(console,
            {"What kind of PPV was it ? 1 for minor i.e. IYH or Souled Out)",
             "2 for major i.e.Summerslam, Halloween Havoc",
             "3 for the BIG ONE!!! i.e. Wrestlemania or Starrcade"},
            PPVtype);
  char celebs = 0;
  console.WriteLine("Did any celebrities appear ? Answer Y or N");
  console.ReadCharacter(celebs);
  char celebswrestle = 0;
  console.WriteLine("Did any celebrities wrestle ? Answer Y or N");
  console.ReadCharacter(celebswrestle);

  const ppv::Celebrities celebrities = ppv::Celebrity(celebs, celebswrestle);
  const BroadcastCard card =
      BroadcastAnswers(advertising, gimmick, world, title, change, five, four, three, dud, bad);
  const float PPV1 = ppv::Buyrate(PPVtype, celebrities, card);
  PPVRevenue = ppv::Revenue(PPV1, celebrities.celebcost);
  console.WriteLabelled("Your PPV buyrate was ", PPV1);
  console.WriteLabelled("Your PPV Revenue is $", PPVRevenue);
}

void Net(Console& console, float gimmick, float advertising, float world, float title, float change,
         float five, float four, float three, float dud, float bad, float& NetRevenue) {
  const BroadcastCard card =
      BroadcastAnswers(advertising, gimmick, world, title, change, five, four, three, dud, bad);
  const float NetRating = net::Rating(card);
  NetRevenue = net::Revenue(NetRating);
  console.WriteLabelled("Your Internet Rating was", NetRating);
  console.WriteLabelled("Your Internet Revenue was", NetRevenue);
}

void RunCard(Console& console) {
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

  // Every answer keeps its starting value when its read takes nothing.
  float current = 0, type = 0, matches = 0, five = 0, four = 0, three = 0, two = 0, one = 0;
  float bad = 0, dud = 0, gimmick = 0, title = 0, change = 0, arenasize = 0, advertising = 0;
  char world = 0;

  AskNumber(console, {"What is your current total ?"}, current);
  AskNumber(
      console,
      {"What type of card was this ? 1 for PPV", "2 for TV,3 for house, or 4 for Netbroadcast ?"},
      type);
  AskNumber(console, {"How many matches did you have ?"}, matches);
  AskNumber(console, {"How many five star matches did you have ?"}, five);
  AskNumber(console, {"How many four star matches did you have ?"}, four);
  AskNumber(console, {"How many three star matches did you have ?"}, three);
  AskNumber(console, {"How many two star matches did you have ?"}, two);
  AskNumber(console, {"How many one star matches did you have ?"}, one);
  AskNumber(console, {"How many negative matches did you have ?"}, bad);
  AskNumber(console, {"How many DUD matches did you have ?"}, dud);
  AskNumber(console, {"How many Gimmick Matches did you have ?"}, gimmick);
  AskNumber(console, {"How many Title Matches did you have ?"}, title);

  console.WriteLine("Was there a heavyweight title match (Answer Y or N) ?");
  console.ReadCharacter(world);
  const float worldmatch = world == 'Y' ? 1.0f : 0.0f;

  AskNumber(console, {"How many titles changed hands ?"}, change);

  console.WriteLine("Now time to describe your arena!!!");
  AskNumber(console,
            {"What was the size ? 1 for bingo hall, 2 for High School Gym,3 for Small Auditorium",
             "4 for small local arena, 5 for small sports complex, 6 for normal sized sports "
             "complex",
             "7 for large sports complex, 8 for massive dome stadium, and 9 for WRESTLESTOCK"},
            arenasize);
  const float capacity = Capacity(arenasize);

  AskNumber(console,
            {"How much advertising did you do for your event ? (0 for none, 1 for fliers",
             "2 for newspaper,3 for radio, 4 for TV, 5 for all"},
            advertising);
  const float advertisingcost = AdvertisingCost(advertising);

  const LiveEvent live = LiveResult({.capacity = capacity,
                                     .advertisingcost = advertisingcost,
                                     .advertising = advertising,
                                     .five = five,
                                     .worldmatch = worldmatch,
                                     .gimmick = gimmick,
                                     .title = title,
                                     .bad = bad,
                                     .dud = dud,
                                     .change = change});

  // The matches, two-star and one-star answers are asked and weigh nothing.
  static_cast<void>(matches);
  static_cast<void>(two);
  static_cast<void>(one);

  float TVRevenue = 0, PPVRevenue = 0, NetRevenue = 0;
  if (type == 1) {
    PPV(console, advertising, gimmick, worldmatch, title, change, five, four, three, dud, bad,
        PPVRevenue);
  }
  if (type == 2) {
    TVstats(console, advertising, worldmatch, title, change, five, four, three, dud, bad,
            TVRevenue);
  }
  if (type == 4) {
    Net(console, gimmick, advertising, worldmatch, title, change, five, four, three, dud, bad,
        NetRevenue);
  }

  const float newtotal = static_cast<float>(static_cast<double>(current) + live.housegate +
                                            TVRevenue + PPVRevenue + NetRevenue);

  console.WriteLabelled("Your attendance was ", live.attendance);
  if (live.attendance >= capacity) {
    console.WriteLine("SELLOUT!!!!!");
    console.WriteBlankLine();
  }
  console.WriteLabelled("Your merchandise earnings were $", live.merchandise);
  console.WriteLabelled("Your gate for this event was $", live.housegate);
  console.WriteLabelled("Your current total is $", newtotal);
  console.WriteLine("Remember this number for the next time!!!!");
}

int ExitStatus(const Console& console) {
  return console.failed() || console.output_failed() ? 1 : 0;
}

}  // namespace zr
