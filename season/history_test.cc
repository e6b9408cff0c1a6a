#include "season/history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "io/string_stream.h"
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

// The lines of a history of `entries`, without their line feeds: its money
// columns laid out for their amounts, as a journal's are.
Lines Written(const HistoryStyle& style, bool marks, const std::vector<Entry>& entries) {
  SeasonAmounts amounts;
  for (const Entry& entry : entries) amounts.See(entry);
  History history(style, marks, amounts);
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

const std::string kNines = std::string(350, '9') + ".25";               // 10^350 less a little
const std::string kMinusThrees = "-3" + std::string(310, '0') + ".04";  // -3 x 10^310

// A money column too narrow for its widest amount even with the room the
// name gives (at 40 columns the change alone, in 11 characters, the name
// giving 1 of its 17) writes every amount in the smallest unit that fits
// the widest: one decimal rounded from the double's exact value with ties
// to even (1.25 and 12.5 are exact doubles; 1.35 is a hair above), and
// powers of ten where even trillions are too wide.
TEST(History, AColumnShortenedAlike) {
  struct Case {
    std::vector<const char*> changes;
    std::vector<const char*> cells;  // each row's change, as its row ends
  };
  const Case kCases[] = {
      // "$1,250,000.0K" takes 13: millions.
      {{"1250000000", "1250000", "1350000", "-1350000", "2500", "-0.05"},
       {"$1,250.0M", "$1.2M", "$1.4M", "-$1.4M", "$0.0M", "-$0.0M"}},
      // "-$1,350,000.0M" takes 14: billions.
      {{"-1350000000000", "12500000000", "99999999.99"}, {"-$1,350.0B", "$12.5B", "$0.1B"}},
      {{"123456789012345678", "1000000000000"}, {"$123,456.8T", "$1.0T"}},
      // "-$2,000,000,000.0T" takes 18.
      {{"-2000000000000000000000", "5000", "0"}, {"-$2.0e+21", "$5.0e+03", "$0.0e+00"}},
      // Past what a double holds: the power of ten from the count of digits.
      {{kNines.c_str(), "1"}, {"$1.0e+350", "$1.0e+00"}},
      {{kMinusThrees.c_str(), "5000"}, {"-$3.0e+310", "$5.0e+03"}},
  };
  for (const Case& c : kCases) {
    std::vector<Entry> entries;
    for (const char* change : c.changes)
      entries.push_back(Other("2026-12-01", "an entry", change, "0"));
    const Lines lines = Written({.width = 40, .utf8 = false}, false, entries);
    ASSERT_GE(lines.size(), c.cells.size() + 1);
    EXPECT_EQ(lines[0], "Date       Name                   Change");
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
      EXPECT_TRUE(lines[i + 1].ends_with(std::string(" ") + c.cells[i])) << lines[i + 1];
      EXPECT_EQ(lines[i + 1].size(), 40u) << lines[i + 1];
    }
  }
}

// An amount on its own (a season's figure, a plan's cell) shortened to the
// largest unit it holds one of once rounded, so that it keeps to its
// width: -$999,999.99 is a million once rounded, where "-$1000.0K" would
// take 9 of 8 characters.
TEST(History, AnAmountShortenedOnItsOwn) {
  const struct {
    const char* amount;
    std::size_t width;
    const char* fitted;
  } kCases[] = {
      {"346500", 11, "$346,500.00"},   {"346500", 8, "$346.5K"},
      {"-12345678", 8, "-$12.3M"},     {"-999999.99", 8, "-$1.0M"},
      {"999940", 8, "$999.9K"},        {"999960", 8, "$1.0M"},
      {"-1350000000000", 8, "-$1.4T"}, {"1000000000000000", 8, "$1.0e+15"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FittedMoney(*Decimal::Parse(c.amount), c.width), c.fitted) << c.amount;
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

// An amended card is marked A with its corrected figures, counted in the
// best, the worst and the totals; its amendment is marked a with the figures
// it replaced struck (a stroke over each character, no column), and every
// line keeps to the width.
TEST(History, MarksAnAmendedCardAndItsAmendment) {
  Entry amended =
      Card("2026-12-02", "Brawl", "house", "683", "-2882.70", "0", "-2882.70", "2117.30");
  amended.amended = true;
  Entry amendment =
      Card("2026-12-09", "amendment of card 1", "house", "1183", "-1432.70", "0", "0", "2117.30");
  amendment.kind = Entry::Kind::kAmendment;
  amendment.show_date = "2026-12-02";
  amendment.late = true;
  amendment.replaced = *Decimal::Parse("-1432.70");
  amendment.on_card = true;
  const std::vector<Entry> entries = {
      Other("2026-12-01", "opening balance", "5000", "5000", Entry::Kind::kOpening), amended,
      amendment};
  const std::string s = "\u0336";
  const std::string struck_change = "-" + s + "$" + s + "1" + s + "," + s + "4" + s + "3" + s +
                                    "2" + s + "." + s + "7" + s + "0" + s;
  for (const std::size_t width : {40u, 80u}) {
    const Lines lines = Written({.width = width, .utf8 = true}, true, entries);
    for (const std::string& line : lines) EXPECT_LE(Columns(line), width) << line;
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    EXPECT_NE(text.find("2026-12-02 A Brawl"), std::string::npos) << text;
    EXPECT_NE(text.find("2026-12-02 a amendment of c"), std::string::npos) << text;
    EXPECT_NE(text.find(struck_change), std::string::npos) << text;
    EXPECT_NE(text.find("Worst card: 2026-12-02 Brawl, -$2,882.70"), std::string::npos) << text;
    EXPECT_NE(text.find("a  an amendment: the figures it replaced"), std::string::npos) << text;
  }
}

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
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 20),
            (Lines{"Date         Name                 Change",
                   "2026-11-01   opening balance   $5,000.00",
                   "2026-11-28 R Black Friday     $20,480.00",
                   "2026-12-23 U Black Friday... -$20,480.00",
                   "2026-11-29 L Autumn Annih...  -$1,432.70",
                   "R  reversed by a later reversal (U)",
                   "U  the reversal of a card",
                   "L  entered late; dated by its show",
                   "",
                   "Season: 2 cards (1 reversed)",
                   "Other entries: 2",
                   "Change: -$1,432.70",
                   "Best card: 2026-11-29 Aut..., -$1,432.70",
                   "Worst card: 2026-11-29 Au..., -$1,432.70",
                   "",
                   "Type       Cards  Attendance      Change",
                   "house          1       1,183  -$1,432.70",
                   "",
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

std::string HistoryOfText(const std::string& text, std::size_t width = 80) {
  // A name of its own, so that two runs of the suite at once do not write
  // over each other's journal.
  const std::string path = ::testing::TempDir() + "/zalvo-rindel-straddle-" +
                           std::to_string(std::random_device{}()) + ".journal";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  StringSink out;
  std::string error;
  EXPECT_TRUE(WriteHistory(path, {.width = width, .utf8 = false}, out, error)) << error;
  std::remove(path.c_str());
  return out.text();
}

// The money columns of a journal's history at each width: a column in full
// where the name, down to 16 columns, gives the room its season's widest
// amount needs (the change first, then the total, the house gate, the
// broadcast revenue), else every amount of it shortened to one unit; the
// same for the change of the totals by type and by month, which may take
// the terminal's width beyond their 40 columns. Worked out by hand from the
// columns' least widths (date 10, mark 1, type 5, attendance 10, amounts 11,
// total 13, a space between each two).
TEST(History, MoneyColumnsInFullOrShortenedAlike) {
  const std::string opening =
      "2026-12-01 opening balance\n    equity:opening balances  $-5000.00\n"
      "    assets:cash  $5000.00 = $5000.00\n";
  // A card of $132,394.52 and its reversal: the change column's widest is
  // -$132,394.52, 12 characters.
  const std::string reversed =
      opening +
      "\n2026-12-05 Summer Slam\n    ; type:ppv, attendance:27766, card:1\n"
      "    income:gate  $-120000.00\n    expenses:arena  $10000.00\n"
      "    income:pay-per-view  $-22394.52\n    assets:cash  $132394.52 = $137394.52\n"
      "\n2026-12-20 reversal of Summer Slam of 2026-12-05\n"
      "    ; reverses:1 (2026-12-05 Summer Slam)\n"
      "    income:gate  $120000.00\n    expenses:arena  $-10000.00\n"
      "    income:pay-per-view  $22394.52\n    assets:cash  $-132394.52 = $5000.00\n"
      "\n2026-12-27 Boxing Day Brawl\n    ; type:house, attendance:1183, card:2\n"
      "    income:gate  $-2957.50\n    income:merchandise  $-709.80\n"
      "    expenses:arena  $5000.00\n    expenses:advertising  $100.00\n"
      "    assets:cash  $-1432.70 = $3567.30\n";
  // A loss of $143 million: the change, the total and the house gate each
  // need 16 characters.
  const std::string millions =
      "2026-01-01 opening balance\n    equity:opening balances  $-5000000.00\n"
      "    assets:cash  $5000000.00 = $5000000.00\n"
      "\n2026-01-08 Stadium Spectacular\n    ; type:ppv, attendance:90000, card:1\n"
      "    income:gate  $-1500000.00\n    expenses:arena  $145000000.00\n"
      "    income:pay-per-view  $-230000.00\n"
      "    assets:cash  $-143270000.00 = $-138270000.00\n"
      "\n2026-01-15 Armory Night\n    ; type:house, attendance:1183, card:2\n"
      "    income:gate  $-2957.50\n    income:merchandise  $-709.80\n"
      "    expenses:arena  $5000.00\n    expenses:advertising  $100.00\n"
      "    assets:cash  $-1432.70 = $-138271432.70\n";
  const struct Case {
    const char* name;
    const std::string& journal;
    std::size_t width;
    Lines table;        // the heading and the rows
    Lines totals = {};  // the totals by type and by month, when told
  } kCases[] = {
      // Type, house gate, change and total: the name's 23 columns give 1
      // to the change.
      {"reversal at 80",
       reversed,
       80,
       {"Date         Name                   Type   House gate       Change         Total",
        "2026-12-01   opening balance                             $5,000.00     $5,000.00",
        "2026-12-05 R #1 Summer Slam         PPV   $110,000.00  $132,394.52   $137,394.52",
        "2026-12-20 U reversal of Summer Slam of 2026-12-05    -$132,394.52     $5,000.00",
        "2026-12-27   #2 Boxing Day Brawl    house  -$1,432.70   -$1,432.70     $3,567.30"}},
      // Type, change and total (11): the name's 17 give 1.
      {"reversal at 60",
       reversed,
       60,
       {"Date         Name             Type        Change       Total",
        "2026-12-01   opening balance           $5,000.00   $5,000.00",
        "2026-12-05 R #1 Summer Slam   PPV    $132,394.52 $137,394.52",
        "2026-12-20 U Summer Slam of 2026... -$132,394.52   $5,000.00",
        "2026-12-27   #2 Boxing Day... house   -$1,432.70   $3,567.30"}},
      // The change alone, and a name of 15 that gives none: thousands.
      {"reversal at 40",
       reversed,
       40,
       {"Date         Name                 Change", "2026-12-01   opening balance       $5.0K",
        "2026-12-05 R #1 Summer Slam      $132.4K", "2026-12-20 U Summer Slam ...    -$132.4K",
        "2026-12-27   #2 Boxing Da...      -$1.4K"}},
      // The name's 25 give 5 to the change and 3 to the total; the house
      // gate, with 1 left, in thousands; the totals tables widen.
      {"millions at 80",
       millions,
       80,
       {"Date       Name             Type    House gate           Change            Total",
        "2026-01-01 opening balance                        $5,000,000.00    $5,000,000.00",
        "2026-01-08 #1 Stadium Sp... PPV   -$143,500.0K -$143,270,000.00 -$138,270,000.00",
        "2026-01-15 #2 Armory Night  house       -$1.4K       -$1,432.70 -$138,271,432.70"},
       {"Type       Cards  Attendance           Change",
        "PPV            1      90,000 -$143,270,000.00",
        "house          1       1,183       -$1,432.70", "",
        "Month      Cards  Attendance           Change",
        "2026-01        2      91,183 -$143,271,432.70"}},
      // The name, at its most 40, gives nothing: the money columns take
      // what the table left of the width.
      {"millions at 140",
       millions,
       140,
       {"Date       Name                                     Type  Attendance       House gate"
        "   Broadcast           Change            Total",
        "2026-01-01 opening balance                                                           "
        "                $5,000,000.00    $5,000,000.00",
        "2026-01-08 #1 Stadium Spectacular                   PPV       90,000 -$143,500,000.00"
        " $230,000.00 -$143,270,000.00 -$138,270,000.00",
        "2026-01-15 #2 Armory Night                          house      1,183       -$1,432.70"
        "       $0.00       -$1,432.70 -$138,271,432.70"}},
      // The change alone in thousands; the totals in millions, where
      // thousands would take 12 of their 11.
      {"millions at 40",
       millions,
       40,
       {"Date       Name                   Change", "2026-01-01 opening balance     $5,000.0K",
        "2026-01-08 #1 Stadium Sp... -$143,270.0K", "2026-01-15 #2 Armory Night        -$1.4K"},
       {"Type       Cards  Attendance      Change", "PPV            1      90,000    -$143.3M",
        "house          1       1,183      -$0.0M", "", "Month      Cards  Attendance      Change",
        "2026-01        2      91,183    -$143.3M"}},
  };
  for (const Case& c : kCases) {
    const std::string history = HistoryOfText(c.journal, c.width);
    Lines lines;
    std::istringstream in(history);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GT(lines.size(), c.table.size()) << c.name;
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(c.table.size())), c.table)
        << c.name << "\n"
        << history;
    if (!c.totals.empty()) {
      const auto type = std::find(lines.begin(), lines.end(), c.totals[0]);
      ASSERT_LE(type + static_cast<long>(c.totals.size()), lines.end()) << c.name << "\n"
                                                                        << history;
      EXPECT_EQ(Lines(type, type + static_cast<long>(c.totals.size())), c.totals) << c.name << "\n"
                                                                                  << history;
    }
    for (const std::string& line : lines) EXPECT_LE(line.size(), c.width) << c.name << ": " << line;
  }
}

// What may be marked is found even where the file's pieces are cut through
// it: a late card's date line, a reversal's tag and an amendment's.
TEST(History, MarksAcrossTheCutBetweenPieces) {
  const std::string opening =
      "2026-12-01 opening balance\n    equity:opening balances  $-5000.00\n"
      "    assets:cash  $5000.00 = $5000.00\n";
  const std::string card_rest =
      "    ; type:house\n    income:gate  $-10.00\n    assets:cash  $10.00\n";
  const std::string card = opening + "\n2026-12-02 card\n" + card_rest + "\n";
  const struct {
    std::string head, line;
    std::string cut;  // the bytes before the first piece's end
    std::string rest, row;
  } kCases[] = {
      {opening + "\n2026-12-23 sponsor\n    assets:cash  $1.00\n    income:s\n",
       "2026-12-23=2026-12-12 late card\n", "2026-12-23=20", card_rest,
       "\n2026-12-12 L #1 late card"},
      {card, "2026-12-03 reversal of card\n    ; reverses:2026-12-02 card\n", "card\n    ; rev",
       "    income:gate  $10.00\n    assets:cash  $-10.00\n", "\n2026-12-02 R #1 card"},
      // Card 1's $10.00 and its amendment's $5.00.
      {card, "2026-12-02 amendment of card 1\n    ; amends:1, type:house\n", "card 1\n    ; am",
       "    income:gate  $-5.00\n    assets:cash  $5.00\n",
       "\n2026-12-02 A #1 card                 house      $15.00      $15.00     $5,015.00\n"},
  };
  for (const auto& c : kCases) {
    const std::size_t before = c.line.find(c.cut) + c.cut.size();
    const std::string text = StraddlingAPiece(c.head, c.line, before, c.rest);
    ASSERT_EQ(text.substr(64 * 1024 - c.cut.size(), c.cut.size()), c.cut);
    const std::string history = HistoryOfText(text);
    EXPECT_NE(history.find(c.row), std::string::npos) << history;
  }
}

// A long season (twenty thousand entries, many pieces of the file) whose
// only mark is at its end: shown once, with the marks column, the mark
// found before the first row is written.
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
      // Amended on its own day: no secondary date, the amendment its tag alone.
      {"amended at the end",
       season + "\n2026-12-03 card\n" + card +
           "\n2026-12-03 amendment of card 1\n    ; amends:1, type:house\n"
           "    income:gate  $-5.00\n    assets:cash  $5.00\n",
       "Date         Name", "\n2026-12-03 A #1 card                 house      $15.00      $15.00"},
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
