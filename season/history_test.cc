#include "season/history.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zr::season {
namespace {

std::vector<Decimal> Totals(std::initializer_list<const char*> values) {
  std::vector<Decimal> totals;
  for (const char* value : values) totals.push_back(*Decimal::Parse(value));
  return totals;
}

using Lines = std::vector<std::string>;

// Each chart is eight rows; where the expected cells come from: the range
// is [min(0, lowest), max(0, highest)], the zero line sits on the row
// boundary nearest its place, and a bar covers round(total / span x 64)
// eighths from it (a cell with half or more is '#', less is '.').
TEST(Chart, Scaling) {
  struct Case {
    const char* name;
    std::vector<Decimal> totals;
    std::size_t cards;
    Lines lines;
  };
  const HistoryStyle ascii{.width = 40, .utf8 = false};
  const Case kCases[] = {
      {"one card: a full bar",
       Totals({"5000"}),
       1,
       {"$5,000.00 |#", "          |#", "          |#", "          |#", "          |#",
        "          |#", "          |#", "    $0.00 |#"}},
      // Equal totals are equal bars, full height since the range starts at 0.
      {"all equal",
       Totals({"100", "100", "100"}),
       3,
       {"$100.00 |###", "        |###", "        |###", "        |###", "        |###",
        "        |###", "        |###", "  $0.00 |###"}},
      // 1 of 64: an eighth of the bottom cell, shown as '.'; 40 of 64 is five
      // rows.
      {"small and partial",
       Totals({"64", "1", "40"}),
       3,
       {"$64.00 |#", "       |#", "       |#", "       |# #", "       |# #", "       |# #",
        "       |# #", " $0.00 |#.#"}},
      // All debt: zero is the top line, bars hang down; -50 is half of 100.
      {"negative totals",
       Totals({"-50", "-100"}),
       2,
       {"   $0.00 |##", "         |##", "         |##", "         |##", "         | #",
        "         | #", "         | #", "-$100.00 | #"}},
      // Money and debt: zero in the middle, labelled.
      {"either side of zero",
       Totals({"100", "-100", "0"}),
       3,
       {" $100.00 |#", "         |#", "         |#", "   $0.00 |#", "         | #", "         | #",
        "         | #", "-$100.00 | #"}},
      {"all zero: no bars",
       Totals({"0", "0"}),
       2,
       {"$0.00 |", "      |", "      |", "      |", "      |", "      |", "      |", "$0.00 |"}},
      // Fewer totals than cards: the chart says which it shows.
      {"the last of a longer season",
       Totals({"1", "2"}),
       10,
       {"$2.00 | #", "      | #", "      | #", "      | #", "      |##", "      |##", "      |##",
        "$0.00 |##", "       the last 2 of 10 cards"}},
  };
  for (const Case& c : kCases) {
    Lines expected = c.lines;
    if (std::string(c.name) == "all zero: no bars") {
      expected = {"$0.00 |", "      |", "      |", "      |",
                  "      |", "      |", "      |", "$0.00 |"};
    }
    EXPECT_EQ(Chart(c.totals, c.cards, ascii), expected) << c.name;
  }
}

TEST(Chart, BlockCharactersInUtf8) {
  const HistoryStyle utf8{.width = 40, .utf8 = true};
  // 64 of 64, 1 of 64 (one eighth: the lowest block), 36 of 64 (four rows
  // and a half: a half block on the fifth).
  EXPECT_EQ(Chart(Totals({"64", "1", "36"}), 3, utf8),
            (Lines{"$64.00 |█", "       |█", "       |█", "       |█ ▄", "       |█ █",
                   "       |█ █", "       |█ █", " $0.00 |█▁█"}));
  // A debt of 12 of 64 eighths ends half-way down its second cell, so that
  // cell shows its upper half.
  EXPECT_EQ(Chart(Totals({"-64", "-12"}), 2, utf8),
            (Lines{"  $0.00 |██", "        |█▀", "        |█", "        |█", "        |█",
                   "        |█", "        |█", "-$64.00 |█"}));
}

Transaction Card(const char* date, const char* comment, const char* house_gate_part,
                 const char* cash) {
  Transaction transaction{.date = date, .description = "house show", .comment = comment};
  transaction.postings = {
      {.account = "income:gate", .amount = *Decimal::Parse(house_gate_part)},
      {.account = "assets:cash", .amount = *Decimal::Parse(cash)},
  };
  return transaction;
}

// Rows of cards and of the booker's own entries, and the season's figures.
TEST(History, RowsAndFigures) {
  History history({.width = 80, .utf8 = false});
  EXPECT_EQ(history.Heading(),
            "Date       Card  Attendance  House gate   Broadcast      Change         Total\n");
  Transaction opening{.date = "2026-12-01", .description = "opening balance"};
  opening.postings = {{.account = "equity:opening balances", .amount = *Decimal::Parse("-5000")},
                      {.account = "assets:cash", .amount = *Decimal::Parse("5000")}};
  EXPECT_EQ(history.Row(opening, *Decimal::Parse("5000")),
            "2026-12-01 opening balance                            $5,000.00     $5,000.00\n");
  EXPECT_EQ(history.Row(Card("2026-12-02", "type:house, attendance:383333", "-1432.70", "1432.70"),
                        *Decimal::Parse("6432.70")),
            "2026-12-02 house    383,333   $1,432.70       $0.00   $1,432.70     $6,432.70\n");
  // A description longer than its columns is cut, control characters shown
  // as '?'.
  Transaction own{.date = "2026-12-03",
                  .description = "wrestlers' pay\tfor the whole month of December, all of them"};
  own.postings = {{.account = "assets:cash", .amount = *Decimal::Parse("-8000")}};
  EXPECT_EQ(history.Row(own, *Decimal::Parse("-1567.30")),
            "2026-12-03 wrestlers' pay?for the whole month of...  -$8,000.00    -$1,567.30\n");
  EXPECT_EQ(history.Row(Card("2026-12-04", "type:ppv, attendance:10", "-100", "100"),
                        *Decimal::Parse("-1467.30")),
            "2026-12-04 PPV           10     $100.00       $0.00     $100.00    -$1,467.30\n");
  // The change counts from before the first card (5000): -1467.30 - 5000;
  // the opening balance and the wrestlers' pay are the other entries.
  const std::string ending = history.Ending();
  EXPECT_TRUE(
      ending.starts_with("\nSeason: 2 cards and 2 other entries, change -$6,467.30\n"
                         "Best card: 2026-12-02 house, $1,432.70\n"
                         "Worst card: 2026-12-04 PPV, $100.00\n\n"
                         "Money after each card:\n"))
      << ending;
  // Then the chart of each card's change: 1432.70 and 100 of 1432.70 (7
  // eighths of 64, so the first row's cell is nearly full).
  EXPECT_TRUE(
      ending.ends_with("\nChange of each card:\n"
                       "$1,432.70 |#\n"
                       "          |#\n"
                       "          |#\n"
                       "          |#\n"
                       "          |#\n"
                       "          |#\n"
                       "          |#\n"
                       "    $0.00 |##\n"))
      << ending;
}

// Every line fits the width, down to 40 columns: the attendance, the
// broadcast revenue and the house gate are left out in turn, the total
// narrows, and an amount too long for its column is shortened.
TEST(History, EveryLineFitsTheWidth) {
  struct Case {
    std::size_t width;
    std::vector<std::string> lines;
  };
  const Case kCases[] = {
      {80,
       {"Date       Card  Attendance  House gate   Broadcast      Change         Total",
        "2026-12-01 opening balance                            $5,000.00     $5,000.00",
        "2026-12-02 PPV       27,766  $45,907.58 -$10,220.00  $35,687.58    $40,687.58",
        "2026-12-03 sponsor                                       $12.3M        $12.4M"}},
      {60,
       {"Date       Card   House gate      Change         Total",
        "2026-12-01 opening balance     $5,000.00     $5,000.00",
        "2026-12-02 PPV    $45,907.58  $35,687.58    $40,687.58",
        "2026-12-03 sponsor                $12.3M        $12.4M"}},
      {40,
       {"Date       Card       Change       Total", "2026-12-01 op...   $5,000.00   $5,000.00",
        "2026-12-02 PPV    $35,687.58  $40,687.58", "2026-12-03 sp...      $12.3M      $12.4M"}},
  };
  for (const Case& c : kCases) {
    History history({.width = c.width, .utf8 = false});
    Transaction opening{.date = "2026-12-01", .description = "opening balance"};
    opening.postings = {{.account = "assets:cash", .amount = *Decimal::Parse("5000")},
                        {.account = "equity:o", .amount = *Decimal::Parse("-5000")}};
    Transaction ppv{.date = "2026-12-02",
                    .description = "pay-per-view",
                    .comment = "type:ppv, attendance:27766"};
    ppv.postings = {{.account = "income:gate", .amount = *Decimal::Parse("-45907.58")},
                    {.account = "income:pay-per-view", .amount = *Decimal::Parse("10220")},
                    {.account = "assets:cash", .amount = *Decimal::Parse("35687.58")}};
    // 12,345,678.90 is 14 characters as money: more than the 11 of the
    // change column; the total 12,386,366.48 more than 13.
    Transaction sponsor{.date = "2026-12-03", .description = "sponsor"};
    sponsor.postings = {{.account = "assets:cash", .amount = *Decimal::Parse("12345678.90")},
                        {.account = "income:s", .amount = *Decimal::Parse("-12345678.90")}};
    std::vector<std::string> lines = {history.Heading(),
                                      history.Row(opening, *Decimal::Parse("5000")),
                                      history.Row(ppv, *Decimal::Parse("40687.58")),
                                      history.Row(sponsor, *Decimal::Parse("12386366.48"))};
    for (std::string& line : lines) line.pop_back();  // the line feed
    EXPECT_EQ(lines, c.lines) << c.width;
    for (const std::string& line : lines) EXPECT_LE(line.size(), c.width) << line;
    std::istringstream ending(history.Ending());
    for (std::string line; std::getline(ending, line);) {
      EXPECT_LE(line.size(), c.width) << c.width << ": " << line;
    }
  }
}

// A reversal takes the last card not yet reversed out of the cards: both
// are entries, and the best and worst cards are those left.
TEST(History, AReversalTakesItsCardOut) {
  History history({.width = 80, .utf8 = false});
  history.Row(Card("2026-12-02", "type:house", "-1432.70", "1432.70"), *Decimal::Parse("1432.70"));
  history.Row(Card("2026-12-03", "type:house", "-5000", "5000"), *Decimal::Parse("6432.70"));
  Transaction reversal = Card("2026-12-04", "reverses:2026-12-03 house show", "5000", "-5000");
  reversal.description = "reversal of house show of 2026-12-03";
  EXPECT_EQ(history.Row(reversal, *Decimal::Parse("1432.70")),
            "2026-12-04 reversal of house show of 2026-12-03      -$5,000.00     $1,432.70\n");
  const std::string ending = history.Ending();
  EXPECT_TRUE(
      ending.starts_with("\nSeason: 1 card and 2 other entries, change $1,432.70\n"
                         "Best card: 2026-12-02 house, $1,432.70\n"
                         "Worst card: 2026-12-02 house, $1,432.70\n"))
      << ending;
}

TEST(History, NoCardsYet) {
  History history({});
  Transaction opening{.date = "2026-12-01", .description = "opening balance"};
  opening.postings = {{.account = "assets:cash", .amount = *Decimal::Parse("5000")},
                      {.account = "equity:opening balances", .amount = *Decimal::Parse("-5000")}};
  history.Row(opening, *Decimal::Parse("5000"));
  EXPECT_EQ(history.Ending(), "\nNo cards recorded yet.\n");
}

}  // namespace
}  // namespace zr::season
