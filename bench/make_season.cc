// Writes a season journal of N recorded house shows to the standard output,
// as the calculator would have recorded them one run at a time, for
// measuring what a long season costs to start from. All are dated
// 2026-01-01, or, given PER_DAY, that many a day from then on.
//
//   make_season N [PER_DAY] > season.journal
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogue/card.h"
#include "economics/live_event.h"
#include "quantity/quantity.h"
#include "season/card_transaction.h"
#include "season/journal.h"
#include "season/opening.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_season N [PER_DAY]\n");
    return 2;
  }
  const long cards = std::strtol(argv[1], nullptr, 10);
  const long per_day = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
  int year = 2026, month = 1, day = 1;
  std::string date = "2026-01-01";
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
    if (per_day > 0 && i > 0 && i % per_day == 0) {
      // The next day of the calendar.
      static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
      const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
      if (++day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) {
        day = 1;
        if (++month > 12) month = 1, ++year;
      }
      date = std::to_string(year) + (month < 10 ? "-0" : "-") + std::to_string(month) +
             (day < 10 ? "-0" : "-") + std::to_string(day);
    }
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
