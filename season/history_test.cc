#include "season/history.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "season/history_text.h"

namespace zr::season {
namespace {

std::vector<Decimal> Values(std::initializer_list<const char*> values) {
  std::vector<Decimal> decimals;
  for (const char* value : values) decimals.push_back(*Decimal::Parse(value));
  return decimals;
}

using Lines = std::vector<std::string>;

// Where the expected cells come from: the value a row stands for is the
// least at which the highest bar (ceil(high / unit) rows) and the lowest
// (ceil(-low / unit) rows) share the eight rows; each bar covers
// ceil(|value| / unit x 8) eighths from the zero line (a cell with half or
// more is '#', less is '.'), and the zero line is drawn between the sides.
TEST(Chart, Scaling) {
  struct Case {
    const char* name;
    std::vector<Decimal> values;
    std::size_t cards;
    Lines lines;
  };
  const HistoryStyle ascii{.width = 40, .utf8 = false};
  const Case kCases[] = {
      {"one card: a full bar",
       Values({"5000"}),
       1,
       {"$5,000.00 |#", "          |#", "          |#", "          |#", "          |#",
        "          |#", "          |#", "          |#", "    $0.00 |-"}},
      {"all equal",
       Values({"100", "100", "100"}),
       3,
       {"$100.00 |###", "        |###", "        |###", "        |###", "        |###",
        "        |###", "        |###", "        |###", "  $0.00 |---"}},
      // A row is 8: 1 is an eighth of the bottom cell, shown as '.'; 40 is
      // five rows.
      {"small and partial",
       Values({"64", "1", "40"}),
       3,
       {"$64.00 |#", "       |#", "       |#", "       |# #", "       |# #", "       |# #",
        "       |# #", "       |#.#", " $0.00 |---"}},
      // All debt: the zero line on top, bars hang down; -50 is half of -100.
      {"negative totals",
       Values({"-50", "-100"}),
       2,
       {"   $0.00 |--", "         |##", "         |##", "         |##", "         |##",
        "         | #", "         | #", "         | #", "-$100.00 | #"}},
      // Either side of zero: 25 a row, four rows each.
      {"either side of zero",
       Values({"100", "-100", "0"}),
       3,
       {" $100.00 |#", "         |#", "         |#", "         |#", "   $0.00 |---", "         | #",
        "         | #", "         | #", "-$100.00 | #"}},
      // Gains far above the losses: 35687.58 / 7 a row, the gains take seven
      // rows and the losses one, where -1432.70 is 3 eighths and -2125.00
      // is 4 (the worst card's bar stands on the row that it labels);
      // 20480.00 is 33 eighths.
      {"a losing card among winners",
       Values({"20480", "-1432.70", "35687.58", "-2125"}),
       4,
       {"$35,687.58 |  #", "           |  #", "           |. #", "           |# #",
        "           |# #", "           |# #", "           |# #", "     $0.00 |----",
        "-$2,125.00 | . #"}},
      {"all zero: the zero line alone", Values({"0", "0"}), 2, {"$0.00 |--"}},
      // Fewer values than cards: the chart says which it shows.
      {"the last of a longer season",
       Values({"1", "2"}),
       10,
       {"$2.00 | #", "      | #", "      | #", "      | #", "      |##", "      |##", "      |##",
        "      |##", "$0.00 |--", "       the last 2 of 10 cards"}},
  };
  for (const Case& c : kCases) EXPECT_EQ(Chart(c.values, c.cards, ascii), c.lines) << c.name;
}

TEST(Chart, BlockCharactersInUtf8) {
  const HistoryStyle utf8{.width = 40, .utf8 = true};
  // 64 of 64, 1 (one eighth: the lowest block), 36 (four rows and a half:
  // a half block on the fifth).
  EXPECT_EQ(Chart(Values({"64", "1", "36"}), 3, utf8),
            (Lines{"$64.00 |█", "       |█", "       |█", "       |█ ▄", "       |█ █",
                   "       |█ █", "       |█ █", "       |█▁█", " $0.00 |───"}));
  // A debt of 12 ends half-way down its second cell, so that cell shows its
  // upper half; a loss of 3 eighths shows the upper eighth.
  EXPECT_EQ(Chart(Values({"-64", "-12"}), 2, utf8),
            (Lines{"  $0.00 |──", "        |██", "        |█▀", "        |█", "        |█",
                   "        |█", "        |█", "        |█", "-$64.00 |█"}));
  EXPECT_EQ(Chart(Values({"20480", "-1432.70", "35687.58", "-2125"}), 4, utf8).back(),
            "-$2,125.00 | ▔ ▀");
}

Entry Card(const char* date, const char* name, const char* type, const char* attendance,
           const char* house, const char* broadcast, const char* change, const char* total) {
  return Entry{.kind = Entry::Kind::kCard,
               .date = date,
               .show_date = date,
               .name = name,
               .type = type,
               .attendance = attendance,
               .house = *Decimal::Parse(house),
               .broadcast = *Decimal::Parse(broadcast),
               .change = *Decimal::Parse(change),
               .total = *Decimal::Parse(total)};
}

Entry Other(const char* date, const char* name, const char* change, const char* total,
            Entry::Kind kind = Entry::Kind::kOther) {
  return Entry{.kind = kind,
               .date = date,
               .show_date = date,
               .name = name,
               .change = *Decimal::Parse(change),
               .total = *Decimal::Parse(total)};
}

// The lines of a history of `entries`, without their line feeds.
Lines Written(const HistoryStyle& style, bool marks, const std::vector<Entry>& entries) {
  History history(style, marks);
  std::string text = history.Heading();
  for (const Entry& entry : entries) text += history.Row(entry);
  text += history.Ending();
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A season of a named card, a card named in Japanese and a hand entry; the
// opening balance is the first entry.
const std::vector<Entry> kSeason = {
    Other("2026-12-01", "opening balance", "5000", "5000", Entry::Kind::kOpening),
    Card("2026-12-02", "Winter Brawl at the Armory, Night Two", "ppv", "27766", "45907.58",
         "-10220", "35687.58", "40687.58"),
    Other("2026-12-03", "wrestlers' pay for the whole month of December", "-8000", "32687.58"),
    Card("2026-12-04", "冬の乱闘・武器庫大会第二夜", "house", "1183", "-1432.70", "0", "-1432.70",
         "31254.88"),
};

// The table at 100, 80, 60 and 40 columns: the name takes what the figures
// leave (at least 16 columns while a figure can go), cut with "..." in
// ASCII; the Japanese name is measured two columns a character.
TEST(History, TheTableAtEachWidth) {
  struct Case {
    std::size_t width;
    Lines table;
  };
  const Case kCases[] = {
      {100,
       {"Date       Name                   Type  Attendance  House gate   Broadcast      Change"
        "         Total",
        "2026-12-01 opening balance                                                   $5,000.00"
        "     $5,000.00",
        "2026-12-02 Winter Brawl at the... PPV       27,766  $45,907.58 -$10,220.00  $35,687.58"
        "    $40,687.58",
        "2026-12-03 wrestlers' pay for the whole month of December                   -$8,000.00"
        "    $32,687.58",
        "2026-12-04 冬の乱闘・武器庫大...  house      1,183  -$1,432.70       $0.00  -$1,432.70"
        "    $31,254.88"}},
      {80,
       {"Date       Name                      Type   House gate      Change         Total",
        "2026-12-01 opening balance                               $5,000.00     $5,000.00",
        "2026-12-02 Winter Brawl at the Ar... PPV    $45,907.58  $35,687.58    $40,687.58",
        "2026-12-03 wrestlers' pay for the whole month of De...  -$8,000.00    $32,687.58",
        "2026-12-04 冬の乱闘・武器庫大会第... house  -$1,432.70  -$1,432.70    $31,254.88"}},
      {60,
       {"Date       Name              Type       Change         Total",
        "2026-12-01 opening balance           $5,000.00     $5,000.00",
        "2026-12-02 Winter Brawl a... PPV    $35,687.58    $40,687.58",
        "2026-12-03 wrestlers' pay for t...  -$8,000.00    $32,687.58",
        "2026-12-04 冬の乱闘・武器... house  -$1,432.70    $31,254.88"}},
      {40,
       {"Date       Name                   Change", "2026-12-01 opening balance     $5,000.00",
        "2026-12-02 Winter Brawl a...  $35,687.58", "2026-12-03 wrestlers' pay...  -$8,000.00",
        "2026-12-04 冬の乱闘・武器...  -$1,432.70"}},
  };
  for (const Case& c : kCases) {
    const Lines lines = Written({.width = c.width, .utf8 = false}, false, kSeason);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 5), c.table) << c.width;
    for (const std::string& line : lines) EXPECT_LE(Columns(line), c.width) << line;
  }
}

// Amounts too wide for their columns (11 for the change, 13 for the total
// at 80) are shortened to one decimal of thousands, millions, billions or
// trillions, rounded from the double's exact value with ties to even
// (1.25 and 12.5 are exact doubles; 1.35 is a hair above), and to powers of
// ten from a thousand trillion.
const std::string kNines = std::string(350, '9') + ".25";               // 10^350 less a little
const std::string kMinusThrees = "-3" + std::string(310, '0') + ".04";  // -3 x 10^310
TEST(History, AmountsShortenedToTheirColumns) {
  struct Case {
    const char* change;
    const char* total;
    const char* columns;  // the change and the total as the row ends
  };
  const Case kCases[] = {
      {"1234567.89", "1234567.89", "      $1.2M $1,234,567.89"},
      {"-999999.99", "-999999.99", "  -$1000.0K  -$999,999.99"},
      {"1250000", "12500000000", "      $1.2M        $12.5B"},
      {"1350000", "-1350000000000", "      $1.4M        -$1.4T"},
      {"2500", "123456789.05", "  $2,500.00       $123.5M"},
      {"-0.05", "1000000000000000", "     -$0.05      $1.0e+15"},
      {"99999999.99", "-2000000000000000000000", "    $100.0M     -$2.0e+21"},
      // Past what a double holds: the power of ten from the count of digits.
      {"1", kNines.c_str(), "      $1.00     $1.0e+350"},
      {"1", kMinusThrees.c_str(), "      $1.00    -$3.0e+310"},
  };
  for (const Case& c : kCases) {
    const Lines lines = Written({.width = 80, .utf8 = false}, false,
                                {Other("2026-12-01", "an entry", c.change, c.total)});
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[1].ends_with(c.columns)) << lines[1];
  }
}

// The ending: the season's figures, the totals by type and by month, and
// the charts; in UTF-8 the cut name ends with "…".
TEST(History, TheSeasonsFigures) {
  const Lines lines = Written({.width = 60, .utf8 = true}, false, kSeason);
  EXPECT_EQ(lines[3], "2026-12-03 wrestlers' pay for the…  -$8,000.00    $32,687.58");
  // From 5000 before the first card to 31254.88.
  const Lines figures(lines.begin() + 5, lines.begin() + 18);
  // The names cut so that the amounts fit.
  EXPECT_EQ(
      figures,
      (Lines{"", "Season: 2 cards and 2 other entries, change $26,254.88",
             "Best card: 2026-12-02 Winter Brawl at the Armor…, $35,687.58",
             "Worst card: 2026-12-04 冬の乱闘・武器庫大会第二…, -$1,432.70", "",
             "Type       Cards  Attendance      Change", "PPV            1      27,766  $35,687.58",
             "house          1       1,183  -$1,432.70", "",
             "Month      Cards  Attendance      Change", "2026-12        2      28,949  $34,254.88",
             "", "Money after each card:"}))
      << ::testing::PrintToString(lines);
  for (const std::string& line : lines) EXPECT_LE(Columns(line), 60u) << line;
}

// A reversed card, its reversal and a card entered late are marked; the
// reversed card is left out of the best, the worst and the totals, and the
// late card counts in its show's month.
TEST(History, MarksReversedAndLateEntries) {
  Entry reversed =
      Card("2026-11-28", "Black Friday", "tv", "8000", "5280", "15200", "20480", "25480");
  reversed.reversed = true;
  Entry late = Card("2026-12-23", "Autumn Annihilation", "house", "1183", "-1432.70", "0",
                    "-1432.70", "3567.30");
  late.show_date = "2026-11-29";
  late.late = true;
  const std::vector<Entry> entries = {
      Other("2026-11-01", "opening balance", "5000", "5000", Entry::Kind::kOpening),
      reversed,
      Other("2026-12-23", "reversal of Black Friday of 2026-11-28", "-20480", "5000",
            Entry::Kind::kReversal),
      late,
  };
  const Lines lines = Written({.width = 40, .utf8 = false}, true, entries);
  // At 40 columns with the marks the opening balance keeps its name, and the
  // reversal shows its card's name.
  EXPECT_EQ(
      Lines(lines.begin(), lines.begin() + 19),
      (Lines{"Date         Name                 Change", "2026-11-01   opening balance   $5,000.00",
             "2026-11-28 R Black Friday     $20,480.00", "2026-12-23 U Black Friday... -$20,480.00",
             "2026-11-29 L Autumn Annih...  -$1,432.70", "R  reversed by a later reversal (U)",
             "U  the reversal of a card", "L  entered late; dated by its show", "",
             "Season: 1 card and 3 other entries", "Change: -$1,432.70",
             "Best card: 2026-11-29 Aut..., -$1,432.70", "Worst card: 2026-11-29 Au..., -$1,432.70",
             "", "Type       Cards  Attendance      Change",
             "house          1       1,183  -$1,432.70", "",
             "Month      Cards  Attendance      Change",
             "2026-11        1       1,183  -$1,432.70"}))
      << ::testing::PrintToString(lines);
}

TEST(History, NoCardStandsWhenEachWasReversed) {
  Entry reversed =
      Card("2026-12-02", "Mistake", "house", "1183", "-1432.70", "0", "-1432.70", "3567.30");
  reversed.reversed = true;
  EXPECT_EQ(Written({}, true,
                    {reversed, Other("2026-12-02", "reversal of Mistake of 2026-12-02", "1432.70",
                                     "5000", Entry::Kind::kReversal)})
                .back(),
            "No card stands: each card recorded was reversed.");
}

TEST(History, NoCardsYet) {
  EXPECT_EQ(Written({}, false,
                    {Other("2026-12-01", "opening balance", "5000", "5000", Entry::Kind::kOpening)})
                .back(),
            "No cards recorded yet.");
}

}  // namespace
}  // namespace zr::season

namespace zr::season {
namespace {

// A journal's text padded with comment lines so that `line` starts `before`
// bytes ahead of the first 64 KiB piece's end, then `rest`.
std::string StraddlingAPiece(const std::string& head, const std::string& line, std::size_t before,
                             const std::string& rest) {
  std::string text = head;
  const std::size_t start = 64 * 1024 - before;
  while (text.size() + 100 < start) text += "; " + std::string(96, 'x') + "\n";
  text += "; " + std::string(start - text.size() - 3, 'x') + "\n";
  return text + line + rest;
}

std::string HistoryOfText(const std::string& text) {
  // A name of its own, so that two runs of the suite at once do not write
  // over each other's journal.
  const std::string path = ::testing::TempDir() + "/zalvo-rindel-straddle-" +
                           std::to_string(std::random_device{}()) + ".journal";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  StringSink out;
  std::string error;
  EXPECT_TRUE(WriteHistory(path, {.width = 80, .utf8 = false}, out, error)) << error;
  std::remove(path.c_str());
  return out.text();
}

// What may be marked is found even where the file's pieces are cut through
// it: a late card's date line, and a reversal's tag.
TEST(History, MarksAcrossTheCutBetweenPieces) {
  const std::string opening =
      "2026-12-01 opening balance\n    equity:opening balances  $-5000.00\n"
      "    assets:cash  $5000.00 = $5000.00\n";
  const std::string card_rest =
      "    ; type:house\n    income:gate  $-10.00\n    assets:cash  $10.00\n";
  // The cut after "2026-12-23=20".
  const std::string late =
      StraddlingAPiece(opening + "\n2026-12-23 sponsor\n    assets:cash  $1.00\n    income:s\n",
                       "2026-12-23=2026-12-12 late card\n", 13, card_rest);
  ASSERT_EQ(late.substr(64 * 1024 - 13, 13), "2026-12-23=20");
  const std::string late_history = HistoryOfText(late);
  EXPECT_NE(late_history.find("\n2026-12-12 L #1 late card"), std::string::npos) << late_history;
  // The cut after "    ; rev".
  const std::string header = "2026-12-03 reversal of card\n";
  const std::string reversed =
      StraddlingAPiece(opening + "\n2026-12-02 card\n" + card_rest + "\n",
                       header + "    ; reverses:2026-12-02 card\n", header.size() + 9,
                       "    income:gate  $10.00\n    assets:cash  $-10.00\n");
  ASSERT_EQ(reversed.substr(64 * 1024 - 9, 9), "    ; rev");
  const std::string reversed_history = HistoryOfText(reversed);
  EXPECT_NE(reversed_history.find("\n2026-12-02 R #1 card"), std::string::npos) << reversed_history;
}

// A season longer than the entries handed out before the look for marks
// must end (8,192): shown once, with the marks column when an entry at
// its end is marked, whichever of the look and the first reading ends
// first.
TEST(History, ALongSeasonIsShownOnceWithItsMarks) {
  const std::string opening =
      "2026-12-01 opening balance\n    equity:opening balances  $-5000.00\n"
      "    assets:cash  $5000.00 = $5000.00\n";
  std::string season = opening;
  for (int i = 0; i < 20000; ++i)
    season += "\n2026-12-02 sponsor\n    assets:cash  $1.00\n    income:s\n";
  const std::string card = "    ; type:house\n    income:gate  $-10.00\n    assets:cash  $10.00\n";
  const auto count = [](const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; ++at) ++n;
    return n;
  };
  const struct {
    const char* name;
    std::string text;
    const char* heading;  // how the table begins
    const char* row;      // a row it shows
  } kCases[] = {
      {"no mark", season + "\n2026-12-03 card\n" + card, "Date       Name", "\n2026-12-03 #1 card"},
      {"late at the end", season + "\n2026-12-23=2026-12-12 late card\n" + card,
       "Date         Name", "\n2026-12-12 L #1 late card"},
      {"reversed at the end",
       season + "\n2026-12-03 card\n" + card +
           "\n2026-12-04 reversal of card\n    ; reverses:2026-12-03 card\n"
           "    income:gate  $10.00\n    assets:cash  $-10.00\n",
       "Date         Name", "\n2026-12-03 R #1 card"},
  };
  for (const auto& c : kCases) {
    const std::string history = HistoryOfText(c.text);
    EXPECT_TRUE(history.starts_with(c.heading)) << c.name << ": " << history.substr(0, 100);
    EXPECT_EQ(count(history, "opening balance"), 1u) << c.name;
    EXPECT_EQ(count(history, " sponsor "), 20000u) << c.name;
    EXPECT_NE(history.find(c.row), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace zr::season
