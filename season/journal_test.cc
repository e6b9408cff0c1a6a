#include "season/journal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zr::season {
namespace {

// Reads a whole journal text as the file side does.
JournalReading ReadAll(std::string_view text, bool from_start = true) {
  return ReadJournal(text, from_start);
}

// What a person writes by hand is read like what the program writes.
TEST(Journal, ReadsHandWrittenTransactions) {
  const JournalReading read = ReadAll(
      "; the season of 2026\n"
      "# another comment\n"
      "2026-12-01 opening balance\n"
      "    equity:opening balances       $-5000\n"
      "    assets:cash                   $5000 = $5000\n"
      "\n"
      "2026/12/02 * (17) wrestlers' pay  ; a comment\n"
      "    ; paid in cash\n"
      "    expenses:pay:wrestlers  $1200.50\n"
      "    assets:cash\n"  // the one blank amount balances the rest
      "\r\n"
      "2026.12.3 sponsor\r\n"
      "    ! assets:cash\t-$ 100 ==* $3699.50\r\n"  // status mark, tab, -$ form, == and =*
      "    income:sponsor  $+100\n");
  ASSERT_TRUE(read.good) << read.error.line << ": " << read.error.message;
  EXPECT_TRUE(read.seen);
  EXPECT_EQ(read.cash.ToString(), "3699.5");
}

TEST(Journal, NoCashPostingsIsNoBalance) {
  const JournalReading read = ReadAll(
      "; nothing yet\n\n2026-01-01 a loan\n    liabilities:bank  $-5\n    expenses:rent  $5\n");
  ASSERT_TRUE(read.good);
  EXPECT_FALSE(read.seen);
}

// Every line that is not of the simple form is an error naming its line.
TEST(Journal, UnreadableLinesNameTheirLine) {
  struct Case {
    const char* text;
    std::size_t line;
    const char* message_part;
  };
  const Case kCases[] = {
      {"include other.journal\n", 1, "\"include\" is not read here"},
      {"; ok\naccount assets:cash\n", 2, "\"account\" is not read here"},
      {"    assets:cash  $5\n", 1, "an indented line outside a transaction"},
      {"2026-13-01 x\n", 1, "no date"},
      {"2026-02-29 x\n", 1, "no date"},  // 2026 is no leap year
      {"2026-12-01 x\n    assets:cash  5000 EUR\n    equity:o\n", 2, "only $ amounts"},
      {"2026-12-01 x\n    assets:cash  $1,000\n    equity:o\n", 2, "thousands separators"},
      {"2026-12-01 x\n    assets:cash  $5 @ $2\n    equity:o\n", 2, "no amount that can be read"},
      {"2026-12-01 x\n    assets:cash  -$-5\n    equity:o\n", 2, "two signs"},
      {"2026-12-01 x\n    (assets:cash)  $5\n", 2, "virtual postings"},
      {"2026-12-01 x\n    assets:cash  = $5\n    equity:o\n", 2, "balance assignment"},
      {"2026-12-01 x\n    a  $1\n    b\n    c\n", 1, "only one amount blank"},
      {"2026-12-01 x\n    a  $1\n    b  $-0.99\n", 1,
       "does not balance: its amounts add up to $0.01"},
      {"; a\n2026-12-02 x\n2026-12-01 y\n", 3, "before the transaction above it"},
      {"2026-12-01 x\n    assets:cash  $5 = $6\n    e  $-5\n", 1,
       "says assets:cash is $6, but the postings make it $5"},
      {"2026-12-01 x\n    assets:cash:petty  $5\n    e  $-5\n", 1, "kept in assets:cash itself"},
  };
  for (const Case& c : kCases) {
    const JournalReading read = ReadAll(c.text);
    EXPECT_FALSE(read.good) << c.text;
    EXPECT_EQ(read.error.line, c.line) << c.text;
    EXPECT_NE(read.error.message.find(c.message_part), std::string::npos)
        << c.text << " -> " << read.error.message;
  }
}

constexpr char kTwoCards[] =
    "2026-12-01 opening balance\n"  // offset 0
    "    equity:opening balances  $-5000\n"
    "    assets:cash  $5000 = $5000\n"
    "\n"
    "2026-12-02 house show\n"  // the second-to-last checkpoint
    "    ; type:house\n"
    "    expenses:arena  $100\n"
    "    assets:cash  $-100 = $4900\n"
    "\n"
    "2026-12-03 sponsor\n"  // no assertion: not a checkpoint
    "    assets:cash  $50\n"
    "    income:sponsor\n"
    "\n"
    "2026-12-04 house show\n"  // the last checkpoint
    "    expenses:arena  $100\n"
    "    assets:cash  $-100 = $4850\n"
    "    ; a comment after the posting\n"
    "2026-12-05 pay\n"
    "    assets:cash  $-25\n"
    "    expenses:pay\n";

TEST(Journal, CheckpointIsTheSecondToLastAssertion) {
  const std::string text = kTwoCards;
  const std::optional<std::size_t> at = FindCheckpoint(text, true);
  ASSERT_TRUE(at);
  EXPECT_EQ(text.substr(*at, 22), "2026-12-02 house show\n");
  // Read from there, the checkpoint's assertion gives the balance, the last
  // one is checked, and what follows is added: 4900 + 50 - 100 - 25.
  const JournalReading read = ReadAll(std::string_view(text).substr(*at), /*from_start=*/false);
  ASSERT_TRUE(read.good) << read.error.message;
  EXPECT_EQ(read.cash.ToString(), "4825");
  // With only one assertion in the tail, more must be read.
  EXPECT_FALSE(FindCheckpoint(std::string_view(text).substr(text.find("2026-12-03")), false));
  // A tail that does not start the file never counts its first line.
  EXPECT_FALSE(FindCheckpoint(std::string_view(text).substr(text.find("house show\n")), false));
}

TEST(Journal, TheLastAssertionIsChecked) {
  std::string text = kTwoCards;
  text.replace(text.find("= $4850"), 7, "= $4851");
  const std::size_t at = *FindCheckpoint(text, true);
  const JournalReading read = ReadAll(std::string_view(text).substr(at), false);
  EXPECT_FALSE(read.good);
  EXPECT_EQ(read.error.line, 10u);  // 2026-12-04, counted from the checkpoint
}

// The worked house show of the questionnaire, recorded after 5000: every
// figure is the stored float's exact value (709.8 is 709.79998779296875,
// -1432.7 is -1432.699951171875, 3567.3 is 3567.300048828125), and
// 5000 + 2957.5 + 709.79998779296875 - 5000 - 100 = 3567.29998779296875 falls
// short of the stored total by 0.00006103515625, which is posted as rounding.
TEST(Journal, CardTransactionOfTheWorkedHouseShow) {
  CardFigures card;
  card.current = 5000, card.type = 3, card.matches = 5, card.five = 1, card.four = 1;
  card.three = 1, card.two = 1, card.one = 1, card.gimmick = 1, card.title = 1;
  card.arenasize = 4, card.advertising = 1, card.capacity = 5000, card.advertisingcost = 100;
  card.attendance = 1183, card.gate = 2957.5f, card.merchandise = 709.8f;
  card.housegate = -1432.7f, card.newtotal = 3567.3f;
  EXPECT_EQ(CardTransaction(card, *Decimal::Parse("5000"), "2026-12-22"),
            "2026-12-22 house show\n"
            "    ; type:house, matches:5, five:1, four:1, three:1, two:1, one:1, bad:0, dud:0, "
            "gimmick:1, title:1, worldmatch:0, change:0, arenasize:4, advertising:1, "
            "attendance:1183\n"
            "    income:gate                   $-2957.5\n"
            "    income:merchandise            $-709.79998779296875\n"
            "    expenses:arena                $5000\n"
            "    expenses:advertising          $100\n"
            "    income:rounding               $-0.00006103515625\n"
            "    assets:cash                   $-1432.699951171875 = $3567.300048828125\n");
  // The record reads back, balances and asserts the report's total.
  const JournalReading read =
      ReadAll(OpeningTransaction(*Decimal::Parse("5000"), "2026-12-22") + "\n" +
              *CardTransaction(card, *Decimal::Parse("5000"), "2026-12-22"));
  ASSERT_TRUE(read.good) << read.error.message;
  EXPECT_EQ(read.cash.ToFloat(), 3567.3f);

  card.newtotal = INFINITY;
  EXPECT_FALSE(CardTransaction(card, *Decimal::Parse("5000"), "2026-12-22"));
  card.newtotal = 3567.3f;
  card.merchandise = NAN;
  EXPECT_FALSE(CardTransaction(card, *Decimal::Parse("5000"), "2026-12-22"));
}

}  // namespace
}  // namespace zr::season
