/*
 * Runs journal texts through the reader and compares the rows, and their CSV, with figures worked
 * out by hand. EntriesOf is the shared path for the tests that start from a journal: one pass
 * gathers the CardMarks, a second builds, numbers and corrects the rows. The cases cover the kinds
 * of entry, tag parsing, reversals, amendments standing and not, and CSV quoting and decimals.
 * kSeason serves both the test of the figures and the one of the whole CSV, so a change to it has
 * to be carried into both.
 */
#include "season/entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "season/entry_csv.h"
#include "season/journal.h"

namespace zr::season {
namespace {

// The entries of a journal text, each with the balance after it; the
// reversed marks from a first pass over the same text.
std::vector<Entry> EntriesOf(std::string_view text) {
  // Needs the whole text read before the first row is built, since a reversal or amendment changes
  // how an earlier card is shown.
  CardMarks reversed;
  JournalReader first([&](const Transaction& transaction, const Decimal&) {
    reversed.See(transaction);
    return true;
  });
  // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void. Finish
  // is called only if Feed succeeds.
  EXPECT_TRUE(first.Feed(text) && first.Finish()) << first.error().message;
  reversed.Finish();
  std::vector<Entry> entries;
  CardNumbering numbering;
  JournalReader second([&](const Transaction& transaction, const Decimal& cash) {
    // No reversed flag is passed, so the marks in the rows come from Correct below.
    entries.push_back(EntryOf(transaction, cash));
    numbering.Number(entries.back());
    reversed.Correct(transaction.line, entries.back());
    return true;
  });
  EXPECT_TRUE(second.Feed(text) && second.Finish()) << second.error().message;
  return entries;
}

// The cash balance runs 5000.00, 3567.30, 4000.00, 24480.00, 4000.00, 2567.30. The sponsor entry
// leaves out its second amount, the reversal names its card by date and name, and the last card is
// entered on the 23rd for a show on the 12th. None of the cards has a card tag, so their numbers
// come from CardNumbering.
constexpr char kSeason[] =
    "2026-12-01 opening balance\n"
    "    equity:opening balances  $-5000.00\n"
    "    assets:cash  $5000.00 = $5000.00\n"
    "\n"
    "2026-12-06 Winter Brawl\n"  // line 5
    "    ; type:house, matches:5, attendance:1183\n"
    "    income:gate  $-2957.50\n"
    "    income:merchandise  $-709.80\n"
    "    expenses:arena  $5000.00\n"
    "    expenses:advertising  $100.00\n"
    "    assets:cash  $-1432.70 = $3567.30\n"
    "\n"
    "2026-12-07 sponsor\n"
    "    assets:cash  $432.70\n"
    "    income:sponsor\n"
    "\n"
    "2026-12-08 Monday Night\n"  // line 17
    "    ; type:tv, attendance:8000\n"
    "    income:gate  $-20000.00\n"
    "    income:merchandise  $-5280.00\n"
    "    expenses:arena  $20000.00\n"
    "    expenses:advertising  $0.00\n"
    "    income:television  $-15200.00\n"
    "    assets:cash  $20480.00 = $24480.00\n"
    "\n"
    "2026-12-23 reversal of Monday Night of 2026-12-08\n"
    "    ; reverses:2026-12-08 Monday Night\n"
    "    income:gate  $20000.00\n"
    "    income:merchandise  $5280.00\n"
    "    expenses:arena  $-20000.00\n"
    "    expenses:advertising  $0.00\n"
    "    income:television  $15200.00\n"
    "    assets:cash  $-20480.00 = $4000.00\n"
    "\n"
    "2026-12-23=2026-12-12 Autumn Annihilation\n"
    "    ; type:house, attendance:1183\n"
    "    income:gate  $-2957.50\n"
    "    income:merchandise  $-709.80\n"
    "    expenses:arena  $5000.00\n"
    "    expenses:advertising  $100.00\n"
    "    assets:cash  $-1432.70 = $2567.30\n";

// The reversal posts to the gate, arena and television accounts too, yet its house and broadcast
// are expected as 0, because FillEntry clears them for whatever is neither a card nor an
// amendment.
TEST(Entry, EachKindWithItsFigures) {
  const std::vector<Entry> entries = EntriesOf(kSeason);
  ASSERT_EQ(entries.size(), 6u);
  // Figures are compared as ToString text, which has no trailing zeros here: $-1432.70 is
  // "-1432.7" and $5000.00 is "5000".
  struct Expected {
    Entry::Kind kind;
    const char* date;
    const char* show_date;
    const char* name;
    const char* type;
    const char* attendance;
    const char* house;
    const char* broadcast;
    const char* change;
    const char* total;
    bool reversed, late;
  };
  // House gate: gate and merchandise less arena and advertising, e.g.
  // 2957.50 + 709.80 - 5000 - 100 = -1432.70; the television card's
  // 20000 + 5280 - 20000 = 5280 and its broadcast 15200.
  const Expected kExpected[] = {
      {Entry::Kind::kOpening, "2026-12-01", "2026-12-01", "opening balance", "", "", "0", "0",
       "5000", "5000", false, false},
      {Entry::Kind::kCard, "2026-12-06", "2026-12-06", "Winter Brawl", "house", "1183", "-1432.7",
       "0", "-1432.7", "3567.3", false, false},
      {Entry::Kind::kOther, "2026-12-07", "2026-12-07", "sponsor", "", "", "0", "0", "432.7",
       "4000", false, false},
      {Entry::Kind::kCard, "2026-12-08", "2026-12-08", "Monday Night", "tv", "8000", "5280",
       "15200", "20480", "24480", true, false},
      {Entry::Kind::kReversal, "2026-12-23", "2026-12-23", "reversal of Monday Night of 2026-12-08",
       "", "", "0", "0", "-20480", "4000", false, false},
      {Entry::Kind::kCard, "2026-12-23", "2026-12-12", "Autumn Annihilation", "house", "1183",
       "-1432.7", "0", "-1432.7", "2567.3", false, true},
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    const Expected& expected = kExpected[i];
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(entry.kind, expected.kind);
    EXPECT_EQ(entry.date, expected.date);
    EXPECT_EQ(entry.show_date, expected.show_date);
    EXPECT_EQ(entry.name, expected.name);
    EXPECT_EQ(entry.type, expected.type);
    EXPECT_EQ(entry.attendance, expected.attendance);
    EXPECT_EQ(entry.house.ToString(), expected.house);
    EXPECT_EQ(entry.broadcast.ToString(), expected.broadcast);
    EXPECT_EQ(entry.change.ToString(), expected.change);
    EXPECT_EQ(entry.total.ToString(), expected.total);
    EXPECT_EQ(entry.reversed, expected.reversed);
    EXPECT_EQ(entry.late, expected.late);
  }
  // The late card's month comes from show_date, 2026-12-12, cut to its first seven characters.
  EXPECT_EQ(entries[5].month(), "2026-12");
}

// A card's type and attendance tags wherever its comment holds them: the
// first of each that starts a word and is followed by a colon, the value to
// the next comma or line end without its blanks.
TEST(Entry, TypeAndAttendanceTags) {
  struct Case {
    const char* comment;  // the card's own comment lines
    const char* type;
    const char* attendance;
  };
  // An empty type stays empty: FillEntry puts kOtherCardType in place of a missing tag, not of an
  // empty one. In the sixth case the first of two like tags wins, giving tv and 1.
  const Case kCases[] = {
      {"    ; type:house, matches:5, attendance:1183\n", "house", "1183"},
      {"    ; xtype:ppv, type:  tv , attendance:\t12 \n", "tv", "12"},
      {"    ; type:internet\n    ; attendance:5\n", "internet", ""},  // the tag line's alone
      {"    ; note:attendance:9, type:ppv\n", "ppv", ""},             // inside another tag's value
      {"    ; type:house,attendance:7\n", "house", "7"},
      {"    ; attendance:1, attendance:2, type:tv, type:ppv, dd:d, d\n", "tv", "1"},
      {"    ; type:, attendance:\n", "", ""},
      {"    ; type:house, attendance\n", "house", ""},  // no colon: no tag
      {"    ; type:house, reattendance:3, d\n", "house", ""},
  };
  for (const Case& c : kCases) {
    const std::string text = std::string("2026-12-06 card\n") + c.comment +
                             "    income:gate  $-10.00\n"
                             "    assets:cash\n";
    const std::vector<Entry> entries = EntriesOf(text);
    ASSERT_EQ(entries.size(), 1u) << c.comment;
    EXPECT_EQ(entries[0].kind, Entry::Kind::kCard) << c.comment;
    EXPECT_EQ(entries[0].type, c.type) << c.comment;
    EXPECT_EQ(entries[0].attendance, c.attendance) << c.comment;
  }
}

// Each reversal takes back the card it names: here the second and the
// third card, then the first.
TEST(CardMarks, EachReversalTakesTheLastCardNotTakenBack) {
  // Five lines with the blank one, as in the reversal below; the line numbers noted further down
  // follow from that.
  const auto card = [](const char* day) {
    return std::string("2026-12-") + day + " card\n    ; type:house\n    income:gate  $-1.00\n" +
           "    assets:cash  $1.00\n\n";
  };
  const auto reversal = [](const char* day) {
    return std::string("2026-12-03 reversal\n    ; reverses:2026-12-") + day +
           " card\n    income:gate  $1.00\n    assets:cash  $-1.00\n\n";
  };
  // Lines: cards at 1, 6 and 16, reversals at 11, 21, 26.
  const std::string text =
      card("01") + card("02") + reversal("02") + card("03") + reversal("03") + reversal("01");
  const std::vector<Entry> entries = EntriesOf(text);
  ASSERT_EQ(entries.size(), 6u);
  // The entries in order: card 01, card 02, its reversal, card 03, its reversal, the reversal of
  // card 01. The last one reaches back past two cards already taken back.
  EXPECT_TRUE(entries[0].reversed);
  EXPECT_TRUE(entries[1].reversed);
  EXPECT_TRUE(entries[3].reversed);
  for (const std::size_t i : {2u, 4u, 5u}) EXPECT_FALSE(entries[i].reversed) << i;
  // With no transaction seen, Finish and Reversed must cope with empty lists and find nothing.
  CardMarks none;
  none.Finish();
  EXPECT_FALSE(none.any());
  EXPECT_FALSE(none.Reversed(1));
}

// An amendment standing moves its change onto its card's row, which takes
// its figures, and shows what it replaced; one that names no card stays an
// entry of its own. By hand: card 1 posts $1.00, its amendment $3.00 more
// (to 4.00), card 2 $1.00, an amendment of no card 9 $5.00.
TEST(CardMarks, AnAmendmentIsCountedOnItsCardsRow) {
  const auto card = [](const char* day) {
    return std::string("2026-12-") + day + " card\n    ; type:house, attendance:1\n" +
           "    income:gate  $-1.00\n    assets:cash  $1.00\n\n";
  };
  // Entered on the 3rd for the 1st, with a type and attendance unlike the cards', so that a row
  // shows whose values it took.
  const auto amendment = [](const char* number, const char* amount) {
    return std::string("2026-12-03=2026-12-01 amendment of card ") + number +
           "\n    ; amends:" + number + ", type:tv, attendance:9\n    income:gate  $-" + amount +
           "\n    assets:cash  $" + amount + "\n\n";
  };
  // The journal's own balances are 1.00, 2.00, 5.00 and 10.00. The 3.00 moved to card 1's row
  // raises the first two totals to 4.00 and 5.00; at the amendment's row it is taken out again, so
  // the last two stay.
  const std::vector<Entry> entries =
      EntriesOf(card("01") + card("02") + amendment("1", "3.00") + amendment("9", "5.00"));
  ASSERT_EQ(entries.size(), 4u);
  struct Expected {
    Entry::Kind kind;
    bool amended;
    const char *type, *attendance, *house, *change, *replaced, *total;
  };
  // Rows one and three swap tags: the card carries tv, 9 and 4.00, and the amendment the house, 1
  // and 1.00 it replaced. Row four finds no card 9, so it keeps its own tags and its change of
  // 5.00.
  const Expected kExpected[] = {
      {Entry::Kind::kCard, true, "tv", "9", "4.00", "4.00", "0", "4.00"},
      {Entry::Kind::kCard, false, "house", "1", "1.00", "1.00", "0", "5.00"},
      {Entry::Kind::kAmendment, false, "house", "1", "1.00", "0", "1.00", "5.00"},
      {Entry::Kind::kAmendment, false, "tv", "9", "5.00", "5.00", "0", "10.00"},
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    const Entry& entry = entries[i];
    const Expected& want = kExpected[i];
    EXPECT_EQ(entry.kind, want.kind);
    EXPECT_EQ(entry.amended, want.amended);
    EXPECT_EQ(entry.type, want.type);
    EXPECT_EQ(entry.attendance, want.attendance);
    // Compared as values, so 4 and 4.00 count as equal.
    EXPECT_EQ(Compare(entry.change, *Decimal::Parse(want.change)), 0) << entry.change.ToString();
    EXPECT_EQ(Compare(entry.replaced, *Decimal::Parse(want.replaced)), 0);
    EXPECT_EQ(Compare(entry.total, *Decimal::Parse(want.total)), 0) << entry.total.ToString();
    EXPECT_EQ(Compare(entry.house, *Decimal::Parse(want.house)), 0);
  }
}

// A card taken back with an amendment still on it: both are entries of
// their own with their changes, and every total is the balance as read.
TEST(CardMarks, AnAmendmentOfACardTakenBackIsAnEntryOfItsOwn) {
  const std::vector<Entry> entries = EntriesOf(
      "2026-12-01 card\n    ; type:house, attendance:1, card:1\n    income:gate  $-1.00\n"
      "    assets:cash  $1.00\n\n"
      "2026-12-02 amendment of card 1\n    ; amends:1, type:house, attendance:9\n"
      "    income:gate  $-3.00\n    assets:cash  $3.00\n\n"
      "2026-12-03 reversal of card\n    ; reverses:1 (2026-12-01 card)\n"
      "    income:gate  $1.00\n    assets:cash  $-1.00\n");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_TRUE(entries[0].reversed);
  // Finish passes over an amendment whose card is reversed, so corrections_ stays empty and
  // Correct only sets the reversed marks, moving no change.
  EXPECT_FALSE(entries[0].amended);
  EXPECT_FALSE(entries[1].on_card);
  const char* const kChanges[] = {"1.00", "3.00", "-1.00"};
  const char* const kTotals[] = {"1.00", "4.00", "3.00"};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(Compare(entries[i].change, *Decimal::Parse(kChanges[i])), 0) << i;
    EXPECT_EQ(Compare(entries[i].total, *Decimal::Parse(kTotals[i])), 0) << i;
  }
  // With on_card false, CsvRow leaves attendance, house gate and broadcast empty although the
  // entry holds 9 and 3.00; the card column still gives the number of the card it names. The
  // amendment itself was not taken back, hence "no" under reversed.
  EXPECT_EQ(CsvRow(entries[1]),
            "2026-12-02,amendment of card 1,amendment,,,,3.00,4.00,no,no,2026-12-02,1,no\r\n");
}

TEST(Csv, FieldsAreQuotedOnlyWhenThatIsNeeded) {
  struct Case {
    const char* text;
    const char* field;
  };
  // A comma, a quote, a line feed or a carriage return brings on quoting by itself. The Japanese
  // name passes as it is, since no byte of a multi-byte UTF-8 character equals one of those four.
  const Case kCases[] = {
      {"Winter Brawl", "Winter Brawl"},
      {"", ""},
      {"Brawl, Night 2", "\"Brawl, Night 2\""},
      {"the \"Big\" one", "\"the \"\"Big\"\" one\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\rhere", "\"cr\rhere\""},
      {"冬の乱闘", "冬の乱闘"},
  };
  for (const Case& c : kCases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

// An amount of an earlier version's journal, finer than cents, keeps every
// decimal, so that the column still sums to the balance exactly.
TEST(Csv, AnAmountFinerThanCentsKeepsItsDecimals) {
  // Built by hand, with kind left at kOther and number at 0, which gives "entry" and an empty card
  // column.
  Entry entry{.date = "2026-12-01", .show_date = "2026-12-01", .name = "rounding"};
  entry.change = *Decimal::Parse("0.0005859375");
  entry.total = *Decimal::Parse("5000");
  EXPECT_EQ(CsvRow(entry),
            "2026-12-01,rounding,entry,,,,0.0005859375,5000.00,no,no,2026-12-01,,no\r\n");
}

TEST(Csv, OneRowPerEntry) {
  const std::vector<Entry> entries = EntriesOf(kSeason);
  std::string csv = CsvHeader();
  for (const Entry& entry : entries) csv += CsvRow(entry);
  // Rows follow the journal's order, not the show dates: the late card comes last, with 2026-12-12
  // as its date and 2026-12-23 under entered. The reversed card keeps number 2 and still counts
  // for the numbering, so the late one gets 3.
  EXPECT_EQ(
      csv,
      "date,name,kind,attendance,house_gate,broadcast,change,total,reversed,late,entered,card,"
      "amended\r\n"
      "2026-12-01,opening balance,opening,,,,5000.00,5000.00,no,no,2026-12-01,,no\r\n"
      "2026-12-06,Winter Brawl,house,1183,-1432.70,0.00,-1432.70,3567.30,no,no,2026-12-06,1,no\r\n"
      "2026-12-07,sponsor,entry,,,,432.70,4000.00,no,no,2026-12-07,,no\r\n"
      "2026-12-08,Monday "
      "Night,tv,8000,5280.00,15200.00,20480.00,24480.00,yes,no,2026-12-08,2,no\r\n"
      "2026-12-23,reversal of Monday Night of 2026-12-08,reversal,,,,-20480.00,4000.00,no,no,"
      "2026-12-23,,no\r\n"
      "2026-12-12,Autumn Annihilation,house,1183,-1432.70,0.00,-1432.70,2567.30,no,yes,"
      "2026-12-23,3,no\r\n");
}

}  // namespace
}  // namespace zr::season
