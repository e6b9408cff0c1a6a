// --check, as a bookkeeper's cron job runs it: one line of what the season
// holds and status 0, or the fault and status 1; nothing asked, nothing
// written, the folder as it was.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/season_fixture.h"

namespace zr::testing {
namespace {

// The names in a folder.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  // The iterator doesn't descend into subfolders and gives entries in no fixed order; the set
  // sorts them, so two listings compare equal whenever the names are the same.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// kSmallSeason with its house show taken back: 4000.00 + 1432.70.
constexpr char kReversal[] =
    "\n2026-01-04 reversal of house show of 2026-01-02\n"
    "    ; reverses:2026-01-02 house show\n"
    "    income:gate  $2957.50\n"
    "    income:merchandise  $709.80\n"
    "    expenses:arena  $-5000.00\n"
    "    expenses:advertising  $-100.00\n"
    "    assets:cash  $1432.70 = $5432.70\n";

TEST_F(Season, CheckSaysWhatTheSeasonHoldsOrItsFault) {
  struct Case {
    const char* name;
    std::string journal;
    int status;
    std::string output;  // after "PATH holds: "
    std::string error;   // after "zalvo-rindel: PATH"
  };
  const Case kCases[] = {
      {"a small season", kSmallSeason, 0, "1 card, 2 other entries, assets:cash $4,000.00", ""},
      {"its card reversed", std::string(kSmallSeason) + kReversal, 0,
       "1 card (1 reversed), 3 other entries, assets:cash $5,432.70", ""},
      {"no money yet", "; the season of 2027\n", 0,
       "0 cards, 0 other entries, no assets:cash posting yet", ""},
      {"an assertion that fails", Edited(kSmallSeason, "= $4000.00", "= $4000.01"), 1, "",
       ", line 14: the balance assertion says assets:cash is $4,000.01, but the postings make it "
       "$4,000.00\n"},
      {"dated after today",
       std::string(kSmallSeason) + "\n9999-12-31 x\n    assets:cash  $1\n    e\n", 1, "",
       " ends with a transaction dated 9999-12-31, after today (" + Today() +
           "); the journal must not run ahead of the season\n"},
      // Every decimal of the balance, as hledger shows them all (an earlier
      // version kept floats' exact values).
      {"a balance of floats' decimals",
       "2026-01-01 opening balance\n    equity:opening balances  $-13779.1005859375\n"
       "    assets:cash  $13779.1005859375\n",
       0, "0 cards, 1 other entry, assets:cash $13,779.1005859375", ""},
      // A balance no card's assertion could be written on, as a card run
      // refuses it: 360 digits, a point and two decimals.
      {"a balance too long for a card",
       "2026-01-01 opening balance\n    equity:opening balances  $-" + std::string(360, '9') +
           ".25\n    assets:cash  $" + std::string(360, '9') + ".25\n",
       1, "",
       ": the balance of assets:cash has 363 characters, too many for an entry's assertion on it "
       "to be read back (at most 356)\n"},
      // A reversal by a number no card has is no reversal of the season's:
      // refused, where it once took back the last card of no number.
      {"a reversal of card 0",
       std::string(kSmallSeason) +
           Edited(kReversal, "reverses:2026-01-02 house show", "reverses:0"),
       1, "", ", line 17: reverses:0 names no card: cards are numbered from 1\n"},
      {"a reversal of a card no one has",
       std::string(kSmallSeason) + Edited(kReversal, "reverses:2026-01-02 house show",
                                          "reverses:4 (2026-01-02 house show)"),
       1, "",
       ", line 17: reverses:4 names no card of that number above it that is not reversed yet\n"},
      // hledger checks the sponsor's assertion first, in date order.
      {"out of date order", Edited(kSmallSeason, "2026-01-03", "2025-12-31"), 1, "",
       ", line 14: in date order, as hledger checks it (the entry on line 13 is dated "
       "2025-12-31, before entries above it), the balance assertion says assets:cash is "
       "$4,000.00, but the postings make it $432.70\n"},
  };
  for (const Case& c : kCases) {
    WriteFile(journal_, c.journal);
    const std::set<std::string> before = Names(folder_);
    const ProcessResult run = RunPiped("3 5 1\n", {.args = {"--journal", journal_, "--check"}});
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.output, c.output.empty() ? "" : journal_ + " holds: " + c.output + "\n")
        << c.name;
    EXPECT_EQ(run.errors, c.error.empty() ? "" : "zalvo-rindel: " + journal_ + c.error) << c.name;
    EXPECT_EQ(ReadFile(journal_), c.journal) << c.name;
    EXPECT_EQ(Names(folder_), before) << c.name;
  }
}

TEST_F(Season, CheckOfNoJournalOrAPendingRepair) {
  ProcessResult run = RunPiped("", {.args = {"--journal", journal_, "--check"}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "zalvo-rindel: " + journal_ + " does not exist: no season to check\n");
  EXPECT_TRUE(Names(folder_).empty());

  // A run stopped while it recorded left its rollback record: the next card
  // run puts the journal right; the check says so and changes nothing.
  WriteFile(journal_, kSmallSeason);
  const std::string record = journal_ + ".zr-rollback";
  WriteFile(record, "not a record of the program's");
  run = RunPiped("", {.args = {"--journal", journal_, "--check"}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_NE(run.errors.find(record), std::string::npos) << run.errors;
  // It says nothing of the journal, whose own checks tell what it holds.
  EXPECT_NE(run.errors.find("By its own checks " + journal_ +
                            " holds: 1 card, 2 other entries, assets:cash $4,000.00"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(ReadFile(record), "not a record of the program's");
  EXPECT_EQ(ReadFile(journal_), kSmallSeason);

  // A folder given as the journal: said alike on every system.
  const std::string folder = (folder_ / "a folder").string();
  fs::create_directory(folder);
  for (const char* look : {"--check", "--history"}) {
    run = RunPiped("", {.args = {"--journal", folder, look}});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "zalvo-rindel: " + folder + " is not a regular file, so no journal\n");
  }
}

// A journal ledger will not read, though hledger does: it holds, and the
// check warns of the first line ledger refuses.
TEST_F(Season, CheckWarnsOfWhatLedgerRefuses) {
  WriteFile(journal_, Edited(kSmallSeason, "= $4000.00", "== $4000.00"));
  const ProcessResult run = RunPiped("", {.args = {"--journal", journal_, "--check"}});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, journal_ + " holds: 1 card, 2 other entries, assets:cash $4,000.00\n");
  EXPECT_EQ(run.errors, "zalvo-rindel: warning: " + journal_ +
                            ", line 14: the assertion ==, which ledger 3.3 refuses: ledger will "
                            "not read this journal (hledger does)\n");
}

TEST_F(Season, CheckTakesNoOtherRun) {
  struct Usage {
    std::vector<std::string> args;
    std::string problem;
  };
  // The first row lacks a journal; the others name one, so that the clash between options is what
  // gets reported. The message is the same whichever option clashes and whether it stands before
  // or after --check.
  const Usage kUsage[] = {
      {{"--check"}, "option '--check' needs '--journal FILE'"},
      {{"--journal", "s.journal", "--check", "--undo"},
       "option '--check' asks and records nothing: it takes no '--history', '--undo', '--date' "
       "or '--name'"},
      {{"--journal", "s.journal", "--history", "--check"},
       "option '--check' asks and records nothing: it takes no '--history', '--undo', '--date' "
       "or '--name'"},
      {{"--journal", "s.journal", "--check", "--date=2026-01-01"},
       "option '--check' asks and records nothing: it takes no '--history', '--undo', '--date' "
       "or '--name'"},
  };
  for (const Usage& usage : kUsage) {
    const ProcessResult run = RunPiped("", {.args = usage.args});
    // Status 2 sets a misused command line apart from status 1, which the tests above expect for a
    // journal that fails the check.
    EXPECT_EQ(run.status, 2) << usage.problem;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "zalvo-rindel: " + usage.problem +
                              "\nTry 'zalvo-rindel --help' for more information.\n");
  }
}

}  // namespace
}  // namespace zr::testing
