#include "season/report.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace zr::season {
namespace {

using Kind = Entry::Kind;

Entry Row(Kind kind, const char* date, const char* name, const char* change, const char* total,
          const char* type = "", const char* attendance = "") {
  return Entry{.kind = kind,
               .date = date,
               .show_date = date,
               .name = name,
               .type = type,
               .attendance = attendance,
               .change = *Decimal::Parse(change),
               .total = *Decimal::Parse(total)};
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// An opening balance, a losing house show, a winning TV card, a PPV card
// and its reversal.
std::deque<Entry> SmallSeason() {
  std::deque<Entry> entries = {
      Row(Kind::kOther, "2026-12-01", "opening balance", "5000", "5000"),
      Row(Kind::kCard, "2026-12-02", "Brawl", "-1432.70", "3567.30", "house", "1183"),
      Row(Kind::kCard, "2026-12-05", "Rumble", "2000", "5567.30", "tv", "2000"),
      Row(Kind::kCard, "2026-12-09", "Ghost", "9000", "14567.30", "ppv", "9999"),
      Row(Kind::kReversal, "2026-12-10", "reversal of Ghost of 2026-12-09", "-9000", "5567.30"),
  };
  entries[1].house = *Decimal::Parse("-1432.70");
  entries[2].broadcast = *Decimal::Parse("15200");
  entries[3].reversed = true;
  return entries;
}

// The headline by hand: the reversed PPV card is a card, said reversed, and
// its reversal an other entry, as the opening balance is; opening is the money before the first
// card; the average attendance is (1183 + 2000) / 2 = 1591.5, shown as 1,592.
TEST(Report, Headline) {
  const std::string html = ReportHtml(SmallSeason(), "season.journal");
  for (const char* expected : {
           "<dt>Season</dt><dd>2026-12-01 to 2026-12-10</dd>",
           "<dt>Cards</dt><dd>3 (1 reversed)</dd>",
           "<dt>Other entries</dt><dd>2</dd>",
           "<dt>Opening balance</dt><dd>$5,000.00</dd>",
           "<dt>Closing balance</dt><dd>$5,567.30</dd>",
           "<dt>Change</dt><dd>$567.30</dd>",
           "<dt>Best card</dt><dd>2026-12-05 <bdi>Rumble</bdi>, $2,000.00</dd>",
           "<dt>Worst card</dt><dd>2026-12-02 <bdi>Brawl</bdi>, -$1,432.70</dd>",
           "<dt>Average attendance</dt><dd>1,592</dd>",
           "<title>Season report: season.journal</title>",
       }) {
    EXPECT_NE(html.find(expected), std::string::npos) << expected;
  }
}

// The marks at the places worked out by hand. Money: the scale runs from 0
// to 6,000 in steps of 2,000 (a quarter of the range 5,567.30 is 1,391.8,
// rounded up to 2 x 1000) over y 14 to 196, so y(v) = 14 + (6000 - v) / 6000
// x 182; two marks share x 92 to 708, so each has 308, centred at 246 and
// 554. Change: -2,000 to 2,000 in steps of 1,000 over y 14 to 176, zero at
// 95; the loss of 1,432.70 reaches 14 + 3432.7 / 4000 x 162 = 153.0.
TEST(Report, ChartsDrawEachCardWhereItsFiguresSay) {
  const std::string html = ReportHtml(SmallSeason(), "season.journal");
  // Each chart of the cards is drawn wide and narrow (x 84 to 342: two
  // slots of 129, centred at 148.5 and 277.5).
  EXPECT_EQ(Occurrences(html, "<circle class=\"mark\""), 4u);
  EXPECT_NE(html.find("<circle class=\"mark\" cx=\"246\" cy=\"87.8\""), std::string::npos);
  EXPECT_NE(html.find("<circle class=\"mark\" cx=\"148.5\" cy=\"87.8\""), std::string::npos);
  EXPECT_NE(html.find("points=\"84,44.3 148.5,87.8 277.5,27.1\""), std::string::npos);
  EXPECT_NE(html.find("<circle class=\"mark\" cx=\"554\" cy=\"27.1\""), std::string::npos);
  EXPECT_NE(html.find(">$6,000</text>"), std::string::npos);
  // The line starts at the money before the first card (5,000: y 44.3).
  EXPECT_NE(html.find("points=\"92,44.3 246,87.8 554,27.1\""), std::string::npos);
  // Bars 0.7 of 308 wide, a gain above zero and a loss below it, each
  // titled with its signed amount.
  EXPECT_NE(html.find("<rect class=\"loss\" x=\"138.2\" y=\"95\" width=\"215.6\" height=\"58\">"
                      "<title>-$1,432.70 2026-12-02 Brawl</title>"),
            std::string::npos);
  EXPECT_NE(html.find("<rect class=\"gain\" x=\"446.2\" y=\"14\" width=\"215.6\" height=\"81\">"
                      "<title>+$2,000.00 2026-12-05 Rumble</title>"),
            std::string::npos);
  // By type: house and TV only, the reversed PPV card left out.
  EXPECT_NE(html.find("<title>-$1,432.70 house, 1 card</title>"), std::string::npos);
  EXPECT_NE(html.find("<title>+$2,000.00 TV, 1 card</title>"), std::string::npos);
  EXPECT_EQ(html.find("PPV, 1 card"), std::string::npos);
  // Every chart has its title and text equivalent.
  EXPECT_EQ(Occurrences(html, "<svg "), 7u);  // and the one that holds the hatch
  EXPECT_EQ(Occurrences(html, "<desc id="), 6u);
  // Each date under its own mark, centred: 2026-12-02 at 246 and 2026-12-05
  // at 554, under the money (y 196 + 20) and under the change (176 + 20).
  for (const char* label : {
           "<text class=\"date\" x=\"246\" y=\"216\" text-anchor=\"middle\">2026-12-02</text>",
           "<text class=\"date\" x=\"554\" y=\"216\" text-anchor=\"middle\">2026-12-05</text>",
           "<text class=\"date\" x=\"246\" y=\"196\" text-anchor=\"middle\">2026-12-02</text>",
           "<text class=\"date\" x=\"148.5\" y=\"196\" text-anchor=\"middle\">2026-12-02</text>",
           "<text class=\"date\" x=\"277.5\" y=\"196\" text-anchor=\"middle\">2026-12-05</text>",
       }) {
    EXPECT_NE(html.find(label), std::string::npos) << label;
  }
  // Each card's change written out under the chart.
  EXPECT_NE(html.find("<li><span class=\"d\">2026-12-02</span> <span class=\"what\">Brawl</span> "
                      "<span class=\"n\">-$1,432.70</span></li>"),
            std::string::npos);
}

TEST(Report, TableMarksReversedReversalsAndLateEntries) {
  std::deque<Entry> entries = SmallSeason();
  entries[2].show_date = "2026-12-03";
  entries[2].late = true;
  const std::string html = ReportHtml(entries, "season.journal");
  EXPECT_NE(html.find("<tr><td class=\"d\">2026-12-02</td><td class=\"name\"><bdi>Brawl</bdi></td>"
                      "<td class=\"type second\">house</td><td class=\"n attendance "
                      "second\">1,183</td><td class=\"n house second\">-$1,432.70</td><td "
                      "class=\"n broadcast second\">$0.00</td><td class=\"n "
                      "change\">-$1,432.70</td><td class=\"n total\">$3,567.30</td></tr>"),
            std::string::npos);
  EXPECT_NE(html.find("<td class=\"d\">2026-12-03</td><td class=\"name\"><bdi>Rumble</bdi> <span "
                      "class=\"note\">(entered late, on <span "
                      "class=\"d\">2026-12-05</span>)</span></td>"),
            std::string::npos);
  EXPECT_NE(
      html.find("<tr class=\"reversed\"><td class=\"d\">2026-12-09</td><td "
                "class=\"name\"><bdi>Ghost</bdi> <span class=\"note\">(reversed)</span></td>"),
      std::string::npos);
  EXPECT_NE(html.find("<td class=\"name\"><bdi>reversal of Ghost of 2026-12-09</bdi> <span "
                      "class=\"note\">(reversal)</span></td><td class=\"type second\">reversal</td>"
                      "<td class=\"n attendance second\"></td><td class=\"n house second\"></td>"
                      "<td class=\"n broadcast second\"></td><td class=\"n change\">-$9,000.00</td>"
                      "<td class=\"n total\">$5,567.30</td></tr>"),
            std::string::npos);
  // The month's totals: the two live cards' change, 567.30, and every
  // entry's, 5,567.30 (the reversed card and its reversal cancel).
  EXPECT_NE(html.find("<tr><td class=\"d\">2026-12</td><td class=\"n cards second\">2</td><td "
                      "class=\"n cardschange second\">$567.30</td><td class=\"n "
                      "change\">$5,567.30</td><td class=\"n money\">$5,567.30</td></tr>"),
            std::string::npos);
}

// Text of the journal is shown as text, in the page and in its attributes.
TEST(Report, JournalTextIsEscaped) {
  const struct {
    const char* name;
    const char* escaped;
  } kCases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"\"><img src=x onerror=alert(1)>", "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
      {"Tom & Jerry's", "Tom &amp; Jerry&#39;s"},
      {"東京ドーム大会", "東京ドーム大会"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(EscapeHtml(c.name), c.escaped);
    std::deque<Entry> entries = SmallSeason();
    entries[1].name = c.name;
    entries[1].attendance = c.name;
    const std::string html = ReportHtml(entries, c.name);
    EXPECT_EQ(html.find("<script"), std::string::npos) << c.name;
    EXPECT_EQ(html.find("<img"), std::string::npos) << c.name;
    // The title, the table, the headline's worst card, the mark's and the
    // bar's titles.
    EXPECT_GE(Occurrences(html, c.escaped), 5u) << c.name;
  }
}

// A season of five cards over two weeks: with room for three marks, a mark
// per week (Monday 2026-11-30 holds three cards, 2026-12-07 two); with room
// for one, a mark per month.
TEST(Report, LongSeasonsAreDrawnByWeekThenMonth) {
  std::deque<Entry> entries = {
      Row(Kind::kCard, "2026-12-01", "a", "100", "100", "house"),
      Row(Kind::kCard, "2026-12-02", "b", "-30", "70", "house"),
      Row(Kind::kCard, "2026-12-06", "c", "10", "80", "house"),
      Row(Kind::kCard, "2026-12-07", "d", "-200", "-120", "house"),
      Row(Kind::kCard, "2026-12-08", "e", "50", "-70", "house"),
  };
  std::string html = ReportHtml(entries, "j", {.chart_marks = 3});
  EXPECT_EQ(Occurrences(html, "<circle class=\"mark\""), 4u);  // wide and narrow
  EXPECT_NE(html.find("<title>+$80.00 week of 2026-11-30 3 cards</title>"), std::string::npos);
  EXPECT_NE(html.find("<title>-$150.00 week of 2026-12-07 2 cards</title>"), std::string::npos);
  EXPECT_NE(html.find("each mark is a week (2 weeks)"), std::string::npos);

  html = ReportHtml(entries, "j", {.chart_marks = 1});
  EXPECT_EQ(Occurrences(html, "<circle class=\"mark\""), 2u);
  EXPECT_NE(html.find("<title>-$70.00 after 2026-12 5 cards</title>"), std::string::npos);
  EXPECT_NE(html.find("each mark is a month (1 month)"), std::string::npos);

  html = ReportHtml(entries, "j");
  EXPECT_EQ(Occurrences(html, "<circle class=\"mark\""), 10u);
  EXPECT_EQ(html.find("each mark is"), std::string::npos);
}

// The table lists the most recent cards and the entries among them, and
// says so; the monthly totals still cover every card.
TEST(Report, TableOfALongSeasonShowsTheMostRecentCards) {
  std::deque<Entry> entries = {
      Row(Kind::kCard, "2026-11-01", "a", "100", "100", "house"),
      Row(Kind::kCard, "2026-11-02", "b", "100", "200", "house"),
      Row(Kind::kOther, "2026-12-01", "sponsor", "1000", "1200"),
      Row(Kind::kCard, "2026-12-02", "c", "100", "1300", "house"),
      Row(Kind::kCard, "2026-12-03", "d", "100", "1400", "house"),
  };
  const std::string html = ReportHtml(entries, "j", {.table_cards = 3});
  EXPECT_NE(html.find("The most recent 3 cards of 4, with the entries among them (4 entries of 5)"),
            std::string::npos);
  EXPECT_EQ(html.find("<td class=\"name\"><bdi>a</bdi></td>"), std::string::npos);
  for (const char* name : {"b", "sponsor", "c", "d"}) {
    EXPECT_NE(html.find(std::string("<td class=\"name\"><bdi>") + name + "</bdi></td>"),
              std::string::npos);
  }
  EXPECT_NE(html.find("<tr><td class=\"d\">2026-11</td><td class=\"n cards second\">2</td><td "
                      "class=\"n cardschange second\">$200.00</td><td class=\"n "
                      "change\">$200.00</td><td class=\"n money\">$200.00</td></tr>"),
            std::string::npos);
}

Transaction Posted(std::size_t line, const char* date, const char* description, const char* comment,
                   const char* cash) {
  Transaction transaction{
      .line = line, .date = date, .description = description, .comment = comment};
  transaction.postings = {{.amount = -*Decimal::Parse(cash), .account = "income:gate"},
                          {.amount = *Decimal::Parse(cash), .account = "assets:cash"}};
  return transaction;
}

// A reversal takes back the card it names: by its number (here the first
// card, while the second, the last, stands), or, in the earlier form, the
// last card standing of its date and description. The card after both
// reversals stands.
TEST(ReportEntries, AReversalMarksTheCardItNames) {
  ReportEntries entries;
  entries.Add(Posted(1, "2026-12-01", "a", "type:house, card:1", "10"), *Decimal::Parse("10"));
  entries.Add(Posted(5, "2026-12-02", "b", "type:tv, card:2", "20"), *Decimal::Parse("30"));
  entries.Add(Posted(9, "2026-12-03", "undo a", "reverses:1 (2026-12-01 a)", "-10"),
              *Decimal::Parse("20"));
  entries.Add(Posted(13, "2026-12-04", "undo b", "reverses:2026-12-02 b", "-20"), Decimal());
  entries.Add(Posted(17, "2026-12-05", "c", "type:ppv, card:3", "5"), *Decimal::Parse("5"));
  entries.Finish();
  const std::deque<Entry>& got = entries.entries();
  ASSERT_EQ(got.size(), 5u);
  EXPECT_TRUE(got[0].reversed);
  EXPECT_TRUE(got[1].reversed);
  EXPECT_EQ(got[2].kind, Kind::kReversal);
  EXPECT_FALSE(got[4].reversed);
  EXPECT_EQ(got[4].kind, Kind::kCard);
  // The headline counts the three cards, two of them reversed, and the two
  // reversals as other entries.
  const std::string html = ReportHtml(got, "j");
  EXPECT_NE(html.find("<dt>Cards</dt><dd>3 (2 reversed)</dd>"), std::string::npos);
  EXPECT_NE(html.find("<dt>Other entries</dt><dd>2</dd>"), std::string::npos);
  EXPECT_NE(html.find("<dt>Best card</dt><dd>2026-12-05 <bdi>c</bdi>, $5.00</dd>"),
            std::string::npos);
}

// A card reversed by hand while a later card stands: the later card is not
// the one marked.
TEST(ReportEntries, AnEarlierCardReversedByNumber) {
  ReportEntries entries;
  entries.Add(Posted(1, "2026-12-01", "a", "type:house, card:1", "10"), *Decimal::Parse("10"));
  entries.Add(Posted(5, "2026-12-02", "b", "type:tv, card:2", "20"), *Decimal::Parse("30"));
  entries.Add(Posted(9, "2026-12-03", "undo a", "reverses:1 (2026-12-01 a)", "-10"),
              *Decimal::Parse("20"));
  entries.Finish();
  const std::deque<Entry>& got = entries.entries();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_TRUE(got[0].reversed);
  EXPECT_FALSE(got[1].reversed);
}

// Date labels where marks are too many for all: thirty cards in the narrow
// drawing (x 84 to 342), slots of 8.6, a label taking at most 10 x 13 x
// 0.64 = 83.2. The first (centred at 88.3) and the middle one (card 15, at
// 208.7) fit; the last would have to move 21.3 left to stay in the drawing,
// beyond its own slot, so it is left out; of those between, only card 26
// (at 303.3, from 261.7) clears card 15's label (to 250.3) by half a letter.
TEST(Report, DateLabelsStandUnderTheirOwnMarksOrAreLeftOut) {
  std::deque<Entry> entries;
  for (int day = 1; day <= 30; ++day) {
    const std::string date = "2026-11-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
    entries.push_back(Row(Kind::kCard, "", "c", "10", std::to_string(day * 10).c_str(), "house"));
    entries.back().date = entries.back().show_date = date;
  }
  const std::string html = ReportHtml(entries, "j");
  const std::size_t narrow =
      html.find("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 360",
                html.find("id=\"change-title\""));
  const std::string chart = html.substr(narrow, html.find("</svg>", narrow) - narrow);
  EXPECT_EQ(Occurrences(chart, "<text class=\"date\""), 3u);
  for (const char* label : {">2026-11-01<", ">2026-11-15<", ">2026-11-26<"}) {
    EXPECT_NE(chart.find(label), std::string::npos) << label;
  }
  EXPECT_NE(chart.find("x=\"88.3\" y=\"196\" text-anchor=\"middle\">2026-11-01<"),
            std::string::npos);
  EXPECT_NE(chart.find("x=\"208.7\" y=\"196\" text-anchor=\"middle\">2026-11-15<"),
            std::string::npos);
  EXPECT_NE(chart.find("x=\"303.3\" y=\"196\" text-anchor=\"middle\">2026-11-26<"),
            std::string::npos);
}

// A loss far smaller than the scale still has a bar 3.5 high. The scale of
// +150,000 and -154 runs from -50,000 to 150,000 in steps of 50,000 over y
// 14 to 176, zero at 14 + 150000 / 200000 x 162 = 135.5; the loss is 0.125
// high by its amount. The scale reaches $100,000 in steps of $1,000 or more,
// so its ticks are in thousands.
TEST(Report, ASmallLossHasABarOfItsOwn) {
  const std::deque<Entry> entries = {
      Row(Kind::kCard, "2026-12-01", "win", "150000", "150000", "house"),
      Row(Kind::kCard, "2026-12-02", "small loss", "-154", "149846", "house"),
  };
  const std::string html = ReportHtml(entries, "j");
  EXPECT_NE(html.find("<rect class=\"loss\" x=\"446.2\" y=\"135.5\" width=\"215.6\" "
                      "height=\"3.5\"><title>-$154.00 2026-12-02 small loss</title>"),
            std::string::npos);
  EXPECT_NE(html.find("<rect class=\"gain\" x=\"138.2\" y=\"14\" width=\"215.6\" "
                      "height=\"121.5\">"),
            std::string::npos);
  for (const char* tick : {">-$50K</text>", ">$0</text>", ">$50K</text>", ">$150K</text>"}) {
    EXPECT_NE(html.find(tick), std::string::npos) << tick;
  }
}

// The months by the show's date: a card of 12-31 entered on 01-02 counts in
// December, money and change alike, so each row is the one before plus its
// change (worked out by hand: 5,000 - 100 = 4,900; 4,900 + 50 = 4,950).
TEST(Report, MonthsCountEveryEntryByItsShowsDate) {
  std::deque<Entry> entries = {
      Row(Kind::kOpening, "2026-12-01", "opening balance", "5000", "5000"),
      Row(Kind::kCard, "2027-01-02", "late", "-100", "4900", "house"),
      Row(Kind::kOther, "2027-01-05", "sponsor", "50", "4950"),
  };
  entries[1].show_date = "2026-12-31";
  entries[1].late = true;
  const std::string html = ReportHtml(entries, "j");
  EXPECT_NE(html.find("<tr><td class=\"d\">2026-12</td><td class=\"n cards second\">1</td><td "
                      "class=\"n cardschange second\">-$100.00</td><td class=\"n "
                      "change\">$4,900.00</td><td class=\"n money\">$4,900.00</td></tr>"),
            std::string::npos);
  EXPECT_NE(html.find("<tr><td class=\"d\">2027-01</td><td class=\"n cards second\">0</td><td "
                      "class=\"n cardschange second\">$0.00</td><td class=\"n "
                      "change\">$50.00</td><td class=\"n money\">$4,950.00</td></tr>"),
            std::string::npos);

  // An older journal's card dated before its opening balance: counted in the
  // opening balance's month and said, never a month of its own.
  entries = {
      Row(Kind::kOpening, "2026-12-05", "opening balance", "5000", "5000"),
      Row(Kind::kCard, "2026-11-28", "early", "-10", "4990", "house"),
  };
  const std::string older = ReportHtml(entries, "j");
  EXPECT_EQ(older.find("<td class=\"d\">2026-11</td>"), std::string::npos);
  EXPECT_NE(older.find("<tr><td class=\"d\">2026-12</td><td class=\"n cards second\">1</td><td "
                       "class=\"n cardschange second\">-$10.00</td><td class=\"n "
                       "change\">$4,990.00</td><td class=\"n money\">$4,990.00</td></tr>"),
            std::string::npos);
  EXPECT_NE(older.find("1 entry is dated before the opening balance of 2026-12-05 and counted in "
                       "its month: 2026-11-28 <bdi>early</bdi>, -$10.00."),
            std::string::npos);
}

// A reversal counts in the month of the card it takes back, where the two
// cancel: November's card of +10 and its reversal of December 2 leave
// November at $0.00 and December with no entry.
TEST(ReportEntries, AReversalCountsInItsCardsMonth) {
  ReportEntries entries;
  entries.Add(Posted(1, "2026-11-30", "a", "type:house, card:1", "10"), *Decimal::Parse("10"));
  entries.Add(Posted(5, "2026-12-02", "undo a", "reverses:1 (2026-11-30 a)", "-10"), Decimal());
  entries.Finish();
  EXPECT_EQ(entries.entries()[1].reversed_month, "2026-11");
  const std::string html = ReportHtml(entries.entries(), "j");
  EXPECT_NE(html.find("<tr><td class=\"d\">2026-11</td><td class=\"n cards second\">0</td><td "
                      "class=\"n cardschange second\">$0.00</td><td class=\"n "
                      "change\">$0.00</td><td class=\"n money\">$0.00</td></tr>"),
            std::string::npos);
  EXPECT_EQ(html.find("<td class=\"d\">2026-12</td>"), std::string::npos);
}

// A card's note stands on a row of its own under the card's, escaped.
TEST(ReportEntries, ACardsNoteUnderItsRow) {
  ReportEntries entries;
  entries.Add(Posted(1, "2026-12-01", "a", "type:house, card:1\nnote: sold out <again>", "10"),
              *Decimal::Parse("10"));
  entries.Finish();
  const std::string html = ReportHtml(entries.entries(), "j");
  EXPECT_NE(
      html.find(
          "<td class=\"n total\">$10.00</td></tr>\n<tr class=\"cardnote\"><td "
          "class=\"d\"></td><td colspan=\"7\">Note: <bdi>sold out &lt;again&gt;</bdi></td></tr>\n"),
      std::string::npos);
}

// The promotion's name heads the page and its printed pages' margins,
// written into the style sheet as a CSS string that cannot end it.
TEST(Report, TheTitleHeadsThePageAndItsPrintedPages) {
  const std::string html =
      ReportHtml(SmallSeason(), "season.journal", {}, "Rindel \"Pro\" </style> \\ Wrestling");
  EXPECT_NE(html.find("<h1><bdi>Rindel &quot;Pro&quot; &lt;/style&gt; \\ Wrestling</bdi></h1>"),
            std::string::npos);
  EXPECT_NE(html.find("@top-left { content: \"Rindel \\22 Pro\\22  \\3c /style\\3e  \\5c  "
                      "Wrestling\";"),
            std::string::npos);
  EXPECT_NE(html.find("@top-right { content: \"Season 2026-12-01 to 2026-12-10\";"),
            std::string::npos);
  EXPECT_NE(html.find("content: \"page \" counter(page) \" of \" counter(pages);"),
            std::string::npos);
  EXPECT_EQ(Occurrences(html, "</style>"), 1u);
}

// The title line as the journal records it, found whatever the pieces the
// journal is read in: the last one counts; a line that only begins alike,
// or stands indented, is no title.
TEST(RecordedTitle, TheLastTitleLineOfTheJournal) {
  const std::string journal = "2026-12-01 x\n    assets:cash  $1\n    income:x\n" + TitleLine("A") +
                              "    ; report title: indented\n; report titles: B\n" +
                              TitleLine("Rindel Pro") + "; report title:\r\n";
  for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{17}, journal.size()}) {
    RecordedTitle title;
    for (std::size_t at = 0; at < journal.size(); at += piece) {
      title.See(std::string_view(journal).substr(at, piece));
    }
    EXPECT_EQ(title.title(), "Rindel Pro") << piece;
  }
  RecordedTitle none;
  none.See("2026-12-01 x\n; a comment\n");
  EXPECT_EQ(none.title(), "");
}

TEST(Report, SeasonsWithoutCards) {
  std::string html = ReportHtml({}, "new.journal");
  EXPECT_NE(html.find("No entry is recorded in the journal yet."), std::string::npos);
  EXPECT_EQ(html.find("<svg"), std::string::npos);

  html = ReportHtml({Row(Kind::kOther, "2026-12-01", "opening balance", "5000", "5000")}, "j");
  EXPECT_NE(html.find("<dt>Closing balance</dt><dd>$5,000.00</dd>"), std::string::npos);
  EXPECT_NE(html.find("No cards recorded yet."), std::string::npos);
  EXPECT_EQ(html.find("<svg"), std::string::npos);
  // Both pages end whole.
  EXPECT_TRUE(html.ends_with("</body>\n</html>\n"));
}

}  // namespace
}  // namespace zr::season
