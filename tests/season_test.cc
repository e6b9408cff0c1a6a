// The season journal end to end: cards recorded through --journal one run
// after another, read by the real accounting tools, and every way the file
// or the run can go wrong, each checked against the journal's bytes and what
// the user is told.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/season_fixture.h"
#include "tests/subprocess.h"
#include "tests/transcript.h"

namespace zr::testing {
namespace {

// A season of every card type, with the booker's own transactions between
// cards: each run's dialogue is the plain run's, from the journal's balance,
// and the accounting tools agree with every report.
TEST_F(Season, CardsOfEveryTypeInARow) {
  if (!HaveTool("hledger") || !HaveTool("ledger")) GTEST_SKIP() << "needs hledger and ledger";
  const std::string today = Today();

  // A new journal: the total is typed and becomes the opening balance.
  ProcessResult run = Card(kHouseShow);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, kQuestionnaire +
                            JournalReport("1183", "$709.80", "-$1,432.70", "$3,567.30") +
                            Recorded("$3,567.30"));
  ExpectToolsAccept();
  // 2957.50 + 709.80 (the float 709.79998779296875 to the cent) - 5000 - 100.
  EXPECT_EQ(HledgerCash(), "$3,567.30");

  // A sponsor pays 6432.70 by hand: 10000.00, the television card's starting
  // total of the plain runs.
  std::ofstream(journal_, std::ios::app) << today << " sponsor\n"
                                         << "    assets:cash  $6432.70\n"
                                         << "    income:sponsor\n\n";
  run = Card("2\n6\n2\n1\n1\n0\n0\n0\n1\n0\n0\nY\n1\n5\n4\n3\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, QuestionnaireFromJournal("$10,000.00") + kTelevisionQuestions +
                            "Your TV rating was 4.4\nYour TV Revenue was $15,200.00\n" +
                            JournalReport("8000", "$5,280.00", "$5,280.00", "$30,480.00") +
                            Recorded("$30,480.00"));
  ExpectToolsAccept();
  EXPECT_EQ(HledgerCash(), "$30,480.00");  // 20000 + 5280 - 15000 - 5000 + 15200

  // Wrestlers' pay brings it to 20000 for the pay-per-view card.
  std::ofstream(journal_, std::ios::app) << today << " wrestlers' pay\n"
                                         << "    expenses:pay  $10480\n"
                                         << "    assets:cash\n";
  run = Card("1\n6\n3\n2\n0\n0\n0\n0\n0\n1\n3\nY\n0\n6\n5\n2\nY\nN\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, QuestionnaireFromJournal("$20,000.00") + kPayPerViewQuestions +
                            "Your PPV buyrate was 0.478\nYour PPV Revenue is -$10,220.00\n" +
                            JournalReport("27766", "$17,492.58", "$45,907.58", "$55,687.58") +
                            Recorded("$55,687.58"));
  ExpectToolsAccept();
  // 69415 + 17492.58 (the float 17492.580078125 to the cent) - 35000 - 6000
  // - 10220. The report's total is the float 55687.578125, which is also the
  // float nearest $55,687.58, where the next card starts.
  EXPECT_EQ(HledgerCash(), "$55,687.58");

  // An internet card and a house show in a bingo hall follow without a
  // total typed; each asserts the total its report shows.
  run = Card("4 5 1 1 1 0 0 1 0 2 1 N 0 3 2\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("Your Internet Revenue was -$1,867.50\n"), std::string::npos);
  EXPECT_TRUE(
      run.output.ends_with("Your current total is $53,562.58\n" + Kept() + Recorded("$53,562.58")))
      << run.output;
  run = Card("3 0 0 0 0 0 0 0 0 0 0 N 0 1 0\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  ExpectToolsAccept();
  // The internet card: 437.50 + 105.00 - 500 - 300 - 1867.50 = -2125.00,
  // leaving 53562.58; the house show in a bingo hall: 2 come, 5.00 + 1.20
  // (the float 1.2000000476837158 to the cent) - 50 = -43.80. The reports
  // work from the float nearest 53562.58, 53562.578125, as the plain runs
  // do: 53562.578125 - 43.799999237060546875 is stored as 53518.77734375.
  EXPECT_EQ(HledgerCash(), "$53,518.78");
  EXPECT_EQ(ReadFile(journal_).find("    income:rounding"), std::string::npos);
  EXPECT_TRUE(
      run.output.ends_with("Your current total is $53,518.78\n" + Kept() + Recorded("$53,518.78")))
      << run.output;
  const Tool tv = RunTool("hledger -f '" + journal_ + "' print tag:type=tv");
  EXPECT_NE(tv.output.find("television"), std::string::npos) << tv.output;
  EXPECT_EQ(tv.output.find("house show"), std::string::npos) << tv.output;

  // Every amount the bookkeeper's tools show has two decimals: after each
  // "$" (and a space or a minus sign), digits and commas, a point and two
  // digits.
  for (const std::string& command : {"hledger -f '" + journal_ + "' balance",
                                     "hledger -f '" + journal_ + "' register assets:cash",
                                     "ledger -f '" + journal_ + "' balance",
                                     "ledger -f '" + journal_ + "' register assets:cash"}) {
    const Tool tool = RunTool(command);
    EXPECT_EQ(tool.status, 0) << command << tool.output;
    const std::string& out = tool.output;
    int amounts = 0;
    for (std::size_t at = out.find('$'); at != std::string::npos; at = out.find('$', at + 1)) {
      std::size_t end = at + 1;
      while (end < out.size() && (out[end] == ' ' || out[end] == '-')) ++end;
      while (end < out.size() &&
             (std::isdigit(static_cast<unsigned char>(out[end])) || out[end] == ','))
        ++end;
      const std::string fraction = out.substr(end, 3);
      EXPECT_TRUE(
          fraction.size() == 3 && fraction[0] == '.' &&
          std::isdigit(static_cast<unsigned char>(fraction[1])) &&
          std::isdigit(static_cast<unsigned char>(fraction[2])) &&
          (end + 3 == out.size() || !std::isdigit(static_cast<unsigned char>(out[end + 3]))))
          << command << ": " << out.substr(at, end + 6 - at);
      ++amounts;
    }
    EXPECT_GT(amounts, 5) << command << tool.output;
  }
}

// A fault anywhere in the journal, far above its end too, stops the run
// before the first question, naming the line, with the journal's bytes as
// they were.
// A card's note, as hledger reads it: the card's tags and one more, note:,
// whose value is the note up to its first comma (where hledger ends a tag's
// value), the whole note standing in the card's comment as typed. A note
// with a ':' of its own is refused before any question, as hledger would
// read another tag in it.
TEST_F(Season, ANoteAsTheBookkeepersToolsReadIt) {
  if (!HaveTool("hledger") || !HaveTool("ledger")) GTEST_SKIP() << "needs hledger and ledger";
  ProcessResult run = Card(kHouseShow);
  ASSERT_EQ(run.status, 0) << run.errors;
  std::string tags = RunTool("hledger -f '" + journal_ + "' tags").output;
  ASSERT_EQ(tags.find("note\n"), std::string::npos) << tags;
  tags.insert(tags.find("one\n"), "note\n");  // in hledger's order, by name
  struct Case {
    std::string note;
    int status;
    std::string value;  // the note: tag's value to hledger
  };
  const Case kCases[] = {
      {"sold out", 0, "sold out"},
      {"main event; a ladder match", 0, "main event; a ladder match"},
      {"#1 contender, 3 (5) stars", 0, "#1 contender"},
      {"tickets: none left", 2, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.note);
    const std::string before = ReadFile(journal_);
    run = Card(kHouseShowAfterTotal, {.args = {"--note", c.note}});
    EXPECT_EQ(run.status, c.status) << run.errors;
    if (c.status != 0) {
      EXPECT_EQ(ReadFile(journal_), before);
      continue;
    }
    EXPECT_EQ(RunTool("hledger -f '" + journal_ + "' tags").output, tags);
    const Tool values = RunTool("hledger -f '" + journal_ + "' tags --values note");
    EXPECT_NE(("\n" + values.output).find("\n" + c.value + "\n"), std::string::npos)
        << values.output;
    const Tool print = RunTool("hledger -f '" + journal_ + "' print -x");
    EXPECT_NE(print.output.find("; note: " + c.note + "\n"), std::string::npos) << print.output;
    ExpectToolsAccept();
  }
}

TEST_F(Season, BadJournalsStopBeforeTheFirstQuestion) {
  const std::string good = kSmallSeason;
  struct Case {
    const char* name;
    std::string text;
    std::string message_part;
  };
  const Case kCases[] = {
      {"an early card edited out of balance", Edited(good, "$-709.80", "$-709.90"),
       ", line 5: the transaction does not balance: the amounts add up to $-0.1"},
      {"a hand entry above the cards",
       Edited(good, "\n2026-01-02",
              "\n2026-01-01 loan\n    assets:cash  $100\n    loan\n\n2026-01-02"),
       ", line 15: the balance assertion says assets:cash is $3,567.30, but the postings make it "
       "$3,667.30"},
      {"a line of garbage at the top", "hello world\n" + good, ", line 1: \"hello\" is not read"},
      {"an include at the top", "include other.journal\n" + good,
       ", line 1: \"include\" is not read here"},
      {"a wrong last assertion", Edited(good, "= $4000.00", "= $4000.01"),
       ", line 14: the balance assertion says assets:cash is $4,000.01"},
      {"the last transaction cut short", good.substr(0, good.find("    income:sponsor")),
       ", line 13: the transaction does not balance"},
      {"a card's header alone", good + "\n2026-01-04 house show\n",
       ", line 17: a transaction without postings"},
      // In date order, as hledger checks them, the dollar comes first and
      // the opening balance's assertion fails.
      {"dates out of order", good + "\n2025-12-31 x\n    assets:cash  $1\n    e\n",
       ", line 3: in date order, as hledger checks it (the entry on line 17"},
      {"dated after today", good + "\n9999-12-31 x\n    assets:cash  $1\n    e\n",
       " ends with a transaction dated 9999-12-31, after today (" + Today() +
           "); the journal must not run ahead of the season"},
      {"a comment block never ended", good + "comment\n", ", line 16: the comment block"},
  };
  for (const Case& c : kCases) {
    WriteFile(journal_, c.text);
    const ProcessResult run = Card(kHouseShow);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.output, "") << c.name;
    EXPECT_TRUE(run.errors.starts_with("zalvo-rindel: " + journal_)) << c.name << run.errors;
    EXPECT_NE(run.errors.find(c.message_part), std::string::npos) << c.name << ": " << run.errors;
    EXPECT_TRUE(run.errors.ends_with(". Nothing was asked or recorded\n")) << run.errors;
    EXPECT_EQ(ReadFile(journal_), c.text) << c.name;
  }
  // A folder, and a file in a folder that does not exist.
  const ProcessResult folder = RunPiped(kHouseShow, {.args = {"-j", folder_.string()}});
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.output, "");
  EXPECT_EQ(folder.errors, "zalvo-rindel: " + folder_.string() + " is a folder, not a journal\n");
  const std::string nowhere = (folder_ / "missing" / "season.journal").string();
  const ProcessResult missing = RunPiped(kHouseShow, {.args = {"-j", nowhere}});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.errors,
            "zalvo-rindel: cannot open the folder of " + nowhere + ": No such file or directory\n");
  EXPECT_FALSE(fs::exists(nowhere));
}

// A long season whose last entry asserts the balance is checked while the
// first question the booker answers shows, that balance shown before it; a
// fault far above its end still stops the run before any answer is taken.
// One whose last entry asserts nothing is checked before the first question.
TEST_F(Season, ALongSeasonIsCheckedBeforeTheFirstAnswer) {
  // kSmallSeason, then entries of $1 each, asserted or not, past 1 MiB:
  // 4000.00 + 1 for each.
  const auto long_season = [](const std::string& start, bool asserted) {
    std::string text = start;
    for (int total = 4001; text.size() < (2 << 20); ++total) {
      text += "\n2026-01-04 gate\n    assets:cash  $1";
      if (asserted) text += " = $" + std::to_string(total) + ".00";
      text += "\n    income:a\n";
    }
    return text;
  };
  const std::string unbalanced = Edited(kSmallSeason, "$-709.80", "$-709.90");
  const std::string questionnaire = kQuestionnaire;
  const std::string type_question = "2 for TV,3 for house, or 4 for Netbroadcast ?\n";
  const std::string fault = "zalvo-rindel: " + journal_ +
                            ", line 5: the transaction does not balance: the amounts add up to "
                            "$-0.1 (is it cut short?). Nothing was ";
  struct Case {
    const char* name;
    std::string text;
    std::string output;
    std::string errors;
  };
  const std::string good = long_season(kSmallSeason, true);
  const std::string shown = long_season(unbalanced, true);
  int entries = 0;
  for (std::size_t at = 0; (at = good.find("2026-01-04 gate", at)) != std::string::npos; ++at) {
    ++entries;
  }
  const auto dollars = [](int whole, const char* cents) {  // four to six digits
    std::string text = std::to_string(whole);
    return "$" + text.insert(text.size() - 3, ",") + cents;
  };
  const std::string balance = dollars(4000 + entries, ".00");
  const Case kCases[] = {
      {"asserted at its end, at fault above", shown,
       Edited(questionnaire.substr(0, questionnaire.find(type_question) + type_question.size()),
              "What is your current total ?\n",
              "What is your current total ?\n" + balance + " (the balance of assets:cash in " +
                  journal_ + ")\n"),
       fault + "recorded\n"},
      {"unasserted at its end, at fault above", long_season(unbalanced, false), "",
       fault + "asked or recorded\n"},
  };
  for (const Case& c : kCases) {
    WriteFile(journal_, c.text);
    const ProcessResult run = Card(kHouseShow);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.output, c.output) << c.name;
    EXPECT_EQ(run.errors, c.errors) << c.name;
    EXPECT_EQ(ReadFile(journal_), c.text) << c.name;
  }
  // Held: the card is worked out from the balance shown.
  WriteFile(journal_, good);
  const ProcessResult run = Card(kHouseShowAfterTotal);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(run.output.starts_with(QuestionnaireFromJournal(balance))) << run.output;
  EXPECT_TRUE(run.output.ends_with(Recorded(dollars(4000 + entries - 1433, ".30")))) << run.output;
}

// A new season opens at the total as typed, to the cent, though the dialogue
// works from its float (10000000.37 is read as 10000000): 10000000.37 -
// 1432.70.
TEST_F(Season, TheOpeningBalanceIsTheTotalAsTyped) {
  const ProcessResult run = Card("10000000.37 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  // The report shows the total as recorded, not the float's $9.99857e+06.
  EXPECT_NE(run.output.find("Your current total is $9,998,567.67\n"), std::string::npos);
  const std::string journal = ReadFile(journal_);
  EXPECT_NE(journal.find("    assets:cash                   $10000000.37 = $10000000.37\n"),
            std::string::npos)
      << journal;
  EXPECT_NE(journal.find("    assets:cash                   $-1432.70 = $9998567.67\n"),
            std::string::npos)
      << journal;
  if (!HaveTool("hledger")) GTEST_SKIP() << "needs hledger";
  EXPECT_EQ(HledgerCash(), "$9,998,567.67");
}

// In exponent form too, beyond what a float holds (1e101 is read as the
// largest float); a total longer than a balance can be is refused, naming
// the limit, and no journal is made.
TEST_F(Season, AnOpeningTotalInExponentFormOpensAsTyped) {
  ProcessResult run = Card("1e101 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(ReadFile(journal_).find("    assets:cash                   $1" + std::string(101, '0') +
                                    ".00 = $1" + std::string(101, '0') + ".00\n"),
            std::string::npos)
      << ReadFile(journal_);
  fs::remove(journal_);
  run = Card("1e400 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "zalvo-rindel: nothing was recorded in " + journal_ +
                            ": the total typed, 1e400, has more digits than a balance in the "
                            "journal can (at most 356 characters)\n");
  EXPECT_FALSE(fs::exists(journal_));
}

// A journal an earlier version wrote, with floats' exact values and their
// rounding: it reads, and the next card brings the balance to whole cents
// once, openly (3567.30 - 3567.300048828125), leaving 3567.30 - 1432.70.
TEST_F(Season, AnEarlierVersionsJournalReads) {
  const std::string earlier =
      "2026-12-01 opening balance\n"
      "    equity:opening balances       $-5000\n"
      "    assets:cash                   $5000 = $5000\n"
      "\n"
      "2026-12-01 house show\n"
      "    ; type:house, matches:5, five:1, four:1, three:1, two:1, one:1, bad:0, dud:0, "
      "gimmick:1, title:1, worldmatch:0, change:0, arenasize:4, advertising:1, attendance:1183\n"
      "    income:gate                   $-2957.5\n"
      "    income:merchandise            $-709.79998779296875\n"
      "    expenses:arena                $5000\n"
      "    expenses:advertising          $100\n"
      "    income:rounding               $-0.00006103515625\n"
      "    assets:cash                   $-1432.699951171875 = $3567.300048828125\n"
      "\n";
  WriteFile(journal_, earlier);
  ProcessResult run = Card(kHouseShowAfterTotal);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, QuestionnaireFromJournal("$3,567.30") +
                            JournalReport("1183", "$709.80", "-$1,432.70", "$2,134.60") +
                            Recorded("$2,134.60"));
  std::string journal = ReadFile(journal_);
  EXPECT_TRUE(journal.starts_with(earlier));
  EXPECT_TRUE(journal.ends_with(
      "    income:rounding               $0.000048828125  ; rounding:the balance of an earlier "
      "version, to whole cents\n"
      "    assets:cash                   $-1432.700048828125 = $2134.60\n\n"))
      << journal;
  run = Card(kHouseShowAfterTotal);  // from then on, cents: 2134.60 - 1432.70
  EXPECT_EQ(run.status, 0) << run.errors;
  journal = ReadFile(journal_);
  EXPECT_TRUE(journal.ends_with("    assets:cash                   $-1432.70 = $701.90\n\n"));
  if (!HaveTool("hledger")) GTEST_SKIP() << "needs hledger";
  ExpectToolsAccept();
}

// How many times `part` stands in `text`.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Whether `output` shows an amount with more than two decimals.
bool ShowsFractionsOfCents(const std::string& output) {
  for (std::size_t at = output.find('.'); at != std::string::npos; at = output.find('.', at + 1)) {
    std::size_t digits = 0;
    while (at + 1 + digits < output.size() &&
           std::isdigit(static_cast<unsigned char>(output[at + 1 + digits]))) {
      ++digits;
    }
    if (digits > 2 && at > 0 && std::isdigit(static_cast<unsigned char>(output[at - 1]))) {
      return true;
    }
  }
  return false;
}

// hledger's strict check passes on every season, and hledger shows cents:
// a new season declares $ with the format $1,000.00 and every account the
// program posts to at its top; a season of version 1.0.0 (floats' exact
// decimals, undeclared accounts) gets the declarations once, with its next
// card. ledger honours the format only for amounts after it, so there the
// earlier version's amounts keep their decimals.
TEST_F(Season, SeasonsPassTheStrictCheckAndShowCents) {
  if (!HaveTool("hledger") || !HaveTool("ledger")) GTEST_SKIP() << "needs hledger and ledger";
  const std::string strict = "hledger -f '" + journal_ + "' check -s";
  ASSERT_EQ(Card(kHouseShow).status, 0);
  ASSERT_EQ(Card("2 6 2 1 1 0 0 0 1 0 0 Y 1 5 4 3\n").status, 0);
  ASSERT_EQ(Card("1 6 3 2 0 0 0 0 0 1 3 Y 0 6 5 2 Y N\n").status, 0);
  ASSERT_EQ(Card("4 5 1 1 1 0 0 1 0 2 1 N 0 3 2\n").status, 0);
  const ProcessResult undo = RunPiped("", {.args = {"-j", journal_, "--undo"}});
  ASSERT_EQ(undo.status, 0) << undo.errors;
  std::string journal = ReadFile(journal_);
  EXPECT_TRUE(journal.starts_with("commodity $\n    format $1,000.00\n\naccount assets:cash\n"))
      << journal;
  EXPECT_EQ(Count(journal, "commodity $"), 1u);
  EXPECT_EQ(Count(journal, "account income:rounding\n"), 1u);
  Tool check = RunTool(strict);
  EXPECT_EQ(check.status, 0) << check.output;
  ExpectToolsAccept();

  const std::string earlier =
      "2026-12-01 opening balance\n"
      "    equity:opening balances       $-5000\n"
      "    assets:cash                   $5000 = $5000\n"
      "\n"
      "2026-12-01 house show\n"
      "    ; type:house, matches:5, five:1, four:1, three:1, two:1, one:1, bad:0, dud:0, "
      "gimmick:1, title:1, worldmatch:0, change:0, arenasize:4, advertising:1, "
      "attendance:1183\n"
      "    income:gate                   $-2957.5\n"
      "    income:merchandise            $-709.79998779296875\n"
      "    expenses:arena                $5000\n"
      "    expenses:advertising          $100\n"
      "    income:rounding               $-0.00006103515625\n"
      "    assets:cash                   $-1432.699951171875 = $3567.300048828125\n"
      "\n";
  WriteFile(journal_, earlier);
  const std::string reg = "hledger -f '" + journal_ + "' register";
  ASSERT_TRUE(ShowsFractionsOfCents(RunTool(reg).output));  // as the earlier version left it
  ASSERT_NE(RunTool(strict).status, 0);
  ASSERT_EQ(Card(kHouseShowAfterTotal).status, 0);
  ASSERT_EQ(Card(kHouseShowAfterTotal).status, 0);
  journal = ReadFile(journal_);
  EXPECT_EQ(Count(journal, "commodity $\n    format $1,000.00\n"), 1u) << journal;
  EXPECT_EQ(Count(journal, "account assets:cash\n"), 1u) << journal;
  // The declarations come with the first card, before it.
  EXPECT_TRUE(journal.substr(earlier.size())
                  .starts_with("commodity $\n    format $1,000.00\n\naccount assets:cash\n"))
      << journal;
  EXPECT_LT(journal.find("account income:rounding"), journal.find("rounding:the balance"));
  check = RunTool(strict);
  EXPECT_EQ(check.status, 0) << check.output;
  for (const std::string& command : {reg, "hledger -f '" + journal_ + "' balance"}) {
    const Tool tool = RunTool(command);
    EXPECT_FALSE(ShowsFractionsOfCents(tool.output)) << command << "\n" << tool.output;
  }
  EXPECT_EQ(HledgerCash(), "$701.90");  // 3567.30 - 1432.70 - 1432.70
  const Tool ledger = RunTool("ledger -f '" + journal_ + "' register");
  EXPECT_EQ(ledger.status, 0) << ledger.output;
  EXPECT_NE(ledger.output.find("$-709.79998779296875"), std::string::npos) << ledger.output;
  ExpectToolsAccept();
}

// A bookkeeper's own spellings, which the program once skipped or read
// otherwise than hledger: the card asserts the balance hledger computes.
// 4000 + 100 (a status mark glued to the account) + 1200 (a space and a tab
// before the amount) + 5 (thousands, with a point declared) = 5305.00, less
// 1432.70.
TEST_F(Season, ACardAfterHandWrittenSpellings) {
  WriteFile(journal_, std::string(kSmallSeason) +
                          "\n2026-01-04 x\n    *assets:cash  $100\n    income:a\n"
                          "\n2026-01-04 y\n    assets:cash \t$1,200.00\n    income:a\n"
                          "\ncommodity $1,000.00\n2026-01-04 z\n    assets:cash  $5\n"
                          "    income:a  = $-1,305\n");
  const ProcessResult run = Card(kHouseShowAfterTotal);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output.substr(0, QuestionnaireFromJournal("$5,305.00").size()),
            QuestionnaireFromJournal("$5,305.00"));
  EXPECT_TRUE(ReadFile(journal_).ends_with("$-1432.70 = $3872.30\n\n"));
  if (!HaveTool("hledger")) GTEST_SKIP() << "needs hledger";
  EXPECT_EQ(RunTool("hledger -f '" + journal_ + "' check").status, 0);
  EXPECT_EQ(HledgerCash(), "$3,872.30");
}

// A card that is not complete is never recorded, and a new journal is not
// even left behind.
TEST_F(Season, BrokenCardsAreNotRecorded) {
  // The card stops where its answers do: no question after the one that
  // failed, and no report of answers never given.
  ProcessResult run = Card("5000 3 5,000\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(
      run.output.ends_with("What is your current total ?\n"
                           "What type of card was this ? 1 for PPV\n"
                           "2 for TV,3 for house, or 4 for Netbroadcast ?\n"
                           "How many matches did you have ?\n"))
      << run.output;
  // A number run into other characters is no answer in journal mode: the
  // matches question fails on "5,000", not the five-star one on ",000".
  EXPECT_EQ(run.errors,
            "zalvo-rindel: The answer to \"How many matches did you have ?\" could not be "
            "read: \"5,000\" is not a number; nothing was recorded.\n");
  EXPECT_FALSE(fs::exists(journal_));

  ASSERT_EQ(Card(kHouseShow).status, 0);
  const std::string before = ReadFile(journal_);
  run = Card("3 5 1 1 1 1\n");  // the input ends early
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.output.ends_with("How many one star matches did you have ?\n")) << run.output;
  EXPECT_EQ(run.errors,
            "zalvo-rindel: The input ended at the question of \"How many one star matches did "
            "you have ?\"; nothing was recorded.\n");
  EXPECT_EQ(ReadFile(journal_), before);
  // Absurd answers: 10^39 matches is no count a card could hold (it was
  // read as the largest float), so the card stops there.
  const std::string huge = "1" + std::string(39, '0');
  run = Card("3 " + huge + " " + huge + " 0 0 0 0 0 0 0 0 Y 0 9 5\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.errors.starts_with(
      "zalvo-rindel: The answer to \"How many matches did you have ?\" could not be taken: \"" +
      huge + "\" is not one of its answers (a whole number, like 3); nothing was recorded.\n"))
      << run.errors;
  EXPECT_EQ(ReadFile(journal_), before);
  // The largest counts are recorded as typed, and the rule that star
  // ratings do not exceed the matches holds on the exact numbers.
  run = Card("3 1000000 1000000 1 0 0 0 0 0 0 0 N 0 4 1\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("this card has more five- to one-star matches (1000001) than "
                            "matches (1000000)"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(ReadFile(journal_), before);
  run = Card("3 1000000 999999 1 0 0 0 0 0 0 0 N 0 4 1\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(ReadFile(journal_).find("matches:1000000, five:999999, four:1,"), std::string::npos);
}

// In journal mode each answer must be one its question offers, written as
// digits; piped, any other stops the card, which is not recorded.
TEST_F(Season, AnswersThatCouldNotHaveHappenedAreNotRecorded) {
  WriteFile(journal_, kSmallSeason);
  struct Case {
    const char* answers;  // after the total, which the journal gives
    const char* question;
    const char* found;
    const char* offered;
  };
  const char* const kType = "What type of card was this ? 1 for PPV";
  const char* const kArena =
      "What was the size ? 1 for bingo hall, 2 for High School Gym,3 for Small Auditorium";
  const char* const kYesNo = "Y or N";
  const char* const kTypes = "1 to 4: 1 PPV, 2 TV, 3 house, 4 internet";
  const char* const kCount = "a whole number, like 3";
  const Case kCases[] = {
      {"7 5 1 1 1 1 1 0 0 1 1 N 0 4 1", kType, "7", kTypes},
      {"0 5 1 1 1 1 1 0 0 1 1 N 0 4 1", kType, "0", kTypes},
      {"3.0 5 1 1 1 1 1 0 0 1 1 N 0 4 1", kType, "3.0", kTypes},
      {"+3 5 1 1 1 1 1 0 0 1 1 N 0 4 1", kType, "+3", kTypes},
      {"3e0 5 1 1 1 1 1 0 0 1 1 N 0 4 1", kType, "3e0", kTypes},
      {"3 -5 1 1 1 1 1 0 0 1 1 N 0 4 1", "How many matches did you have ?", "-5", kCount},
      // Counts are read exactly, to the bound a card could reach: no float
      // rounds 16777217 to 16777216, nor 44 digits to the largest float.
      {"3 16777217 1 1 1 1 1 0 0 1 1 N 0 4 1", "How many matches did you have ?", "16777217",
       kCount},
      {"3 1000001 1 1 1 1 1 0 0 1 1 N 0 4 1", "How many matches did you have ?", "1000001", kCount},
      {"3 5 1 1 1 1 1 0 0 1 1 N 16777216 4 1", "How many titles changed hands ?", "16777216",
       kCount},
      {"3 5 1 1 1 1 1 0 0 1 1 N 0 22 1", kArena, "22",
       "1 to 9: 1 bingo hall, 2 high school gym, 3 small auditorium, 4 small local arena, 5 small "
       "sports complex, 6 normal sports complex, 7 large sports complex, 8 massive dome stadium, 9 "
       "WRESTLESTOCK"},
      {"3 5 1 1 1 1 1 0 0 1 1 N 0 4 6",
       "How much advertising did you do for your event ? (0 for none, 1 for fliers", "6",
       "0 to 5: 0 none, 1 fliers, 2 newspaper, 3 radio, 4 TV, 5 all"},
      {"3 5 1 1 1 1 1 0 0 1 1 maybe 0 4 1", "Was there a heavyweight title match (Answer Y or N) ?",
       "maybe", kYesNo},
      {"2 5 1 1 1 1 1 0 0 1 1 N 0 4 1 5", "What kind of channel was it on ?", "5",
       "1 to 4: 1 local UHF station, 2 minor cable station, 3 major cable station, 4 major "
       "network"},
      {"1 5 1 1 1 1 1 0 0 1 1 N 0 4 1 4 Y N",
       "What kind of PPV was it ? 1 for minor i.e. IYH or "
       "Souled Out)",
       "4", "1 to 3: 1 minor, 2 major, 3 the big one"},
  };
  for (const Case& c : kCases) {
    const ProcessResult run = Card(std::string(c.answers) + "\n");
    EXPECT_EQ(run.status, 1) << c.answers;
    EXPECT_EQ(run.output.find("Your attendance was"), std::string::npos) << c.answers;
    EXPECT_EQ(run.errors, "zalvo-rindel: The answer to \"" + std::string(c.question) +
                              "\" could not be taken: \"" + c.found +
                              "\" is not one of its answers (" + c.offered +
                              "); nothing was recorded.\n")
        << c.answers;
    EXPECT_EQ(ReadFile(journal_), kSmallSeason) << c.answers;
  }
  // "yes" is yes, as one word: nothing of it spills into the next question,
  // and the card is that of a plain run answering "Y" (4000 - 1432.70 with
  // a heavyweight title match: 5000/20 more come).
  const ProcessResult yes = Card("3 5 1 1 1 1 1 0 0 1 1 yes 0 4 1\n");
  EXPECT_EQ(yes.status, 0) << yes.errors;
  const ProcessResult plain = RunPiped("4000 3 5 1 1 1 1 1 0 0 1 1 Y 0 4 1\n");
  const std::size_t attendance = plain.output.find("Your attendance");
  const std::string line =
      plain.output.substr(attendance, plain.output.find('\n', attendance) + 1 - attendance);
  EXPECT_NE(yes.output.find(line), std::string::npos) << yes.output;
  EXPECT_NE(ReadFile(journal_).find("worldmatch:1,"), std::string::npos);
}

// Answers that fit their questions but contradict each other are checked
// once the card is complete; from a pipe the card is not recorded.
TEST_F(Season, ContradictoryAnswersAreNotRecorded) {
  WriteFile(journal_, kSmallSeason);
  struct Case {
    const char* answers;
    const char* rule;
  };
  const Case kCases[] = {
      {"3 2 1 1 1 0 0 0 0 0 0 N 0 4 1", "more five- to one-star matches (3) than matches (2)"},
      {"3 2 0 0 0 0 0 3 0 0 0 N 0 4 1", "more negative matches (3) than matches (2)"},
      {"3 2 0 0 0 0 0 0 3 0 0 N 0 4 1", "more DUD matches (3) than matches (2)"},
      {"3 2 0 0 0 0 0 0 0 3 0 N 0 4 1", "more Gimmick Matches (3) than matches (2)"},
      {"3 2 0 0 0 0 0 0 0 0 3 N 0 4 1", "more Title Matches (3) than matches (2)"},
      {"3 2 0 0 0 0 0 0 0 0 1 N 2 4 1",
       "more titles changed hands (2) than title matches, the heavyweight one included (1)"},
      {"3 2 0 0 0 0 0 0 0 0 0 Y 2 4 1",
       "more titles changed hands (2) than title matches, the heavyweight one included (1)"},
  };
  for (const Case& c : kCases) {
    const ProcessResult run = Card(std::string(c.answers) + "\n");
    EXPECT_EQ(run.status, 1) << c.answers;
    EXPECT_EQ(run.errors, "zalvo-rindel: this card has " + std::string(c.rule) +
                              "\nzalvo-rindel: nothing was recorded in " + journal_ +
                              ": its answers contradict each other\n")
        << c.answers;
    EXPECT_EQ(ReadFile(journal_), kSmallSeason) << c.answers;
  }
}

// A write that fails part-way (here the file-size limit, whose signal must
// not kill the run) leaves the journal byte for byte as it was.
TEST_F(Season, AFailedAppendLeavesTheJournalAsItWas) {
  ASSERT_EQ(Card(kHouseShow).status, 0);
  const std::string before = ReadFile(journal_);
  const rlim_t limit = before.size() + 100;  // room for a part of the card only
  const ProcessResult run = Card("3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n", {.in_child = [limit] {
                                   const rlimit size{limit, limit};
                                   setrlimit(RLIMIT_FSIZE, &size);
                                 }});
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "zalvo-rindel: could not write the card to " + journal_ +
                            ": File too large; the journal is as it was\n"
                            "zalvo-rindel: nothing was recorded in " +
                            journal_ + "\n");
  EXPECT_EQ(ReadFile(journal_), before);
}

// Two runs at once: the second stops before its first question, says so,
// and the first records its card from the balance it read.
TEST_F(Season, ASecondRunAtOnceStopsAndSaysSo) {
  ASSERT_EQ(Card(kHouseShow).status, 0);
  std::mutex mutex;
  std::condition_variable changed;
  bool second_done = false, first_asking = false;
  ProcessResult first;
  std::thread first_run([&] {
    int step = 0;
    first = RunFed(
        [&](const std::function<void(std::string_view)>& put) {
          if (step++ == 0) {
            put("3 5 1 1 1 1\n");  // half the card, then wait for the other run
            return true;
          }
          std::unique_lock lock(mutex);
          changed.wait(lock, [&] { return second_done; });
          put("1 0 0 1 1 N 0 4 1\n");
          return false;
        },
        {.args = {"--journal", journal_},
         // The first run holds the journal's lock before its questions.
         .on_output = [&](const std::string& output, int) {
           if (output.find("What type of card") != std::string::npos) {
             std::lock_guard lock(mutex);
             first_asking = true;
             changed.notify_all();
           }
           return true;
         }});
  });
  {
    std::unique_lock lock(mutex);
    // Up to 20 s, for a slow sanitizer build or the Windows program.
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return first_asking; }))
        << "the first run never asked its questions";
  }
  const std::string before = ReadFile(journal_);
  const ProcessResult second = Card(kHouseShow);
  {
    std::lock_guard lock(mutex);
    second_done = true;
  }
  changed.notify_all();
  first_run.join();
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.output, "");
  EXPECT_EQ(second.errors,
            "zalvo-rindel: " + journal_ +
                " is in use: another program holds its lock (another run of zalvo-rindel, or one "
                "that locks files, such as flock); nothing was asked or recorded. Run this card "
                "again when that one has finished\n");
  EXPECT_EQ(first.status, 0) << first.errors;
  // The first card, from 3567.3: the same house show again, 3567.3 - 1432.7.
  EXPECT_NE(first.output.find("Your current total is $2,134.60\n"), std::string::npos);
  const std::string after = ReadFile(journal_);
  EXPECT_TRUE(after.starts_with(before));
  EXPECT_NE(after.find("= $2134.60\n"), std::string::npos) << after;
}

// The season of CardsOfEveryTypeInARow up to its internet card, recorded.
void RecordSeason(const std::function<ProcessResult(std::string_view)>& card,
                  const std::string& journal, const std::string& today) {
  ASSERT_EQ(card(kHouseShow).status, 0);
  std::ofstream(journal, std::ios::app) << today << " sponsor\n"
                                        << "    assets:cash  $6432.70\n"
                                        << "    income:sponsor\n\n";
  ASSERT_EQ(card("2\n6\n2\n1\n1\n0\n0\n0\n1\n0\n0\nY\n1\n5\n4\n3\n").status, 0);
  std::ofstream(journal, std::ios::app) << today << " wrestlers' pay\n"
                                        << "    expenses:pay  $10480\n"
                                        << "    assets:cash\n";
  ASSERT_EQ(card("1\n6\n3\n2\n0\n0\n0\n0\n0\n1\n3\nY\n0\n6\n5\n2\nY\nN\n").status, 0);
  ASSERT_EQ(card("4 5 1 1 1 0 0 1 0 2 1 N 0 3 2\n").status, 0);
}

// The table's figures, by hand from the cards' stored floats: the totals
// 3567.300048828125, 10000.000048828125, 30480, 20000, 55687.578125 and
// 53562.578125; the pay-per-view's house gate 69415 + 17492.580078125 -
// 35000 - 6000; the television's change 30480 - 10000.000048828125. Each
// card is named by its type, and the internet card's type widens the type
// column to its 8 columns, taken from the name. By type and by month: the month's attendance
// 27766 + 8000 + 1183 + 175, its change 35687.58 + 20480.00 - 1432.70 -
// 2125.00.
std::string ExpectedTable(const std::string& d) {
  return "Date       Name                   Type      House gate      Change         Total\n" + d +
         " opening balance                               $5,000.00     $5,000.00\n" + d +
         " #1 house show          house     -$1,432.70  -$1,432.70     $3,567.30\n" + d +
         " sponsor                                       $6,432.70    $10,000.00\n" + d +
         " #2 television          TV         $5,280.00  $20,480.00    $30,480.00\n" + d +
         " wrestlers' pay                              -$10,480.00    $20,000.00\n" + d +
         " #3 pay-per-view        PPV       $45,907.58  $35,687.58    $55,687.58\n" + d +
         " #4 internet broadcast  internet    -$257.50  -$2,125.00    $53,562.58\n"
         "\n"
         "Season: 4 cards and 3 other entries, change $48,562.58\n"  // 53562.58 - 5000
         "Best card: " +
         d + " pay-per-view, $35,687.58\n" + "Worst card: " + d +
         " internet broadcast, -$2,125.00\n"
         "\n"
         "Type       Cards  Attendance      Change\n"
         "PPV            1      27,766  $35,687.58\n"
         "TV             1       8,000  $20,480.00\n"
         "house          1       1,183  -$1,432.70\n"
         "internet       1         175  -$2,125.00\n"
         "\n"
         "Month      Cards  Attendance      Change\n" +
         d.substr(0, 7) +
         "        4      37,124  $52,609.88\n"
         "\n"
         "Money after each card:\n";
}

// The charts of those totals and changes in 80 columns. The totals reach
// 55687.58 over eight rows, 6960.95 a row: their bars are 5, 36, 64 and 62
// eighths. The changes run from -2125.00 to 35687.58: at 35687.58 / 7 a row
// the gains take seven rows and the losses one, where -1432.70 is 3 eighths
// and -2125.00 is 4; 20480.00 is 33 and 35687.58 56.
TEST_F(Season, HistoryOfARecordedSeason) {
  const std::string today = Today();
  RecordSeason([this](std::string_view answers) { return Card(answers); }, journal_, today);
  const std::vector<std::string> history = {"--journal", journal_, "--history"};
  const auto in = [](const char* columns, const char* locale) {
    return [=] {
      setenv("COLUMNS", columns, 1);
      setenv("LC_ALL", locale, 1);
    };
  };
  ProcessResult run = RunPiped("", {.args = history, .in_child = in("80", "C")});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, ExpectedTable(today) +
                            "$55,687.58 |  ##\n"
                            "           |  ##\n"
                            "           |  ##\n"
                            "           | ###\n"
                            "           | ###\n"
                            "           | ###\n"
                            "           | ###\n"
                            "           |####\n"
                            "     $0.00 |----\n"
                            "\n"
                            "Change of each card:\n"
                            "$35,687.58 |  #\n"
                            "           |  #\n"
                            "           | .#\n"
                            "           | ##\n"
                            "           | ##\n"
                            "           | ##\n"
                            "           | ##\n"
                            "     $0.00 |----\n"
                            "-$2,125.00 |.  #\n");
  const ProcessResult utf8 = RunPiped("", {.args = history, .in_child = in("80", "C.UTF-8")});
  EXPECT_EQ(utf8.status, 0) << utf8.errors;
  EXPECT_EQ(utf8.output, ExpectedTable(today) +
                             "$55,687.58 |  █▆\n"
                             "           |  ██\n"
                             "           |  ██\n"
                             "           | ▄██\n"
                             "           | ███\n"
                             "           | ███\n"
                             "           | ███\n"
                             "           |▅███\n"
                             "     $0.00 |────\n"
                             "\n"
                             "Change of each card:\n"
                             "$35,687.58 |  █\n"
                             "           |  █\n"
                             "           | ▁█\n"
                             "           | ██\n"
                             "           | ██\n"
                             "           | ██\n"
                             "           | ██\n"
                             "     $0.00 |────\n"
                             "-$2,125.00 |▔  ▀\n");
  // 14 columns leave room for two cards beside the labels.
  const ProcessResult narrow = RunPiped("", {.args = history, .in_child = in("14", "C")});
  EXPECT_NE(narrow.output.find("     $0.00 |--\nthe last 2 of 4 cards\n"), std::string::npos)
      << narrow.output;
  // At 60 and 40 columns every line fits: the table keeps the date, the
  // name and the change (at 60 the type and the total too, the total in 11
  // columns, since the type's 8 leave the name its 16 only so).
  for (const char* columns : {"60", "40"}) {
    const ProcessResult fitted = RunPiped("", {.args = history, .in_child = in(columns, "C")});
    EXPECT_EQ(fitted.status, 0);
    std::istringstream lines(fitted.output);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(std::atoi(columns))) << line;
    }
    const std::string ppv = std::string(columns) == "60"
                                ? today + " #3 pay-per-view  PPV       $35,687.58  $55,687.58\n"
                                : today + " #3 pay-per-view    $35,687.58\n";
    EXPECT_NE(fitted.output.find(ppv), std::string::npos) << fitted.output;
  }

  // The table's totals are hledger's running balance of assets:cash.
  if (!HaveTool("hledger")) GTEST_SKIP() << "needs hledger";
  const Tool hledger =
      RunTool("hledger -f '" + journal_ + "' register assets:cash -c '$1,000.00' -w 200");
  std::vector<std::string> theirs, ours;
  std::istringstream hledger_lines(hledger.output), our_lines(run.output);
  for (std::string line; std::getline(hledger_lines, line);) {
    theirs.push_back(line.substr(line.find_last_of(' ') + 1));
  }
  for (std::string line; std::getline(our_lines, line) && !line.empty();) {
    if (line.starts_with(today)) ours.push_back(line.substr(line.find_last_of(' ') + 1));
  }
  EXPECT_EQ(ours, theirs) << hledger.output;
  EXPECT_EQ(ours.size(), 7u);
}

// A losing season of named cards: one named in Japanese with a combining
// accent, one reversed. Every line of the history fits the terminal at 40,
// 60 and 80 columns, measured as a terminal shows it (here by Python's own
// Unicode tables: East Asian wide and fullwidth characters two columns,
// combining marks none).
TEST_F(Season, HistoryOfALosingSeasonWithWideNames) {
  // 1000 to start; each house show loses 1432.70.
  ASSERT_EQ(Card("1000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n",
                 {.args = {"--date", "2026-11-01", "--name", "冬の乱闘・武器庫大会第二夜"}})
                .status,
            0);
  ASSERT_EQ(Card(kHouseShowAfterTotal,
                 {.args = {"--date", "2026-11-08", "--name", "Cafe\xcc\x81 Brawl at the Armory"}})
                .status,
            0);
  ASSERT_EQ(
      Card(kHouseShowAfterTotal, {.args = {"--date", "2026-12-06", "--name", "Mistake"}}).status,
      0);
  ASSERT_EQ(Card("", {.args = {"--undo"}}).status, 0);
  if (!HaveTool("python3")) GTEST_SKIP() << "needs python3";
  const std::string measure =
      "python3 -c 'import sys, unicodedata as u\n"
      "w = int(sys.argv[1])\n"
      "for line in sys.stdin.read().split(\"\\n\"):\n"
      "  n = sum(0 if u.combining(c) else 2 if u.east_asian_width(c) in \"WF\" else 1 "
      "for c in line)\n"
      "  print(\"too wide:\" if n > w else \"fits:\", n, line)' ";
  for (const char* columns : {"40", "60", "80"}) {
    SCOPED_TRACE(columns);
    const ProcessResult run =
        RunPiped("", {.args = {"-j", journal_, "--history"}, .in_child = [columns] {
                        setenv("COLUMNS", columns, 1);
                        setenv("LC_ALL", "C.UTF-8", 1);
                      }});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string file = (folder_ / "history.txt").string();
    WriteFile(file, run.output);
    const Tool widths = RunTool(measure + columns + " < '" + file + "'");
    EXPECT_EQ(widths.status, 0) << widths.output;
    EXPECT_EQ(widths.output.find("too wide:"), std::string::npos) << widths.output;
    // The Japanese name shown (cut or whole) on its row, the reversed card
    // and its reversal marked, and the season's loss: 1000 - 2 x 1432.70.
    EXPECT_NE(run.output.find("2026-11-01   #1 冬の乱闘"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("2026-12-06 R #3 Mistake"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\n2026-12-06 U "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("-$2,865.40"), std::string::npos) << run.output;
    // Money in debt: the zero line on top of the money chart, and both
    // losses drawn below it.
    EXPECT_NE(run.output.find("Money after each card:\n     $0.00 |──\n"), std::string::npos)
        << run.output;
  }
}

// The history as CSV: Python's csv module reads back one row per entry with
// the journal's figures, and the change column sums to hledger's balance to
// the cent.
TEST_F(Season, HistoryAsCsv) {
  const std::string today = Today();
  RecordSeason([this](std::string_view answers) { return Card(answers); }, journal_, today);
  ASSERT_EQ(Card(kHouseShowAfterTotal, {.args = {"--name", "Brawl, \"Night\" 2"}}).status, 0);
  ASSERT_EQ(Card("", {.args = {"--undo"}}).status, 0);
  const ProcessResult run = RunPiped("", {.args = {"-j", journal_, "--history", "--csv"}});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(run.output.starts_with(
      "date,name,kind,attendance,house_gate,broadcast,change,total,reversed,late,entered,"
      "card,amended\r\n"))
      << run.output;
  // The fifth card of the season, after RecordSeason's four.
  EXPECT_NE(run.output.find("\r\n" + today +
                            ",\"Brawl, \"\"Night\"\" 2\",house,1183,-1432.70,0.00,"
                            "-1432.70,52129.88,yes,no," +
                            today + ",5,no\r\n"),
            std::string::npos)
      << run.output;
  const ProcessResult usage = RunPiped("", {.args = {"-j", journal_, "--csv"}});
  EXPECT_EQ(usage.status, 2);
  EXPECT_TRUE(
      usage.errors.starts_with("zalvo-rindel: option '--csv' needs '--history' or '--plan'\n"));
  if (!HaveTool("python3") || !HaveTool("hledger")) GTEST_SKIP() << "needs python3 and hledger";
  const std::string file = (folder_ / "season.csv").string();
  WriteFile(file, run.output);
  const Tool read = RunTool(
      "python3 -c 'import csv, sys, decimal\n"
      "rows = list(csv.DictReader(open(sys.argv[1], newline=\"\", encoding=\"utf-8\")))\n"
      "print(len(rows), sum(decimal.Decimal(r[\"change\"]) for r in rows))\n"
      "print(\"|\".join(rows[5][k] for k in (\"name\", \"kind\", \"attendance\", \"house_gate\", "
      "\"broadcast\", \"change\", \"total\")))\n"
      "print(rows[7][\"name\"], rows[7][\"reversed\"], rows[8][\"kind\"])' '" +
      file + "'");
  ASSERT_EQ(read.status, 0) << read.output;
  // Seven entries of the recorded season, the named card and its reversal;
  // the pay-per-view's figures as the history's table shows them. hledger
  // shows the total with the season's format, $1,000.00.
  std::string total = HledgerCash().substr(1);
  std::erase(total, ',');
  EXPECT_EQ(read.output, "9 " + total +
                             "\n"
                             "pay-per-view|ppv|27766|45907.58|-10220.00|35687.58|55687.58\n"
                             "Brawl, \"Night\" 2 yes reversal\n")
      << run.output;
}

TEST_F(Season, HistoryOfNoSeason) {
  struct Case {
    const char* name;
    std::optional<std::string> text;  // nullopt: no file
    std::string errors;
  };
  const Case kCases[] = {
      {"missing", std::nullopt, journal_ + " does not exist: no season to show yet"},
      {"empty", "", journal_ + " is empty: no season to show yet"},
      {"unreadable", "; ok\nP 2026-01-01 $ 1 EUR\n",
       journal_ + ", line 2: \"P\" is not read here: the season journal holds transactions of $ "
                  "amounts, comments and the account, payee, tag, commodity and decimal-mark "
                  "directives"},
      {"cut short", "2026-01-01 x\n    assets:cash  $5\n    equity:o  $-",
       journal_ + ", line 3: \"$-\" is no amount that can be read"},
  };
  for (const Case& c : kCases) {
    fs::remove(journal_);
    if (c.text) WriteFile(journal_, *c.text);
    const ProcessResult run = RunPiped("", {.args = {"-j", journal_, "--history"}});
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.errors, "zalvo-rindel: " + c.errors + "\n") << c.name;
    EXPECT_EQ(fs::exists(journal_), c.text.has_value()) << c.name;  // never created
  }
  const ProcessResult alone = RunPiped("", {.args = {"--history"}});
  EXPECT_EQ(alone.status, 2);
  EXPECT_EQ(alone.errors,
            "zalvo-rindel: option '--history' needs '--journal FILE'\n"
            "Try 'zalvo-rindel --help' for more information.\n");
}

// --date and --name: the card as it happened, and what is no date or name.
TEST_F(Season, TheCardsDateAndName) {
  WriteFile(journal_, kSmallSeason);
  ProcessResult run =
      Card(kHouseShowAfterTotal,
           {.args = {"--date", "2026-12-20", "--name", "Winter Brawl at the Armory"}});
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::string journal = ReadFile(journal_);
  EXPECT_NE(journal.find("\n2026-12-20 Winter Brawl at the Armory\n    ; type:house, matches:5,"),
            std::string::npos)
      << journal;

  struct Usage {
    std::vector<std::string> args;
    std::string problem;
  };
  const Usage kUsage[] = {
      {{"--date", "2026-02-29"},
       "option '--date': '2026-02-29' is no day of the calendar (write YYYY-MM-DD)"},
      {{"--date", "2026/12/20"},
       "option '--date': '2026/12/20' is no day of the calendar (write YYYY-MM-DD)"},
      {{"--date", "2999-01-01"},
       "option '--date': '2999-01-01' is after today; a card is recorded once it happened"},
      {{"--name", "Brawl; tag:x"}, "option '--name': a ';' would start a comment in the journal"},
      {{"--name", "* Brawl"},
       "option '--name': a name must not start with '*', '!' or '(' (hledger reads a status or "
       "a code)"},
      {{"--name", "(1) Brawl"},
       "option '--name': a name must not start with '*', '!' or '(' (hledger reads a status or "
       "a code)"},
      {{"--name", "Brawl\tTwo"},
       "option '--name': the name holds a control character or is not UTF-8 text"},
      {{"--name", "Br\xe9wl"},
       "option '--name': the name holds a control character or is not UTF-8 text"},
      {{"--name", ""}, "option '--name': the name is empty"},
      // What the journal's reader refuses in a header, refused here as it is
      // said there; and what would turn a report's figures round.
      {{"--name", "Winter\u00a0Brawl"},
       "option '--name': the name holds the Unicode space U+00A0, which hledger reads as a space "
       "and ledger as part of a name; write a plain space"},
      {{"--name", "Winter\u3000Brawl"},
       "option '--name': the name holds the Unicode space U+3000, which hledger reads as a space "
       "and ledger as part of a name; write a plain space"},
      {{"--name", "Best \u202eCard"},
       "option '--name': the name holds the bidirectional control U+202E, which turns the text "
       "and figures after it round where it is shown"},
      {{"--name", "\u2066Brawl\u2069"},
       "option '--name': the name holds the bidirectional control U+2066, which turns the text "
       "and figures after it round where it is shown"},
      {{"--undo", "--name", "x"},
       "option '--undo' takes no '--name': a reversal is named after its card"},
      {{"--history", "--undo"},
       "option '--history' records nothing: it takes no '--undo', '--date' or '--name'"},
  };
  for (const Usage& usage : kUsage) {
    run = Card(kHouseShowAfterTotal, {.args = usage.args});
    EXPECT_EQ(run.status, 2) << usage.problem;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "zalvo-rindel: " + usage.problem +
                              "\nTry 'zalvo-rindel --help' for more information.\n");
  }
  const ProcessResult alone = RunPiped("", {.args = {"--undo"}});
  EXPECT_EQ(alone.status, 2);
  EXPECT_TRUE(alone.errors.starts_with("zalvo-rindel: option '--undo' needs '--journal FILE'\n"));
}

// A forgotten card, dated before the journal's last entry, goes at the end
// dated with that last date and with the show's date as its secondary
// date, so that every assertion holds in the file's order and in date
// order: 2567.30 - 1432.70 = 1134.60 after the 2026-12-20 entry. The
// history shows it on its show's date, marked late, and counts it in its
// show's month.
TEST_F(Season, AForgottenCardIsRecordedLate) {
  WriteFile(journal_, std::string(kSmallSeason) +
                          "\n2026-12-20 sponsor\n    assets:cash  $-1432.70\n"
                          "    income:sponsor\n");
  const ProcessResult run = Card(kHouseShowAfterTotal, {.args = {"--date", "2026-11-14"}});
  EXPECT_EQ(run.status, 0) << run.errors;
  // Said before the first question.
  const std::string late =
      "The show was on 2026-11-14; the season's latest entry is 2026-12-20, so it is recorded at "
      "the end, dated 2026-12-20, with 2026-11-14 as its show date.\n";
  EXPECT_NE(run.output.find("Just the number straight out\n\n\n" + late +
                            "What is your current total ?\n"),
            std::string::npos)
      << run.output;
  EXPECT_TRUE(run.output.ends_with(
      JournalReport("1183", "$709.80", "-$1,432.70", "$1,134.60") + "This card is recorded in " +
      journal_ +
      ", late: dated 2026-12-20 with its show's date 2026-11-14 as the secondary date; the "
      "total is now $1,134.60\n"))
      << run.output;
  const std::string journal = ReadFile(journal_);
  EXPECT_NE(journal.find("\n\n2026-12-20=2026-11-14 house show\n"), std::string::npos) << journal;
  EXPECT_TRUE(journal.ends_with("    assets:cash                   $-1432.70 = $1134.60\n\n"))
      << journal;

  const ProcessResult history = RunPiped(
      "", {.args = {"-j", journal_, "--history"}, .in_child = [] { setenv("COLUMNS", "60", 1); }});
  // kSmallSeason's card is card 1.
  EXPECT_NE(history.output.find("2026-11-14 L #2 house show     house  -$1,432.70   $1,134.60\n"),
            std::string::npos)
      << history.output;
  EXPECT_NE(history.output.find("L  entered late; dated by its show\n"), std::string::npos);
  EXPECT_NE(history.output.find("\n2026-11        1       1,183  -$1,432.70\n"), std::string::npos)
      << history.output;

  if (!HaveTool("hledger") || !HaveTool("ledger")) GTEST_SKIP() << "needs hledger and ledger";
  ExpectToolsAccept();
  for (const std::string& check : {"hledger -f '" + journal_ + "' check ordereddates",
                                   "hledger -f '" + journal_ + "' check assertions"}) {
    const Tool tool = RunTool(check);
    EXPECT_EQ(tool.status, 0) << check << "\n" << tool.output;
  }
  EXPECT_EQ(HledgerCash(), "$1,134.60");
  // By the secondary date the card stands on its show's day.
  const Tool date2 = RunTool("hledger -f '" + journal_ + "' register --date2 assets:cash -w 120");
  EXPECT_NE(date2.output.find("2026-11-14 house show"), std::string::npos) << date2.output;
  const Tool aux = RunTool("ledger -f '" + journal_ + "' register --aux-date assets:cash");
  EXPECT_NE(aux.output.find("26-Nov-14 house show"), std::string::npos) << aux.output;
}

// A card dated before the season's opening balance would stand outside the
// season: it is refused before the first question, naming both dates. The
// day of the opening balance itself is in the season.
TEST_F(Season, ACardBeforeTheSeasonIsRefused) {
  WriteFile(journal_, kSmallSeason);
  ProcessResult run = Card(kHouseShowAfterTotal, {.args = {"--date", "2025-12-31"}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors,
            "zalvo-rindel: the card's date 2025-12-31 is before the season's opening "
            "balance in " +
                journal_ +
                ", dated 2026-01-01: a card is dated within its season. Nothing was "
                "asked or recorded\n");
  EXPECT_EQ(ReadFile(journal_), kSmallSeason);
  run = Card(kHouseShowAfterTotal, {.args = {"--date", "2026-01-01"}});
  EXPECT_EQ(run.status, 0) << run.errors;
}

// An older card corrected without undoing the ones after it: one adjusting
// entry, dated with the journal's latest date and the card's show date as
// its secondary date, posts the differences; every assertion holds in file
// and date order; the card can be amended again; --undo right after an
// amendment takes back that amendment alone. By hand: kSmallSeason ends at
// 4000.00; cards 2 and 3, the README's house show, bring it to 2567.30 and
// 1134.60; card 2 without its fliers draws 683 (5000/10 fewer), so its gate
// is 1707.50 and its merchandise 409.80, and no $100.00 is spent: -1450.00,
// to -315.40.
TEST_F(Season, AnOlderCardIsAmended) {
  if (!HaveTool("hledger") || !HaveTool("ledger")) GTEST_SKIP() << "needs hledger and ledger";
  RecordThreeCards();
  if (HasFatalFailure()) return;
  // kSmallSeason's card has no number tag: it is card 1, and the next two
  // are numbered after it.
  EXPECT_NE(ReadFile(journal_).find(", attendance:1183, card:2, crc:"), std::string::npos);
  EXPECT_NE(ReadFile(journal_).find(", attendance:1183, card:3, crc:"), std::string::npos);
  const auto tools_agree = [this](const std::string& cash) {
    for (const std::string& check : {"hledger -f '" + journal_ + "' check ordereddates",
                                     "hledger -f '" + journal_ + "' check assertions"}) {
      const Tool tool = RunTool(check);
      EXPECT_EQ(tool.status, 0) << check << "\n" << tool.output;
    }
    ExpectToolsAccept();
    EXPECT_EQ(HledgerCash(), cash);
    const Tool ledger = RunTool("ledger -f '" + journal_ + "' balance assets:cash");
    EXPECT_NE(ledger.output.find(cash), std::string::npos) << ledger.output;
  };

  const std::string before = ReadFile(journal_);
  ProcessResult run = Card("15 0\n", {.args = {"--amend=2"}});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(run.output.starts_with("Card 2 of " + journal_ +
                                     ": 2026-01-04 house show (house), its change "
                                     "-$1,432.70\n 1  Card type               3 (house)\n"))
      << run.output;
  EXPECT_NE(run.output.find("15  Advertising             1 (fliers)\nWhich answer is changed ?\n"
                            "How much advertising did you do for your event ? (0 for none, 1 for "
                            "fliers\n2 for newspaper,3 for radio, 4 for TV, 5 for all\n"
                            "Your attendance was 683\nYour merchandise earnings were $409.80\n"
                            "Your gate for this event was -$2,882.70\n"),
            std::string::npos)
      << run.output;
  EXPECT_TRUE(run.output.ends_with(
      "Your current total is -$315.40\n"
      "The change of card 2 was -$1,432.70, now -$2,882.70.\n"
      "The amendment of card 2 is recorded in " +
      journal_ +
      ", late: dated 2026-01-05 with its show's date 2026-01-04 as the secondary date; the "
      "total is now -$315.40\n"))
      << run.output;
  EXPECT_EQ(ReadFile(journal_),
            before +
                "2026-01-05=2026-01-04 amendment of card 2 (2026-01-04 house show)\n"
                "    ; amends:2, type:house, matches:5, five:1, four:1, three:1, two:1, one:1, "
                "bad:0, dud:0, gimmick:1, title:1, worldmatch:0, change:0, arenasize:4, "
                "advertising:0, attendance:683, crc:ae3a045e\n"
                "    income:gate                   $1250.00\n"
                "    income:merchandise            $300.00\n"
                "    expenses:advertising          $-100.00\n"
                "    assets:cash                   $-1450.00 = $-315.40\n\n");
  tools_agree("$-315.40");
  // The card's number, by which --amend names it, in the history, its CSV
  // and the report.
  const ProcessResult history = RunPiped(
      "", {.args = {"-j", journal_, "--history"}, .in_child = [] { setenv("COLUMNS", "80", 1); }});
  EXPECT_NE(history.output.find("\n2026-01-04 A #2 house show "), std::string::npos)
      << history.output;
  EXPECT_NE(history.output.find("\n2026-01-05   #3 Jan 5 "), std::string::npos) << history.output;
  const ProcessResult csv = RunPiped("", {.args = {"-j", journal_, "--history", "--csv"}});
  EXPECT_NE(csv.output.find(",no,no,2026-01-04,2,yes\r\n"), std::string::npos) << csv.output;
  const ProcessResult report = RunPiped("", {.args = {"-j", journal_, "--report=-"}});
  EXPECT_NE(report.output.find("<td class=\"name\">#2 <bdi>house show</bdi> <span "
                               "class=\"note\">(amended)</span></td>"),
            std::string::npos);

  // Amended again from the amendment's answers: a television card on a
  // major cable channel. Only its broadcast revenue is new.
  const std::string once = ReadFile(journal_);
  run = Card("1 2 3\n", {.args = {"--amend=2"}});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("15  Advertising             0 (none)\n"), std::string::npos)
      << run.output;
  const std::string twice = ReadFile(journal_);
  const std::string second = twice.substr(once.size());
  EXPECT_TRUE(
      second.starts_with("2026-01-05=2026-01-04 amendment of card 2 (2026-01-04 house "
                         "show)\n    ; amends:2, type:tv,"))
      << second;
  EXPECT_NE(second.find("advertising:0, attendance:683, station:3,"), std::string::npos);
  EXPECT_NE(second.find("\n    income:television  "), std::string::npos) << second;
  EXPECT_EQ(second.find("income:gate"), std::string::npos) << second;
  const std::size_t said = run.output.rfind("the total is now ");
  ASSERT_NE(said, std::string::npos);
  const std::string total = run.output.substr(said + 17, run.output.size() - said - 18);
  // hledger writes the minus sign after the dollar sign.
  tools_agree(total.starts_with("-$") ? "$-" + total.substr(2) : total);

  // --undo right after takes back the second amendment alone.
  run = Card("", {.args = {"--undo"}});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(run.output.starts_with(
      "The last entry not yet reversed: the amendment of card 2 (2026-01-04 house show), "
      "entered 2026-01-05, change "))
      << run.output;
  EXPECT_NE(run.output.find("; taken back alone, the card stands as it did before it\n"
                            "Taking it back brings the total from " +
                            total + " to -$315.40\n"),
            std::string::npos)
      << run.output;
  tools_agree("$-315.40");
  // The card stands as the first amendment left it.
  run = Card("", {.args = {"--amend=2"}});
  EXPECT_NE(run.output.find(" 1  Card type               3 (house)\n"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("15  Advertising             0 (none)\n"), std::string::npos);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "zalvo-rindel: nothing was recorded in " + journal_ +
                            ": the answers as they are give card 2 the figures it has, so there "
                            "is nothing to amend\n");

  // Refused: a card without its answers, a number no card has, a reversed
  // card (the first amendment, then card 3, are taken back), answers that
  // contradict each other, and --amend beside what it cannot go with.
  const std::string nothing = ". Nothing was asked or recorded\n";
  run = Card("", {.args = {"--amend=1"}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors,
            "zalvo-rindel: card 1 (2026-01-02 house show) does not hold its answers in its tags "
            "(it was written by hand, or by an earlier version), so it cannot be worked out "
            "again: take it back with --undo if it is the last, or correct it by hand" +
                nothing);
  run = Card("", {.args = {"--amend=9"}});
  EXPECT_EQ(run.errors, "zalvo-rindel: " + journal_ +
                            " holds no card 9 (--history shows each card's number)" + nothing);
  run = Card("2 0\n", {.args = {"--amend=2"}});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("this card has more five- to one-star matches (5) than matches (0)"),
            std::string::npos)
      << run.errors;
  ASSERT_EQ(Card("", {.args = {"--undo"}}).status, 0);  // -315.40 + 1450.00
  ASSERT_EQ(Card("", {.args = {"--undo"}}).status, 0);  // 1134.60 + 1432.70
  tools_agree("$2,567.30");
  const std::string undone = ReadFile(journal_);
  run = Card("15 0\n", {.args = {"--amend=3"}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors,
            "zalvo-rindel: card 3 (2026-01-05 Jan 5) was taken back by a reversal, and a reversed "
            "card is not amended: record the card anew (a card run without --amend)" +
                nothing);
  EXPECT_EQ(ReadFile(journal_), undone);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--amend=0"},
                                               {"--amend=x"},
                                               {"--amend=2", "--date", "2026-01-05"},
                                               {"--amend=2", "--undo"}}) {
    run = Card("", {.args = args});
    EXPECT_EQ(run.status, 2) << args[0];
  }
}

// An amended card in the views: card 2 once, at its show's date, with its
// last standing amendment's figures, marked; each amendment standing shows
// the figures it replaced (struck in the history, in its own row of the
// CSV, where its change is 0: its money is on the card's row), so that the
// change column sums to hledger's balance and each total is the money by
// the end of its show's day, as hledger's register by secondary date says.
// By hand (AnOlderCardIsAmended): card 2 first -1432.70 (1183, fliers);
// without advertising -2882.70 (683), to -315.40; with a newspaper ad
// (attendance 683 + 5000/10 * 2 = 1683, gate 4207.50, merchandise 1009.80,
// less 5000 and 300) -82.70, the amendment posting +2800.00, to 2484.60;
// that amendment taken back, card 2 stands at -2882.70 again.
TEST_F(Season, AnAmendedCardIsShownOnceWithItsCorrectedFigures) {
  if (!HaveTool("hledger") || !HaveTool("python3")) GTEST_SKIP() << "needs hledger and python3";
  RecordThreeCards();
  if (HasFatalFailure()) return;
  const auto struck = [](std::string_view text) {
    std::string out;
    for (const char c : text) out += std::string(1, c) + "\u0336";
    return out;
  };
  const std::string amendment_name = "amendment of card 2 (2026-01-04 house show)";
  const std::string first = "2026-01-04," + amendment_name + ",amendment,1183,-1432.70,0.00,0.00,";
  struct Case {
    std::vector<std::string> args;
    std::string answers;
    std::string card_row;                     // card 2's, in the CSV
    std::vector<std::string> amendment_rows;  // after the card's
    std::string history_row;                  // card 2's, in the history
    std::string history_struck;               // the first amendment's figures, struck
    std::string best, worst;
    std::string cash;        // as hledger writes it
    std::string attendance;  // card 2's, in the report
  };
  // Amended once, and again once the second amendment is taken back.
  const std::string once_card =
      "2026-01-04,house show,house,683,-2882.70,0.00,-2882.70,1117.30,no,no,2026-01-04,2,yes";
  const std::string once_row =
      "2026-01-04 A #2 house show           house  -$2,882.70  -$2,882.70     $1,117.30\n";
  const std::string once_best = "Best card: 2026-01-02 house show, -$1,432.70\n";
  const std::string once_worst = "Worst card: 2026-01-04 house show, -$2,882.70\n";
  const Case kCases[] = {
      {{"--amend=2"},
       "15 0\n",
       once_card,
       {first + "-315.40,no,yes,2026-01-05,2,no"},
       once_row,
       "      -$315.40\n",
       once_best,
       once_worst,
       "$-315.40",
       "683"},
      {{"--amend=2"},
       "15 2\n",
       "2026-01-04,house show,house,1683,-82.70,0.00,-82.70,3917.30,no,no,2026-01-04,2,yes",
       {first + "2484.60,no,yes,2026-01-05,2,no",
        "2026-01-04," + amendment_name +
            ",amendment,683,-2882.70,0.00,0.00,2484.60,no,yes,2026-01-05,2,no"},
       "2026-01-04 A #2 house show           house     -$82.70     -$82.70     $3,917.30\n",
       "     $2,484.60\n",
       "Best card: 2026-01-04 house show, -$82.70\n",
       "Worst card: 2026-01-02 house show, -$1,432.70\n",
       "$2,484.60",
       "1,683"},
      {{"--undo"},
       "",
       once_card,
       {first + "-315.40,no,yes,2026-01-05,2,no",
        "2026-01-04," + amendment_name + ",amendment,,,,2800.00,2484.60,yes,yes,2026-01-05,2,no",
        "2026-01-04,reversal of " + amendment_name +
            " of 2026-01-05,reversal,,,,-2800.00,-315.40,no,yes,2026-01-05,,no"},
       once_row,
       "      -$315.40\n",
       once_best,
       once_worst,
       "$-315.40",
       "683"},
  };
  const std::string file = (folder_ / "season.csv").string();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.args[0] + " " + c.answers);
    ASSERT_EQ(Card(c.answers, {.args = c.args}).status, 0);
    EXPECT_EQ(HledgerCash(), c.cash);

    const ProcessResult csv = RunPiped("", {.args = {"-j", journal_, "--history", "--csv"}});
    ASSERT_EQ(csv.status, 0) << csv.errors;
    std::string rows = c.card_row + "\r\n2026-01-05,Jan 5,house,1183,-1432.70,0.00,-1432.70,";
    rows += c.cash == "$2,484.60" ? "2484.60" : "-315.40";
    rows += ",no,no,2026-01-05,3,no\r\n";
    for (const std::string& row : c.amendment_rows) rows += row + "\r\n";
    EXPECT_TRUE(csv.output.ends_with(rows)) << csv.output;
    // Card 2 once: the amendments' rows are of their own kind.
    EXPECT_EQ(csv.output.find("2026-01-04,house show,"),
              csv.output.rfind("2026-01-04,house show,"));
    // The change column sums to hledger's balance; each card's total is
    // hledger's by the end of its show's day, by secondary date.
    WriteFile(file, csv.output);
    const Tool sums = RunTool("hledger -f '" + journal_ +
                              "' register --date2 assets:cash -w 200 | python3 -c '" +
                              R"(import csv, sys, decimal
D = lambda t: decimal.Decimal(t.replace("$", "").replace(",", "") or "0")
day = {}
for line in sys.stdin:
    day[line.split()[0]] = D(line.split()[-1])
rows = list(csv.DictReader(open(sys.argv[1], newline="", encoding="utf-8")))
print(sum(D(r["change"]) for r in rows))
print(all(D(r["total"]) == day[r["date"]] for r in rows if r["kind"] == "house"))
)" + "' '" + file + "'");
    ASSERT_EQ(sums.status, 0) << sums.output;
    std::string cash = c.cash;
    std::erase(cash, '$');
    std::erase(cash, ',');
    EXPECT_EQ(sums.output, cash + "\nTrue\n");

    const ProcessResult history =
        RunPiped("", {.args = {"-j", journal_, "--history"}, .in_child = [] {
                        setenv("COLUMNS", "80", 1);
                        setenv("LC_ALL", "C.UTF-8", 1);
                      }});
    ASSERT_EQ(history.status, 0) << history.errors;
    EXPECT_NE(history.output.find("\n" + c.history_row), std::string::npos) << history.output;
    EXPECT_EQ(history.output.find("#2 house show"), history.output.rfind("#2 house show"));
    EXPECT_NE(
        history.output.find("\n2026-01-04 a amendment of card 2 (2… " + struck("house") + "  " +
                            struck("-$1,432.70") + "  " + struck("-$1,432.70") + c.history_struck),
        std::string::npos)
        << history.output;
    EXPECT_NE(history.output.find("\n" + c.best + c.worst), std::string::npos) << history.output;
    // The marks' meanings.
    for (const std::string meaning :
         {"A  amended: as its last amendment says", "a  an amendment: the figures it replaced"}) {
      EXPECT_NE(history.output.find("\n" + meaning + "\n"), std::string::npos) << meaning;
    }

    const ProcessResult report = RunPiped("", {.args = {"-j", journal_, "--report=-"}});
    ASSERT_EQ(report.status, 0) << report.errors;
    const std::size_t card = report.output.find(
        "<td class=\"name\">#2 <bdi>house show</bdi> <span class=\"note\">(amended)</span>");
    ASSERT_NE(card, std::string::npos) << report.output;
    EXPECT_NE(
        report.output.find("<td class=\"n attendance second\">" + c.attendance + "</td>", card),
        std::string::npos);
    EXPECT_NE(report.output.find("<td class=\"n attendance second\"><del>1,183</del></td><td "
                                 "class=\"n house second\"><del>-$1,432.70</del></td>"),
              std::string::npos);
    EXPECT_NE(report.output.find("<dt>Worst card</dt><dd>" + c.worst.substr(12, 10)),
              std::string::npos);
  }
}

// An undo is dated by default with the journal's last date, so that the
// season's next card (here the Jan 4 show, entered after undoing the card of
// that day) still goes after it; --date dates it, late when before the last.
TEST_F(Season, AnUndoKeepsTheSeasonsDates) {
  WriteFile(journal_, kSmallSeason);
  ASSERT_EQ(Card(kHouseShowAfterTotal, {.args = {"--date", "2026-01-04"}}).status, 0);
  ProcessResult run = Card("", {.args = {"--undo"}});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(ReadFile(journal_).find("\n2026-01-04 reversal of house show of 2026-01-04\n"),
            std::string::npos)
      << ReadFile(journal_);
  run = Card(kHouseShowAfterTotal, {.args = {"--date", "2026-01-04", "--name", "Jan 4 again"}});
  EXPECT_EQ(run.status, 0) << run.errors;
  run = Card("", {.args = {"--undo", "--date", "2026-01-02"}});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "The last card not yet reversed: 2026-01-04 Jan 4 again (house), change "
            "-$1,432.70\n"
            "Taking it back brings the total from $2,567.30 to $4,000.00\n"
            "The reversal of 2026-01-04 Jan 4 again is recorded in " +
                journal_ +
                ", late: dated 2026-01-04 with its show's date 2026-01-02 as the secondary date; "
                "the total is now $4,000.00\n");
  EXPECT_NE(ReadFile(journal_).find("\n2026-01-04=2026-01-02 reversal of Jan 4 again of "
                                    "2026-01-04\n"),
            std::string::npos);
  const ProcessResult help = RunPiped("", {.args = {"--help"}});
  EXPECT_NE(help.output.find("--undo --date"), std::string::npos) << help.output;
  if (!HaveTool("hledger")) GTEST_SKIP() << "needs hledger";
  ExpectToolsAccept();
  EXPECT_EQ(HledgerCash(), "$4,000.00");
}

// --undo reverses the last card not yet reversed, then the one before; the
// totals by hand: 4000 - 1432.70 = 2567.30, back to 4000.00, then 4000 +
// 1432.70 for kSmallSeason's own house show.
TEST_F(Season, UndoReversesTheLastCardsInTurn) {
  WriteFile(journal_, kSmallSeason);
  ASSERT_EQ(Card(kHouseShowAfterTotal, {.args = {"--date", "2026-01-04"}}).status, 0);
  ProcessResult run = Card("", {.args = {"--undo", "--date", "2026-01-05"}});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "The last card not yet reversed: 2026-01-04 house show (house), change "
            "-$1,432.70\n"
            "Taking it back brings the total from $2,567.30 to $4,000.00\n"
            "The reversal of 2026-01-04 house show is recorded in " +
                journal_ + "; the total is now $4,000.00\n");
  // The history shows the reversal as its own row; the reversed card counts
  // among the cards, said reversed, and its reversal is an other entry
  // beside the opening and the sponsor. From 5000 before the first card to
  // 4000.00 now.
  const ProcessResult history = RunPiped(
      "", {.args = {"-j", journal_, "--history"}, .in_child = [] { setenv("COLUMNS", "80", 1); }});
  EXPECT_NE(history.output.find("2026-01-04 R #2 house show           house  -$1,432.70  -$1,432.70"
                                "     $2,567.30\n"
                                "2026-01-04 u reversal of house show of 2026-01-04        $1,432.70"
                                "     $4,000.00\n"
                                "R  reversed by a later reversal (U)\n"),
            std::string::npos)
      << history.output;
  EXPECT_NE(
      history.output.find("Season: 2 cards (1 reversed) and 3 other entries, change -$1,000.00\n"
                          "Best card: 2026-01-02 house show, -$1,432.70\n"),
      std::string::npos)
      << history.output;
  run = Card("", {.args = {"--undo", "--date", "2026-01-05"}});
  EXPECT_EQ(run.status, 0) << run.errors;
  // A card of an earlier version, tagged only by its type.
  EXPECT_TRUE(run.output.starts_with(
      "The last card not yet reversed: 2026-01-02 house show (house), change -$1,432.70\n"
      "Taking it back brings the total from $4,000.00 to $5,432.70\n"))
      << run.output;
  EXPECT_TRUE(
      ReadFile(journal_).ends_with("2026-01-05=2026-01-02 reversal of house show of 2026-01-02\n"
                                   "    ; reverses:2026-01-02 house show, crc:796a7c8c\n"
                                   "    income:gate                   $2957.50\n"
                                   "    income:merchandise            $709.80\n"
                                   "    expenses:arena                $-5000.00\n"
                                   "    expenses:advertising          $-100.00\n"
                                   "    assets:cash                   $1432.70 = $5432.70\n\n"))
      << ReadFile(journal_);
  const std::string journal = ReadFile(journal_);
  run = Card("", {.args = {"--undo"}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "zalvo-rindel: " + journal_ + " holds no card to reverse\n");
  EXPECT_EQ(ReadFile(journal_), journal);
  if (!HaveTool("hledger")) GTEST_SKIP() << "needs hledger";
  ExpectToolsAccept();
  EXPECT_EQ(HledgerCash(), "$5,432.70");
}

}  // namespace
}  // namespace zr::testing
