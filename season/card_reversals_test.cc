#include "season/card_reversals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "season/card_tags.h"
#include "season/transactions_of.h"

namespace zr::season {
namespace {

std::string Card(const std::string& date, const std::string& name, const std::string& tags) {
  return date + " " + name + "\n    ; " + tags + "\n    income:gate  $-1.00\n" +
         "    assets:cash  $1.00\n\n";
}

std::string Reversal(const std::string& names) {
  return "2026-12-09 reversal\n    ; reverses:" + names +
         "\n    income:gate  $1.00\n    assets:cash  $-1.00\n\n";
}

// Cards and reversals by their tags only: a card's tags stand in the
// transaction's own comment, and a reversal takes back the card it names,
// by number or by date and description, even when another card of the same
// date and description came after it.
TEST(CardReversals, ByTheirTagsOnly) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<bool> reversed;  // of each card, in order
  };
  const std::string a = Card("2026-12-02", "card A", "type:house, card:1");
  const std::string b = Card("2026-12-03", "card B", "type:house, card:2");
  const std::string a_again = Card("2026-12-04", "card A", "type:house, card:3");
  const Case kCases[] = {
      {"a hand-written reversal of A by date and name",
       a + b + Reversal("2026-12-02 card A"),
       {true, false}},
      {"by number", a + b + Reversal("1 (2026-12-02 card A)"), {true, false}},
      {"by number, the same date and name again", a + a_again + Reversal("1"), {true, false}},
      {"by date and name, the last of them",
       a + Card("2026-12-02", "card A", "type:house") + Reversal("2026-12-02 card A"),
       {false, true}},
      {"twice by date and name",
       a + b + Reversal("2026-12-02 card A") + Reversal("2026-12-02 card A"),
       {true, false}},
      {"a slash date", a + b + Reversal("2026/12/2 card A"), {true, false}},
      {"a name with a comma",
       Card("2026-12-02", "Brawl, night 2", "type:house") + b +
           Reversal("2026-12-02 Brawl, night 2"),
       {true, false}},
      {"names no card", a + b + Reversal("x"), {false, false}},
      {"a number no card has", a + b + Reversal("7"), {false, false}},
      // A type: tag on a posting is the posting's: no card.
      {"posting tags",
       a + "2026-12-05 cash sale\n    income:gate  $-5.00\n    assets:cash  $5.00  ; type:cash\n\n",
       {false}},
      {"posting tags on a later line",
       a + "2026-12-05 cash sale\n    income:gate  $-5.00\n    ; type:cash\n"
           "    assets:cash  $5.00\n\n",
       {false}},
  };
  for (const Case& c : kCases) {
    CardReversals cards;
    std::vector<std::size_t> lines;
    for (const Transaction& transaction : TransactionsOf(c.text)) {
      cards.See(transaction);
      if (IsCard(transaction)) lines.push_back(transaction.line);
    }
    ASSERT_EQ(lines.size(), c.reversed.size()) << c.name;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(cards.Reversed(lines[i]), c.reversed[i]) << c.name << " card " << i;
    }
  }
}

// Each new card is numbered one past the highest, and its reversal names it
// by that number (with its date and description for the reader).
TEST(CardReversals, NumbersAndTheReversalThatNamesThem) {
  CardReversals cards;
  EXPECT_EQ(cards.next_number(), 1u);
  const std::vector<Transaction> read = TransactionsOf(
      Card("2026-12-02", "old", "type:house") + Card("2026-12-03", "card A", "type:house, card:4"));
  for (const Transaction& transaction : read) cards.See(transaction);
  EXPECT_EQ(cards.next_number(), 5u);
  EXPECT_EQ(CardNumber(read[0]), std::nullopt);
  EXPECT_EQ(CardNumber(read[1]), 4u);
  EXPECT_EQ(cards.LastStanding(), read[1].line);
  // Each reversal carries its card's show's date as its secondary date; one
  // entered late keeps its own; one of the card's own day needs none.
  const CardRecord reversal = ReversalTransaction(read[1], Decimal(), "2026-12-09");
  EXPECT_TRUE(
      reversal.text.starts_with("2026-12-09=2026-12-03 reversal of card A of 2026-12-03\n"
                                "    ; reverses:4 (2026-12-03 card A), crc:"))
      << reversal.text;
  EXPECT_TRUE(ReversalTransaction(read[0], Decimal(), "2026-12-09")
                  .text.starts_with("2026-12-09=2026-12-02 reversal of old of 2026-12-02\n"
                                    "    ; reverses:2026-12-02 old, crc:"));
  EXPECT_TRUE(ReversalTransaction(read[0], Decimal(), "2026-12-09=2026-12-05")
                  .text.starts_with("2026-12-09=2026-12-05 reversal of old of 2026-12-02\n"));
  EXPECT_TRUE(ReversalTransaction(read[0], Decimal(), "2026-12-02")
                  .text.starts_with("2026-12-02 reversal of old of 2026-12-02\n"));
  // A late card's show is its secondary date.
  const std::vector<Transaction> late = TransactionsOf(
      "2026-12-09=2026-11-30 late\n    ; type:house\n    income:gate  $-1.00\n"
      "    assets:cash  $1.00\n");
  EXPECT_TRUE(ReversalTransaction(late[0], Decimal(), "2026-12-10")
                  .text.starts_with("2026-12-10=2026-11-30 reversal of late of 2026-12-09\n"));
}

// Every card has a number: a card without a card: tag takes one more than
// the highest before it, and a card after it one more than that, so that no
// two share one. An amendment is no card; it stands beside its card, and a
// reversal that names it by its date and description takes it back alone;
// --undo takes back whichever of the last card and the last amendment
// standing is later.
TEST(CardReversals, EveryCardHasANumberAndItsAmendments) {
  const std::string amendment =
      "2026-12-09=2026-12-02 amendment of card 1 (2026-12-02 old)\n    ; amends:1, type:house\n"
      "    income:gate  $-1.00\n    assets:cash  $1.00\n\n";
  const std::vector<Transaction> read = TransactionsOf(
      Card("2026-12-02", "old", "type:house") + Card("2026-12-03", "A", "type:house, card:4") +
      Card("2026-12-04", "hand-written", "type:house") + amendment);
  CardReversals cards;
  for (const Transaction& transaction : read) cards.See(transaction);
  EXPECT_EQ(cards.NumberAt(read[0].line), 1u);
  EXPECT_EQ(cards.NumberAt(read[1].line), 4u);
  EXPECT_EQ(cards.NumberAt(read[2].line), 5u);
  EXPECT_EQ(cards.NumberAt(read[3].line), std::nullopt);
  EXPECT_EQ(cards.next_number(), 6u);
  EXPECT_EQ(cards.standing(), 3u);
  ASSERT_TRUE(cards.CardNumbered(1));
  EXPECT_EQ(cards.CardNumbered(1)->line, read[0].line);
  EXPECT_FALSE(cards.CardNumbered(2));
  EXPECT_EQ(cards.AmendmentsOf(1), std::vector<std::size_t>{read[3].line});
  ASSERT_TRUE(cards.LastToTakeBack());
  EXPECT_EQ(cards.LastToTakeBack()->line, read[3].line);
  EXPECT_TRUE(cards.LastToTakeBack()->amendment);

  cards.See(TransactionsOf(Reversal("2026-12-09 amendment of card 1 (2026-12-02 old)"))[0]);
  EXPECT_TRUE(cards.AmendmentsOf(1).empty());
  EXPECT_FALSE(cards.Reversed(read[0].line));  // the card itself stands
  EXPECT_EQ(cards.LastToTakeBack()->line, read[2].line);
  EXPECT_FALSE(cards.LastToTakeBack()->amendment);
}

}  // namespace
}  // namespace zr::season
