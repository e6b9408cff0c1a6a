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

// The headline by hand: the reversed PPV card and its reversal are other
// entries; opening is the money before the first card; the average
// attendance is (1183 + 2000) / 2 = 1591.5, shown as 1,592.
TEST(Report, Headline) {
  const std::string html = ReportHtml(SmallSeason(), "season.journal");
  for (const char* expected : {
           "<dt>Season</dt><dd>2026-12-01 to 2026-12-10</dd>",
           "<dt>Cards</dt><dd>2</dd>",
           "<dt>Other entries</dt><dd>3</dd>",
           "<dt>Opening balance</dt><dd>$5,000.00</dd>",
           "<dt>Closing balance</dt><dd>$5,567.30</dd>",
           "<dt>Change</dt><dd>$567.30</dd>",
           "<dt>Best card</dt><dd>2026-12-05 Rumble, $2,000.00</dd>",
           "<dt>Worst card</dt><dd>2026-12-02 Brawl, -$1,432.70</dd>",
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
  EXPECT_EQ(Occurrences(html, "<circle class=\"mark\""), 2u);
  EXPECT_NE(html.find("<circle class=\"mark\" cx=\"246\" cy=\"87.8\""), std::string::npos);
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
  EXPECT_NE(html.find("<title>-$1,432.70 House, 1 card</title>"), std::string::npos);
  EXPECT_NE(html.find("<title>+$2,000.00 TV, 1 card</title>"), std::string::npos);
  EXPECT_EQ(html.find("PPV, 1 card"), std::string::npos);
  // Every chart has its title and text equivalent.
  EXPECT_EQ(Occurrences(html, "<svg "), 4u);
  EXPECT_EQ(Occurrences(html, "<desc id="), 4u);
}

TEST(Report, TableMarksReversedReversalsAndLateEntries) {
  std::deque<Entry> entries = SmallSeason();
  entries[2].show_date = "2026-12-03";
  entries[2].late = true;
  const std::string html = ReportHtml(entries, "season.journal");
  EXPECT_NE(html.find("<tr><td class=\"d\">2026-12-02</td><td class=\"name\">Brawl</td>"
                      "<td>House</td><td class=\"n\">1,183</td><td class=\"n\">-$1,432.70</td>"
                      "<td class=\"n\">$0.00</td><td class=\"n\">-$1,432.70</td>"
                      "<td class=\"n\">$3,567.30</td></tr>"),
            std::string::npos);
  EXPECT_NE(html.find("<td class=\"d\">2026-12-03</td><td class=\"name\">Rumble <span "
                      "class=\"note\">(entered late, on 2026-12-05)</span></td>"),
            std::string::npos);
  EXPECT_NE(html.find("<tr class=\"reversed\"><td class=\"d\">2026-12-09</td><td "
                      "class=\"name\">Ghost <span class=\"note\">(reversed)</span></td>"),
            std::string::npos);
  EXPECT_NE(html.find("<td class=\"name\">reversal of Ghost of 2026-12-09 <span "
                      "class=\"note\">(reversal)</span></td><td>reversal</td><td class=\"n\"></td>"
                      "<td class=\"n\"></td><td class=\"n\"></td><td class=\"n\">-$9,000.00</td>"
                      "<td class=\"n\">$5,567.30</td></tr>"),
            std::string::npos);
  // The month's totals: the two live cards' change, 567.30.
  EXPECT_NE(html.find("<tr><td class=\"d\">2026-12</td><td class=\"n\">2</td><td "
                      "class=\"n\">$567.30</td><td class=\"n\">$5,567.30</td></tr>"),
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
  EXPECT_EQ(Occurrences(html, "<circle class=\"mark\""), 2u);
  EXPECT_NE(html.find("<title>+$80.00 week of 2026-11-30 3 cards</title>"), std::string::npos);
  EXPECT_NE(html.find("<title>-$150.00 week of 2026-12-07 2 cards</title>"), std::string::npos);
  EXPECT_NE(html.find("each mark is a week (2 weeks)"), std::string::npos);

  html = ReportHtml(entries, "j", {.chart_marks = 1});
  EXPECT_EQ(Occurrences(html, "<circle class=\"mark\""), 1u);
  EXPECT_NE(html.find("<title>-$70.00 after 2026-12 5 cards</title>"), std::string::npos);
  EXPECT_NE(html.find("each mark is a month (1 month)"), std::string::npos);

  html = ReportHtml(entries, "j");
  EXPECT_EQ(Occurrences(html, "<circle class=\"mark\""), 5u);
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
  EXPECT_EQ(html.find("<td class=\"name\">a</td>"), std::string::npos);
  for (const char* name : {"b", "sponsor", "c", "d"}) {
    EXPECT_NE(html.find(std::string("<td class=\"name\">") + name + "</td>"), std::string::npos);
  }
  EXPECT_NE(html.find("<tr><td class=\"d\">2026-11</td><td class=\"n\">2</td><td "
                      "class=\"n\">$200.00</td><td class=\"n\">$200.00</td></tr>"),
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
  // The headline counts the one card that stands.
  const std::string html = ReportHtml(got, "j");
  EXPECT_NE(html.find("<dt>Cards</dt><dd>1</dd>"), std::string::npos);
  EXPECT_NE(html.find("<dt>Other entries</dt><dd>4</dd>"), std::string::npos);
  EXPECT_NE(html.find("<dt>Best card</dt><dd>2026-12-05 c, $5.00</dd>"), std::string::npos);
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
