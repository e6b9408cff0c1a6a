// Writes a season journal of N recorded house shows to the standard output,
// as the calculator would have recorded them one run at a time, for
// measuring what a long season costs to start from.
//
//   make_season N > season.journal
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogue/card.h"
#include "economics/live_event.h"
#include "quantity/quantity.h"
#include "season/journal.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_season N\n");
    return 2;
  }
  const long cards = std::strtol(argv[1], nullptr, 10);
  const char* date = "2026-01-01";
  zr::season::Decimal balance = *zr::season::Decimal::Parse("5000000");
  std::string text = zr::season::OpeningTransaction(balance, date) + "\n";
  // The worked house show of the questionnaire, card after card.
  zr::CardFigures card;
  card.type = 3, card.matches = 5, card.five = 1, card.four = 1, card.three = 1, card.two = 1;
  card.one = 1, card.gimmick = 1, card.title = 1, card.arenasize = 4, card.advertising = 1;
  card.capacity = zr::Capacity(card.arenasize);
  card.advertisingcost = zr::AdvertisingCost(card.advertising);
  const zr::LiveEvent live = zr::LiveResult({.capacity = card.capacity,
                                             .advertisingcost = card.advertisingcost,
                                             .advertising = card.advertising,
                                             .five = card.five,
                                             .worldmatch = 0,
                                             .gimmick = card.gimmick,
                                             .title = card.title,
                                             .bad = 0,
                                             .dud = 0,
                                             .change = 0});
  card.attendance = live.attendance, card.gate = live.gate, card.merchandise = live.merchandise;
  card.housegate = live.housegate;
  for (long i = 0; i < cards; ++i) {
    card.current = balance.ToFloat();
    card.newtotal = zr::Store(static_cast<double>(card.current) + card.housegate);
    const zr::season::CardRecord record = *zr::season::CardTransaction(card, balance, date);
    text += record.text + "\n";
    balance = record.after;
    if (text.size() > (1 << 20)) {
      std::fwrite(text.data(), 1, text.size(), stdout);
      text.clear();
    }
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fclose(stdout) == 0 ? 0 : 1;
}
