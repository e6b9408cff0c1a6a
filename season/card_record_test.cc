#include "season/card_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "season/journal.h"

namespace zr::season {
namespace {

// The transactions of `text`, in order, posted.
std::vector<Transaction> TransactionsOf(const std::string& text) {
  std::vector<Transaction> read;
  JournalReader reader([&read](const Transaction& transaction, const Decimal&) {
    read.push_back(transaction);
    return true;
  });
  EXPECT_TRUE(reader.Feed(text) && reader.Finish()) << reader.error().message;
  return read;
}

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

// The declarations a season lacks, as its text declares them: all of them
// for a journal of none, only the accounts left undeclared after some, none
// once each is there (hledger's format line or the one-line form alike).
// A transaction's card tags read in one pass, each as the first tag of its
// name that starts a word: the values worked out by hand.
TEST(CardTags, ReadInOnePass) {
  struct Case {
    const char* comment;
    bool card;
    const char* type;        // nullptr: none
    const char* attendance;  // nullptr: none
    std::size_t number;      // 0: none
    const char* reverses;    // nullptr: none
  };
  const Case kCases[] = {
      {"type:house, attendance:1183, card:7", true, "house", "1183", 7, nullptr},
      {"type:tv", true, "tv", nullptr, 0, nullptr},  // shorter than the sixteen looked at at once
      // Sixteen bytes are looked at at once from the third on (the rest of
      // a comment, shorter, byte by byte): a colon at 16, last of the first
      // sixteen (at 17), first of the next (at 18, its name's last letters
      // before it), and at 19, its name's last letters on either side.
      {"matches:5, type:tv, card:3", true, "tv", nullptr, 3, nullptr},
      {"abcdefghijk type:tv, note:abcdefghijklmn", true, "tv", nullptr, 0, nullptr},
      {"abcdefghijkl type:tv, note:abcdefghijklm", true, "tv", nullptr, 0, nullptr},
      {"abcdefghijklm type:tv, note:abcdefghijkl", true, "tv", nullptr, 0, nullptr},
      {"type:tv, attendance:77, note:abcdefghijk", true, "tv", "77", 0, nullptr},
      {"note:x, mytype:tv, type: ppv , reattendance:9, attendance:12", true, "ppv", "12", 0,
       nullptr},
      // Only the tag line, the first of the comment, holds the program's
      // tags: a note after it that names a card or a reversal changes
      // nothing.
      {"attendance:5\ntype:tv\ncard:12", false, nullptr, nullptr, 0, nullptr},
      {"type:tv, card:12\nnote: reverses:2, card:7", true, "tv", nullptr, 12, nullptr},
      {"type:house\nreverses:2", true, "house", nullptr, 0, nullptr},
      {"type:house,type:tv,card:0", true, "house", nullptr, 0, nullptr},
      {"type:house, card:1234567890", true, "house", nullptr, 0, nullptr},
      {"Type:house, retype:tv, card:3", false, nullptr, nullptr, 0, nullptr},
      {"type:house, reverses:3 (2026-12-02 house show)", false, nullptr, nullptr, 0,
       "3 (2026-12-02 house show)"},
      {"reverses:, type:house", false, nullptr, nullptr, 0, ""},
  };
  for (const Case& c : kCases) {
    // A line feed in the comment is a comment line of its own.
    std::string lines;
    for (const char* at = c.comment; *at != '\0'; ++at) {
      lines += *at == '\n' ? std::string("\n    ; ") : std::string(1, *at);
    }
    const std::vector<Transaction> read = TransactionsOf(
        "2026-12-02 x\n    ; " + lines + "\n    income:gate  $-1.00\n    assets:cash  $1.00\n");
    ASSERT_EQ(read.size(), 1u);
    const CardTags tags = CardTagsOf(read[0]);
    EXPECT_EQ(tags.card, c.card) << c.comment;
    EXPECT_EQ(IsCard(read[0]), c.card) << c.comment;
    const auto text = [](const std::optional<std::string_view>& value) {
      return value ? std::string(*value) : std::string("(none)");
    };
    EXPECT_EQ(text(tags.type), c.type ? c.type : "(none)") << c.comment;
    EXPECT_EQ(text(tags.attendance), c.attendance ? c.attendance : "(none)") << c.comment;
    EXPECT_EQ(tags.number.value_or(0), c.number) << c.comment;
    EXPECT_EQ(text(tags.reverses), c.reverses ? c.reverses : "(none)") << c.comment;
    EXPECT_EQ(IsReversal(read[0]), c.reverses != nullptr) << c.comment;
  }
  // Not a card without its income:gate posting.
  const std::vector<Transaction> other =
      TransactionsOf("2026-12-02 x\n    ; type:house\n    income:other  $-1\n    assets:cash\n");
  EXPECT_FALSE(CardTagsOf(other[0]).card);
}

TEST(CardRecord, MissingDeclarations) {
  const std::string all =
      "commodity $\n    format $1,000.00\n\n"
      "account assets:cash\naccount equity:opening balances\naccount income:gate\n"
      "account income:merchandise\naccount expenses:arena\naccount expenses:advertising\n"
      "account income:pay-per-view\naccount income:television\naccount income:internet\n"
      "account income:rounding\n\n";
  const auto missing = [](const std::string& text) {
    JournalParser parser;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      EXPECT_TRUE(parser.Line(std::string_view(text).substr(start, end - start)))
          << parser.error().message;
    }
    EXPECT_TRUE(parser.Finish());
    return MissingDeclarations(parser);
  };
  EXPECT_EQ(missing(""), all);
  EXPECT_EQ(missing("; a season of hand entries\ncommodity EUR\n"), all);
  EXPECT_EQ(missing(all), "");
  EXPECT_EQ(missing("commodity $1,000.00\naccount assets:cash  ; the money\n"
                    "account income:gate\n"),
            "account equity:opening balances\naccount income:merchandise\n"
            "account expenses:arena\naccount expenses:advertising\n"
            "account income:pay-per-view\naccount income:television\naccount income:internet\n"
            "account income:rounding\n\n");
  EXPECT_EQ(missing(all.substr(all.find("account"))), "commodity $\n    format $1,000.00\n\n");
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
