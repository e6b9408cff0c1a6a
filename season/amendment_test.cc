#include "season/amendment.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "card/worked_out.h"
#include "season/card_tags.h"
#include "season/journal.h"
#include "season/transactions_of.h"

namespace zr::season {
namespace {

// The card of `answers` as a booker types them after the total (the
// questionnaire, then a pay-per-view's class and celebrities or a television
// card's channel), worked out from 5000.
CardFigures CardOf(const std::string& answers) {
  std::istringstream in(answers);
  CardFigures card;
  card.current = 5000;
  for (float CardFigures::*field :
       {&CardFigures::type, &CardFigures::matches, &CardFigures::five, &CardFigures::four,
        &CardFigures::three, &CardFigures::two, &CardFigures::one, &CardFigures::bad,
        &CardFigures::dud, &CardFigures::gimmick, &CardFigures::title}) {
    in >> card.*field;
  }
  in >> card.world;
  card.worldmatch = card.world == 'Y' ? 1 : 0;
  in >> card.change >> card.arenasize >> card.advertising;
  if (card.type == 1) {
    in >> card.broadcast.PPVtype >> card.broadcast.celebs >> card.broadcast.celebswrestle;
  }
  if (card.type == 2) in >> card.broadcast.station;
  return WorkedOut(card);
}

// A recorded card's answers read back from its tags are the answers it was
// worked out from, for every type; a card without all its tags has none.
TEST(Amendment, TheAnswersReadBackFromTheTags) {
  for (const char* answers :
       {"3 5 1 1 1 1 1 0 0 1 1 N 0 4 1", "2 6 2 1 1 0 0 0 1 0 0 Y 1 5 4 3",
        "1 6 3 2 0 0 0 0 0 1 3 Y 0 6 5 2 Y N", "1 6 3 2 0 0 0 0 0 1 3 N 0 6 5 3 N Y",
        "4 5 1 1 1 0 0 1 0 2 1 N 0 3 2"}) {
    const CardFigures card = CardOf(answers);
    const std::optional<CardRecord> record = CardTransaction(card, Decimal(), "2026-12-01");
    ASSERT_TRUE(record);
    const std::vector<Transaction> read = TransactionsOf(record->text);
    ASSERT_EQ(read.size(), 1u);
    const std::optional<CardFigures> back = RecordedAnswers(read[0].comment);
    ASSERT_TRUE(back) << answers;
    for (const float CardFigures::*field :
         {&CardFigures::type, &CardFigures::matches, &CardFigures::five, &CardFigures::four,
          &CardFigures::three, &CardFigures::two, &CardFigures::one, &CardFigures::bad,
          &CardFigures::dud, &CardFigures::gimmick, &CardFigures::title, &CardFigures::worldmatch,
          &CardFigures::change, &CardFigures::arenasize, &CardFigures::advertising}) {
      EXPECT_EQ((*back).*field, card.*field) << answers;
    }
    EXPECT_EQ(back->world, card.world) << answers;
    EXPECT_EQ(back->broadcast.PPVtype, card.broadcast.PPVtype) << answers;
    EXPECT_EQ(back->broadcast.celebs == 'Y', card.broadcast.celebs == 'Y') << answers;
    EXPECT_EQ(back->broadcast.celebswrestle == 'Y', card.broadcast.celebswrestle == 'Y') << answers;
    EXPECT_EQ(back->broadcast.station, card.broadcast.station) << answers;
  }
  EXPECT_FALSE(RecordedAnswers("type:house"));
  EXPECT_FALSE(RecordedAnswers("type:house, matches:5, five:x"));
}

// Every answer a card's tag line carries is read back into the member it
// was written from, and nothing else is: a card of each type with a
// distinct value in every member (the Y or N answers each way) is written
// with the tags worked out here by hand, and read back to its answers alone.
TEST(Amendment, EveryAnswerWrittenIsReadBackIntoItsOwnMember) {
  struct Case {
    float type;
    float worldmatch, celebthere, celebwrestle;
    const char* type_tags;  // the type: tag, and cardtype: for a card of no kind
    const char* broadcast;  // the broadcast's tags after the attendance
  };
  const Case kCases[] = {
      {3, 1, 1, 1, "type:house", ""},
      {1, 1, 0, 1, "type:ppv", ", PPVtype:16, celebthere:0, celebwrestle:1, PPV1:0.1"},
      {1, 0, 1, 0, "type:ppv", ", PPVtype:16, celebthere:1, celebwrestle:0, PPV1:0.1"},
      {2, 0, 1, 1, "type:tv", ", station:17, TVRating:18.5"},
      {4, 1, 1, 0, "type:internet", ", NetRating:0.05"},
      {7.5, 0, 1, 1, "type:other, cardtype:7.5", ""},
      {0, 1, 0, 0, "type:other, cardtype:0", ""},
  };
  const auto yes_no = [](float figure) { return figure == 1 ? 'Y' : 'N'; };
  for (const Case& c : kCases) {
    CardFigures card;
    card.current_typed = "5000";
    card.type = c.type;
    float value = 1;
    for (float CardFigures::*field :
         {&CardFigures::current, &CardFigures::capacity, &CardFigures::advertisingcost,
          &CardFigures::gate, &CardFigures::merchandise, &CardFigures::housegate,
          &CardFigures::TVRevenue, &CardFigures::PPVRevenue, &CardFigures::NetRevenue,
          &CardFigures::newtotal}) {
      card.*field = 100 * value++;
    }
    card.matches = 11, card.five = 2.5, card.four = 3.25, card.three = 4, card.two = 5;
    card.one = 6, card.bad = 7, card.dud = 8, card.gimmick = 9, card.title = 10;
    card.worldmatch = c.worldmatch, card.world = yes_no(c.worldmatch);
    card.change = 12, card.arenasize = 13, card.advertising = 14, card.attendance = 1500;
    BroadcastFigures& broadcast = card.broadcast;
    broadcast.station = 17, broadcast.TVcost = 21, broadcast.TVRating = 18.5;
    broadcast.PPVtype = 16, broadcast.celebcost = 22, broadcast.PPV1 = 0.1f;
    broadcast.celebthere = c.celebthere, broadcast.celebs = yes_no(c.celebthere);
    broadcast.celebwrestle = c.celebwrestle, broadcast.celebswrestle = yes_no(c.celebwrestle);
    broadcast.NetRating = 0.05f;

    const std::optional<CardRecord> record =
        CardTransaction(card, Decimal(), "2026-12-01", "Every figure", 3);
    ASSERT_TRUE(record) << c.type_tags;
    const std::vector<Transaction> read = TransactionsOf(record->text);
    ASSERT_EQ(read.size(), 1u);
    const std::string_view comment = read[0].comment;
    std::string tags = c.type_tags;
    tags += ", matches:11, five:2.5, four:3.25, three:4, two:5, one:6, bad:7, dud:8, gimmick:9, ";
    tags += "title:10, worldmatch:" + std::to_string(static_cast<int>(c.worldmatch));
    tags += ", change:12, arenasize:13, advertising:14, attendance:1500";
    tags += c.broadcast;
    tags += ", card:3";
    EXPECT_EQ(comment.substr(0, comment.find(", crc:")), tags);

    CardFigures answers;  // the card's answers alone, by its type
    answers.type = card.type;
    for (float CardFigures::*field :
         {&CardFigures::matches, &CardFigures::five, &CardFigures::four, &CardFigures::three,
          &CardFigures::two, &CardFigures::one, &CardFigures::bad, &CardFigures::dud,
          &CardFigures::gimmick, &CardFigures::title, &CardFigures::worldmatch,
          &CardFigures::change, &CardFigures::arenasize, &CardFigures::advertising}) {
      answers.*field = card.*field;
    }
    answers.world = card.world;
    if (c.type == 1) {
      answers.broadcast.PPVtype = broadcast.PPVtype;
      answers.broadcast.celebthere = broadcast.celebthere;
      answers.broadcast.celebs = broadcast.celebs;
      answers.broadcast.celebwrestle = broadcast.celebwrestle;
      answers.broadcast.celebswrestle = broadcast.celebswrestle;
    }
    if (c.type == 2) answers.broadcast.station = broadcast.station;
    const std::optional<CardFigures> back = RecordedAnswers(comment);
    ASSERT_TRUE(back) << tags;
    EXPECT_TRUE(*back == answers) << tags;
  }
}

// The README's house show (small local arena, fliers) corrected to no
// advertising: 5000/10 fewer come, 683, so the gate is 1707.50 ($1250.00
// less), the merchandise 409.80 ($300.00 less) and the fliers' $100.00 is
// not spent: assets:cash takes -1450.00, from 10000.00 to 8550.00.
TEST(Amendment, PostsTheDifferencesAndTheCorrectedAnswers) {
  const std::vector<Transaction> card = TransactionsOf(
      "2026-12-15 Winter Brawl\n"
      "    ; type:house, matches:5, five:1, four:1, three:1, two:1, one:1, bad:0, dud:0, "
      "gimmick:1, title:1, worldmatch:0, change:0, arenasize:4, advertising:1, attendance:1183, "
      "card:3\n"
      "    income:gate  $-2957.50\n    income:merchandise  $-709.80\n"
      "    expenses:arena  $5000.00\n    expenses:advertising  $100.00\n"
      "    assets:cash  $-1432.70\n");
  ASSERT_EQ(card.size(), 1u);
  CardFigures corrected = *RecordedAnswers(card[0].comment);
  corrected.advertising = 0;
  corrected = WorkedOut(corrected);
  const std::optional<Amendment> amended =
      AmendmentTransaction(corrected, card, *Decimal::Parse("10000"), "2026-12-30=2026-12-15", 3,
                           "2026-12-15", "Winter Brawl");
  ASSERT_TRUE(amended);
  EXPECT_EQ(amended->text,
            "2026-12-30=2026-12-15 amendment of card 3 (2026-12-15 Winter Brawl)\n"
            "    ; amends:3, type:house, matches:5, five:1, four:1, three:1, two:1, one:1, "
            "bad:0, dud:0, gimmick:1, title:1, worldmatch:0, change:0, arenasize:4, "
            "advertising:0, attendance:683, crc:57b064c1\n"
            "    income:gate                   $1250.00\n"
            "    income:merchandise            $300.00\n"
            "    expenses:advertising          $-100.00\n"
            "    assets:cash                   $-1450.00 = $8550.00\n");
  EXPECT_TRUE(amended->changes);
  EXPECT_EQ(amended->change, *Decimal::Parse("-1450"));
  EXPECT_EQ(amended->house_gate, *Decimal::Parse("-2882.70"));
  // An amendment is no card, and names the card it amends.
  const std::vector<Transaction> read = TransactionsOf(
      "2026-12-29 x\n    assets:cash  $10000\n"
      "    equity:x\n\n" +
      amended->text);
  ASSERT_EQ(read.size(), 2u);
  const CardTags tags = CardTagsOf(read[1]);
  EXPECT_FALSE(tags.card);
  EXPECT_EQ(tags.amends, 3u);
  EXPECT_EQ(tags.type, "house");

  // Amended again, back to the fliers, from the card and its amendment: the
  // differences undo the first amendment's, and nothing else changes.
  std::vector<Transaction> standing = card;
  standing.push_back(read[1]);
  corrected.advertising = 1;
  corrected = WorkedOut(corrected);
  const std::optional<Amendment> back = AmendmentTransaction(
      corrected, standing, *Decimal::Parse("8550"), "2026-12-31", 3, "2026-12-15", "Winter Brawl");
  ASSERT_TRUE(back);
  EXPECT_TRUE(
      back->text.ends_with("    income:gate                   $-1250.00\n"
                           "    income:merchandise            $-300.00\n"
                           "    expenses:advertising          $100.00\n"
                           "    assets:cash                   $1450.00 = $10000.00\n"))
      << back->text;
  // The answers as they stand change nothing.
  standing.push_back(
      TransactionsOf("2026-12-29 x\n    assets:cash  $8550\n    equity:x\n\n" + back->text)[1]);
  const std::optional<Amendment> same = AmendmentTransaction(
      corrected, standing, *Decimal::Parse("10000"), "2026-12-31", 3, "2026-12-15", "Winter Brawl");
  ASSERT_TRUE(same);
  EXPECT_FALSE(same->changes);
}

}  // namespace
}  // namespace zr::season
