#include "season/card_transaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "season/card_tags.h"
#include "season/journal.h"
#include "season/opening.h"
#include "season/transactions_of.h"

namespace zr::season {
namespace {

CardFigures WorkedHouseShow() {
  CardFigures card;
  card.current = 5000, card.type = 3, card.matches = 5, card.five = 1, card.four = 1;
  card.three = 1, card.two = 1, card.one = 1, card.gimmick = 1, card.title = 1;
  card.arenasize = 4, card.advertising = 1, card.capacity = 5000, card.advertisingcost = 100;
  card.attendance = 1183, card.gate = 2957.5f, card.merchandise = 709.8f;
  card.housegate = -1432.7f, card.newtotal = 3567.3f;
  return card;
}

constexpr char kHouseShowTags[] =
    "    ; type:house, matches:5, five:1, four:1, three:1, two:1, one:1, bad:0, dud:0, "
    "gimmick:1, title:1, worldmatch:0, change:0, arenasize:4, advertising:1, "
    "attendance:1183";

// The worked house show, recorded after 5000: each figure to the cent (the
// float 709.8 is 709.79998779296875, so $709.80), and the change their sum:
// 2957.50 + 709.80 - 5000.00 - 100.00 = -1432.70.
TEST(CardTransaction, IsInCents) {
  const CardFigures card = WorkedHouseShow();
  const Decimal five_thousand = *Decimal::Parse("5000");
  const std::optional<CardRecord> record = CardTransaction(card, five_thousand, "2026-12-22");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->text, std::string("2026-12-22 house show\n") + kHouseShowTags +
                              ", crc:c4d7e21a\n" +
                              "    income:gate                   $-2957.50\n"
                              "    income:merchandise            $-709.80\n"
                              "    expenses:arena                $5000.00\n"
                              "    expenses:advertising          $100.00\n"
                              "    assets:cash                   $-1432.70 = $3567.30\n");
  EXPECT_EQ(record->after.ToString(), "3567.3");
  EXPECT_EQ(OpeningTransaction(five_thousand, "2026-12-22"),
            "2026-12-22 opening balance\n"
            "    equity:opening balances       $-5000.00\n"
            "    assets:cash                   $5000.00 = $5000.00\n");
  // The record reads back and asserts the report's total.
  const JournalReading read =
      ReadJournal(OpeningTransaction(five_thousand, "2026-12-22") + "\n" + record->text);
  ASSERT_TRUE(read.good) << read.error.message;
  EXPECT_EQ(read.cash.ToString(), "3567.3");

  // The same cents, as a plan reads them: the house gate their sum less
  // the broadcast revenue (none for a house show).
  const CardMoney money = CardMoneyOf(card);
  EXPECT_EQ(money.merchandise.ToString(), "709.8");
  EXPECT_EQ(money.house().ToString(), "-1432.7");
  EXPECT_TRUE(money.revenue.IsZero());
  EXPECT_EQ(money.change.ToString(), "-1432.7");

  CardFigures absurd = card;
  absurd.newtotal = INFINITY;
  EXPECT_FALSE(CardTransaction(absurd, five_thousand, "2026-12-22"));
  absurd = card;
  absurd.merchandise = NAN;
  EXPECT_FALSE(CardTransaction(absurd, five_thousand, "2026-12-22"));
}

// A booker's note stands on a line of its own after the tags, read back as
// the card's note and never as one of its tags: the card is still a house
// show, not a reversal, though its note speaks of "reverses" and "ppv".
TEST(CardTransaction, ACardsNoteIsALineOfItsOwn) {
  const Decimal five_thousand = *Decimal::Parse("5000");
  const std::optional<CardRecord> record =
      CardTransaction(WorkedHouseShow(), five_thousand, "2026-12-22", "Brawl", 3,
                      "sold out; it reverses a bad run, type ppv next");
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->text.starts_with(
      "2026-12-22 Brawl\n" + std::string(kHouseShowTags) +
      ", card:3, crc:e9c35224\n    ; note: sold out; it reverses a bad run, type ppv next\n"
      "    income:gate                   $-2957.50\n"))
      << record->text;
  const std::vector<Transaction> read =
      TransactionsOf(OpeningTransaction(five_thousand, "2026-12-22") + "\n" + record->text);
  ASSERT_EQ(read.size(), 2u);
  const Transaction& card = read[1];
  EXPECT_EQ(NoteOf(card.comment), "sold out; it reverses a bad run, type ppv next");
  const CardTags tags = CardTagsOf(card);
  EXPECT_TRUE(tags.card);
  EXPECT_FALSE(tags.reverses);
  EXPECT_EQ(tags.type, "house");
  EXPECT_EQ(NoteOf("type:house, card:1"), "");
}

// The answers are kept as tags in the shortest plain decimals that read back
// as their floats (0.478f is 0.477999985218048095703125; 1e30f is
// 1000000015047466219876688855040, whose shortest digits are a 1 and zeros).
TEST(CardTransaction, TagsAreTheShortestPlainDecimals) {
  CardFigures card = WorkedHouseShow();
  card.type = 1, card.broadcast.PPV1 = 0.478f, card.five = 1e30f, card.bad = -2.5f;
  card.dud = 1e-7f, card.change = -0.0f;
  const std::string text = CardTransaction(card, Decimal(), "2026-12-22")->text;
  for (const char* tag : {"PPV1:0.478", "five:1000000000000000000000000000000,", "bad:-2.5,",
                          "dud:0.0000001,", "change:-0,", "attendance:1183,"}) {
    EXPECT_NE(text.find(tag), std::string::npos) << tag << " in " << text;
  }
}

// An earlier version's balance of 3567.300048828125 (the float 3567.3
// exactly): the next card first posts the 0.000048828125 that brings it to
// $3567.30, and the house show's -1432.70 leaves $2134.60.
TEST(CardTransaction, AnEarlierVersionsBalanceIsBroughtToCentsOnce) {
  CardFigures card = WorkedHouseShow();
  card.current = 3567.3f;
  const std::optional<CardRecord> record =
      CardTransaction(card, *Decimal::Parse("3567.300048828125"), "2026-12-23");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->text,
            std::string("2026-12-23 house show\n") + kHouseShowTags + ", crc:6c53c3ab\n" +
                "    income:gate                   $-2957.50\n"
                "    income:merchandise            $-709.80\n"
                "    expenses:arena                $5000.00\n"
                "    expenses:advertising          $100.00\n"
                "    income:rounding               $0.000048828125  ; rounding:the balance of "
                "an earlier version, to whole cents\n"
                "    assets:cash                   $-1432.700048828125 = $2134.60\n");
  EXPECT_EQ(record->after.ToString(), "2134.6");
  // From then on the balance is cents: no more rounding.
  const std::optional<CardRecord> next = CardTransaction(card, record->after, "2026-12-24");
  EXPECT_EQ(next->text.find("rounding"), std::string::npos);
}

}  // namespace
}  // namespace zr::season
