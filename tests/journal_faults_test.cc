// The season journal under faults around it, each a real run: closed
// standard streams, the file changed by another program during the card, a
// new journal replaced before it is cleaned up, a report that cannot be
// written after the card is recorded, a signal during a slow write, disks
// that will not sync, and files that are no journal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/season_fixture.h"
#include "tests/subprocess.h"
#include "tests/transcript.h"

namespace zr::testing {
namespace {

// Every fsync held up for a second: a deterministic window in which the card
// is being written.
constexpr char kSlowSync[] = "delay_enter=1000000";

// Each closed standard stream keeps its meaning and lands no file on its
// descriptor: a closed output is a report that cannot be written (nothing
// recorded), a closed input ends the input at once, a closed error stream
// only loses the messages.
TEST_F(Season, ClosedStandardStreams) {
  struct Case {
    const char* name;
    int fd;
    int status;
    const char* errors_part;  // nullptr: the messages are lost
  };
  const Case kCases[] = {
      {"output", STDOUT_FILENO, 1, "could not write the report: Bad file descriptor"},
      {"input", STDIN_FILENO, 1,
       "The input ended at the question of \"What type of card was this ? 1 for PPV\"; nothing "
       "was recorded.\n"},
      {"error", STDERR_FILENO, 0, nullptr},
  };
  for (const Case& c : kCases) {
    WriteFile(journal_, kSmallSeason);
    const int fd = c.fd;
    const ProcessResult run = Card(kHouseShowAfterTotal, {.in_child = [fd] { close(fd); }});
    EXPECT_EQ(run.status, c.status) << c.name << run.errors;
    const std::string after = ReadFile(journal_);
    EXPECT_EQ(after.find("Welcome"), std::string::npos) << c.name << after;
    EXPECT_EQ(after.find("zalvo-rindel"), std::string::npos) << c.name << after;
    if (c.status == 0) {
      EXPECT_TRUE(after.starts_with(kSmallSeason)) << c.name;
      EXPECT_TRUE(after.ends_with(std::string(kAfterSmallSeason) + "\n")) << c.name << after;
    } else {
      EXPECT_EQ(after, kSmallSeason) << c.name;
      EXPECT_NE(run.errors.find(c.errors_part), std::string::npos) << c.name << run.errors;
      EXPECT_TRUE(run.errors.ends_with("nothing was recorded in " + journal_ + "\n") ||
                  run.errors.ends_with("nothing was recorded.\n"))
          << c.name;
    }
  }
  // A new season with its output closed: no journal is left behind.
  fs::remove(journal_);
  const ProcessResult run = Card(kHouseShow, {.in_child = [] { close(STDOUT_FILENO); }});
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(fs::exists(journal_));
}

// Another program changes the journal while the card is asked: the card is
// not recorded (it would be worked out from a balance the journal no longer
// holds, or go to a file the path no longer names), the run says why, and
// what the other program left at the path is untouched.
TEST_F(Season, TheJournalChangedDuringTheCard) {
  const std::string old_path = journal_ + ".old";
  const std::string hand_entry = "\n2026-01-05 sponsor\n    assets:cash  $1\n    income:a\n";
  struct Case {
    const char* name;
    std::function<void(const std::string&)> change;
    std::optional<std::string> left;  // what the path holds afterwards; nullopt: nothing
    const char* errors_part;
  };
  const Case kCases[] = {
      {"moved away", [&](const std::string& path) { fs::rename(path, old_path); }, std::nullopt,
       " was moved or removed while the card was asked"},
      {"removed", [](const std::string& path) { fs::remove(path); }, std::nullopt,
       " was moved or removed while the card was asked"},
      {"saved by an editor (a new file renamed over it)",
       [&](const std::string& path) {
         WriteFile(old_path, std::string(kSmallSeason) + hand_entry);
         fs::rename(old_path, path);
       },
       std::string(kSmallSeason) + hand_entry, " was replaced by another file"},
      {"sed -i",
       [](const std::string& path) {
         ASSERT_EQ(RunTool("sed -i 's/sponsor/Sponsor/' '" + path + "'").status, 0);
       },
       Edited(Edited(kSmallSeason, "sponsor", "Sponsor"), "sponsor", "Sponsor"),
       " was replaced by another file"},
      {"appended to without the lock (>>)",
       [&](const std::string& path) { std::ofstream(path, std::ios::app) << hand_entry; },
       std::string(kSmallSeason) + hand_entry, " was changed by another program"},
      {"rewritten in place, the same size",
       [](const std::string& path) {
         const int fd = open(path.c_str(), O_WRONLY);
         const std::string text = Edited(kSmallSeason, "$432.70 = $4000.00", "$432.71 = $4000.01");
         ASSERT_EQ(pwrite(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
         close(fd);
       },
       Edited(kSmallSeason, "$432.70 = $4000.00", "$432.71 = $4000.01"),
       " was changed by another program"},
      {"rewritten in place far from its end, the same size (cat new > journal)",
       [](const std::string& path) {
         const std::string text = Edited(kSmallSeason, "$-5000.00\n", "$-9000.00\n");
         std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
       },
       Edited(kSmallSeason, "$-5000.00\n", "$-9000.00\n"),
       " was changed by another program while the card was asked (rewritten in place: the same "
       "size, other bytes)"},
  };
  for (const Case& c : kCases) {
    fs::remove(old_path);
    WriteFile(journal_, kSmallSeason);
    int step = 0;
    const ProcessResult run = RunFed(
        [&](const std::function<void(std::string_view)>& put) {
          if (step++ == 0) {
            put("3 5 1 1 1 1\n");
            put("");  // read: the journal was checked before
            return true;
          }
          c.change(journal_);
          put("1 0 0 1 1 N 0 4 1\n");
          return false;
        },
        {.args = {"--journal", journal_}});
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_TRUE(run.output.ends_with(Kept())) << c.name << run.output;
    EXPECT_NE(run.errors.find(journal_ + c.errors_part), std::string::npos)
        << c.name << ": " << run.errors;
    EXPECT_TRUE(
        run.errors.ends_with("; the card was not recorded, so that it is worked out from "
                             "the balance the journal holds. Run it again\n"
                             "zalvo-rindel: nothing was recorded in " +
                             journal_ + "\n"))
        << c.name << ": " << run.errors;
    EXPECT_EQ(fs::exists(journal_), c.left.has_value()) << c.name;
    if (c.left) {
      EXPECT_EQ(ReadFile(journal_), *c.left) << c.name;
      if (HaveTool("hledger") && c.left->find("$-9000.00") == std::string::npos) {
        EXPECT_EQ(RunTool("hledger -f '" + journal_ + "' check").status, 0) << c.name;
      }
    }
    if (fs::exists(old_path) && c.left != std::string(kSmallSeason) + hand_entry) {
      EXPECT_EQ(ReadFile(old_path), kSmallSeason) << c.name;  // the file moved away, untouched
    }
  }
}

// A new journal whose card is not recorded is removed again, but not a file
// that another program put at the path meanwhile, empty or not.
TEST_F(Season, CleanUpRemovesOnlyThisRunsEmptyJournal) {
  for (const char* theirs : {"", "; someone else's\n"}) {
    fs::remove(journal_);
    int step = 0;
    const ProcessResult run = RunFed(
        [&](const std::function<void(std::string_view)>& put) {
          if (step++ == 0) {
            put("5000 3 5\n");
            put("");
            return true;
          }
          fs::remove(journal_);
          WriteFile(journal_, theirs);
          return false;  // the input ends: the card is broken
        },
        {.args = {"--journal", journal_}});
    EXPECT_EQ(run.status, 1);
    ASSERT_TRUE(fs::exists(journal_)) << "the other program's file was removed";
    EXPECT_EQ(ReadFile(journal_), theirs);
  }
  // Without another program, the empty journal goes.
  fs::remove(journal_);
  EXPECT_EQ(Card("5000 3 5\n").status, 1);
  EXPECT_FALSE(fs::exists(journal_));
}

// The exit status says whether the card is in the journal, since a script
// retries on failure: a recorded card is status 0 even when the line that
// says so cannot be written, and a signal during the write ends nothing
// before the run has said the card is recorded.
TEST_F(Season, StatusZeroExactlyWhenTheCardIsRecorded) {
  if (!HaveTool("strace")) GTEST_SKIP() << "needs strace";
  WriteFile(journal_, kSmallSeason);
  // The reader goes away once the report is out, while the card is written.
  ProcessResult run =
      Card(kHouseShowAfterTotal, UnderStrace(kSlowSync, [](const std::string& output, int) {
             return !output.ends_with(kReportDone);
           }));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "zalvo-rindel: this card is recorded in " + journal_ +
                            "; the total is now $2,567.30, but the standard output could not "
                            "take the line that says so: "
                            "Broken pipe\n");
  EXPECT_TRUE(ReadFile(journal_).ends_with(std::string(kAfterSmallSeason) + "\n"));

  // SIGTERM, SIGINT and SIGHUP while the card is being written.
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    WriteFile(journal_, kSmallSeason);
    bool sent = false;
    run =
        Card(kHouseShowAfterTotal, UnderStrace(kSlowSync, [&](const std::string& output, int pid) {
               if (!sent && output.ends_with(kReportDone)) {
                 usleep(200000);  // into the held-up fsync
                 kill(Calculator(pid), signal_number);
                 sent = true;
               }
               return true;
             }));
    EXPECT_TRUE(sent);
    EXPECT_EQ(run.status, 0) << signal_number << run.errors;
    EXPECT_TRUE(run.output.ends_with(Recorded("$2,567.30"))) << signal_number;
    EXPECT_TRUE(ReadFile(journal_).ends_with(std::string(kAfterSmallSeason) + "\n"));
  }
}

// The journal's fsync fails, and every one after it (the rollback record
// and the folder were saved first): the card is cut back out, the message
// says that the cut worked but could not be saved, and the record stays, so
// that the next run finishes the repair and says what it found.
TEST_F(Season, ADiskThatWillNotSync) {
  if (!HaveTool("strace")) GTEST_SKIP() << "needs strace";
  WriteFile(journal_, kSmallSeason);
  const ProcessResult run = Card(kHouseShowAfterTotal, UnderStrace("error=EIO:when=3+"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "zalvo-rindel: could not save the card in " + journal_ +
                            ": Input/output error; it is not recorded; it was cut back to what "
                            "it was, but that could not be saved to disk (Input/output error); "
                            "the next card, --undo or --repair run on " +
                            journal_ +
                            " finds it so\n"
                            "zalvo-rindel: nothing was recorded in " +
                            journal_ + "\n");
  EXPECT_EQ(ReadFile(journal_), kSmallSeason);
  EXPECT_TRUE(fs::exists(journal_ + ".zr-rollback"));
  const ProcessResult next = Card(kHouseShowAfterTotal);
  EXPECT_EQ(next.status, 0) << next.errors;
  EXPECT_TRUE(next.errors.starts_with("zalvo-rindel: the last entry on " + journal_ + ", '" +
                                      Today() + " house show', is not in the journal"))
      << next.errors;
  EXPECT_FALSE(fs::exists(journal_ + ".zr-rollback"));
}

// Every fsync fails: the rollback record cannot be saved, so the journal is
// never touched.
TEST_F(Season, ARecordThatWillNotSync) {
  if (!HaveTool("strace")) GTEST_SKIP() << "needs strace";
  WriteFile(journal_, kSmallSeason);
  const ProcessResult run = Card(kHouseShowAfterTotal, UnderStrace("error=EIO"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "zalvo-rindel: could not write the rollback record " + journal_ +
                            ".zr-rollback: Input/output error; nothing was written to " + journal_ +
                            "\nzalvo-rindel: nothing was recorded in " + journal_ + "\n");
  EXPECT_EQ(ReadFile(journal_), kSmallSeason);
  EXPECT_FALSE(fs::exists(journal_ + ".zr-rollback"));
}

// A number run into other characters is no answer in journal mode, piped
// too: the card is not recorded, and the question is named.
TEST_F(Season, TextRunIntoTheLastAnswer) {
  for (const char* last : {"1x", "1,5", "1.0.0"}) {
    WriteFile(journal_, kSmallSeason);
    const ProcessResult run = Card(std::string("3 5 1 1 1 1 1 0 0 1 1 N 0 4 ") + last + "\n");
    EXPECT_EQ(run.status, 1) << last;
    EXPECT_EQ(run.errors,
              "zalvo-rindel: The answer to \"How much advertising did you do for your event ? (0 "
              "for none, 1 for fliers\" could not be read: \"" +
                  std::string(last) + "\" is not a number; nothing was recorded.\n");
    EXPECT_EQ(ReadFile(journal_), kSmallSeason) << last;
  }
}

// Files that are no journal are refused, saying something true of them.
TEST_F(Season, FilesThatAreNoJournal) {
  // A symbolic link to nowhere.
  fs::create_symlink(folder_ / "nowhere", journal_);
  ProcessResult run = Card(kHouseShow);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors,
            "zalvo-rindel: " + journal_ + " is a symbolic link to a file that does not exist\n");
  EXPECT_FALSE(fs::exists(folder_ / "nowhere"));
  fs::remove(journal_);

  // A FIFO: refused at once, for a card and for the history, not waited on.
  ASSERT_EQ(mkfifo(journal_.c_str(), 0600), 0);
  const auto alarm_in = [] { alarm(20); };
  run = Card(kHouseShow, {.in_child = alarm_in});
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.errors, "zalvo-rindel: " + journal_ + " is not a regular file\n");
  run = RunPiped("", {.args = {"-j", journal_, "--history"}, .in_child = alarm_in});
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "zalvo-rindel: " + journal_ + " is not a regular file, so no journal\n");

  // A file of the system, "regular" but of size 0 whatever it holds.
  const std::string comm = "/proc/self/comm";  // "zalvo-rindel\n", as the run reads it
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-j", comm}, std::vector<std::string>{"-j", comm, "--history"}}) {
    run = RunPiped(kHouseShow, {.args = args});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.errors.find(comm + " holds 13 bytes, not the 0 its size says"), std::string::npos)
        << run.errors;
  }
}

// A card torn at every byte of its entry, read with no rollback record (it
// stands beside another name: the journal was reached through a symbolic or
// a hard link, or moved): no run reads the torn entry as an entry or
// records after it, the refusal names the line and both files, and
// --repair cuts off exactly the torn entry, once the tag line that holds
// its answers and seal is written; a tear before that leaves no posting,
// and is refused as such.
TEST_F(Season, ATornCardWithoutItsRecordIsNeverBuiltOn) {
  ASSERT_EQ(Card(kHouseShow).status, 0);
  const std::string before = ReadFile(journal_);  // a new season, its first card
  ASSERT_EQ(Card(kHouseShowAfterTotal).status, 0);
  const std::string full = ReadFile(journal_);
  ASSERT_TRUE(full.starts_with(before));
  const std::string line =
      ", line " + std::to_string(std::count(before.begin(), before.end(), '\n') + 1) + ": ";
  const std::size_t tags_end = full.find('\n', full.find("    ; type:", before.size())) + 1;
  const std::string symbolic = (folder_ / "symbolic.journal").string();
  const std::string hard = (folder_ / "hard.journal").string();
  fs::create_symlink(journal_, symbolic);
  const std::string ways[] = {journal_, symbolic, hard};
  // The last byte of the card's entry and its last line feed may go: the
  // entry is whole without them, read with its blank line missing.
  for (std::size_t kept = before.size() + 1; kept + 2 < full.size(); ++kept) {
    const std::string torn = full.substr(0, kept);
    WriteFile(journal_, torn);
    if (kept == before.size() + 1) fs::create_hard_link(journal_, hard);
    const std::string& path = ways[kept % 3];
    const ProcessResult card = RunPiped(kHouseShowAfterTotal, {.args = {"--journal", path}});
    EXPECT_EQ(card.status, 1) << kept;
    ASSERT_EQ(ReadFile(journal_), torn) << kept << card.errors;
    const ProcessResult check = RunPiped("", {.args = {"--journal", path, "--check"}});
    EXPECT_EQ(check.status, 1) << kept;
    EXPECT_EQ(check.output, "") << kept;
    if (kept % 7 == 0) {
      for (const char* shown : {"--history", "--report=-"}) {
        const ProcessResult run = RunPiped("", {.args = {"--journal", path, shown}});
        EXPECT_EQ(run.status, 1) << kept << shown;
        EXPECT_EQ(run.output, "") << kept << shown;
      }
    }
    const ProcessResult repair = RunPiped("", {.args = {"--journal", path, "--repair"}});
    if (kept + 1 < tags_end) {  // the tag line not written up to its line feed
      EXPECT_EQ(repair.status, 1) << kept;
      // Refused as the text it is: no posting yet, or a line cut short.
      EXPECT_NE(card.errors.find(path + ", line 2"), std::string::npos) << card.errors;
      EXPECT_EQ(ReadFile(journal_), torn) << kept;
      continue;
    }
    EXPECT_NE(card.errors.find(path + line + "the last entry, '" + Today() +
                               " house show', is not whole"),
              std::string::npos)
        << card.errors;
    EXPECT_NE(card.errors.find("(" + path + ".zr-rollback is missing"), std::string::npos)
        << card.errors;
    EXPECT_NE(card.errors.find("zalvo-rindel --journal " + path + " --repair"), std::string::npos)
        << card.errors;
    EXPECT_EQ(repair.status, 0) << kept << repair.errors;
    EXPECT_NE(repair.errors.find("was torn (" + std::to_string(kept - before.size()) + " of its " +
                                 std::to_string(full.size() - 1 - before.size()) +
                                 " bytes were written): it was cut off"),
              std::string::npos)
        << repair.errors;
    EXPECT_EQ(ReadFile(journal_), before) << kept;
  }
}

// A reversal and an amendment, each torn at every byte of its entry, with
// no record: never read, and cut off by --repair once its tag line is
// written, made again from the card it names (an amendment: from its own
// header and answers, against the card as it stood, here with an amendment
// before it). The same entry edited by hand, its line end lost, is never
// cut.
TEST_F(Season, ATornReversalOrAmendmentWithoutItsRecordIsCutByTheRepair) {
  struct Case {
    const char* name;
    std::vector<std::string> before;  // the run, if any, after the card, before the entry
    std::vector<std::string> entry;   // the run that records the entry
    std::string input;                // its input
    const char* tags;                 // the start of its tag line
    const char* written;              // its last posting's amount and assertion
    const char* by_hand;              // the same, edited by hand
  };
  const Case kCases[] = {
      // Of 5000 - 1432.70 = 3567.30, the card's $1432.70 given back.
      {"reversal",
       {},
       {"--undo"},
       "",
       "    ; reverses:",
       "$1432.70 = $5000.00",
       "$1432.80 = $5000.10"},
      // Fliers (1) then newspaper (2) instead of no advertising: 3567.30 -
      // 1450.00 = 2117.30, then +2800.00 = 4917.30.
      {"amendment",
       {"--amend=1"},
       {"--amend=1"},
       "15 2\n",
       "    ; amends:1, ",
       "$2800.00 = $4917.30",
       "$2800.10 = $4917.40"},
  };
  for (const Case& c : kCases) {
    fs::remove(journal_);
    ASSERT_EQ(Card(kHouseShow).status, 0);
    if (!c.before.empty()) {
      ASSERT_EQ(Card("15 0\n", {.args = c.before}).status, 0) << c.name;
    }
    const std::string before = ReadFile(journal_);
    ASSERT_EQ(Card(c.input, {.args = c.entry}).status, 0) << c.name;
    const std::string full = ReadFile(journal_);
    ASSERT_TRUE(full.starts_with(before));
    ASSERT_NE(full.find(c.written, before.size()), std::string::npos) << c.name << full;
    const std::size_t tags_end = full.find('\n', full.find(c.tags, before.size())) + 1;
    for (std::size_t kept = before.size() + 1; kept + 2 < full.size(); ++kept) {
      const std::string torn = full.substr(0, kept);
      WriteFile(journal_, torn);
      const ProcessResult again = Card(c.input, {.args = c.entry});
      EXPECT_EQ(again.status, 1) << c.name << kept;
      ASSERT_EQ(ReadFile(journal_), torn) << c.name << kept << again.errors;
      const ProcessResult repair = RunPiped("", {.args = {"--journal", journal_, "--repair"}});
      EXPECT_EQ(repair.status, kept + 1 < tags_end ? 1 : 0) << c.name << kept << repair.errors;
      EXPECT_EQ(ReadFile(journal_), kept + 1 < tags_end ? torn : before) << c.name << kept;
    }
    const std::string edited = Edited(full.substr(0, full.size() - 1), c.written, c.by_hand);
    WriteFile(journal_, edited);
    const ProcessResult repair = RunPiped("", {.args = {"--journal", journal_, "--repair"}});
    EXPECT_EQ(repair.status, 1) << c.name;
    EXPECT_NE(repair.errors.find("it was changed by hand, so it is not cut"), std::string::npos)
        << c.name << repair.errors;
    EXPECT_EQ(ReadFile(journal_), edited) << c.name;
  }
}

// A card whose entry was edited by hand and then lost its blank line, so
// that it is last and not whole by its crc: tag: --repair never cuts it.
TEST_F(Season, ARepairNeverCutsAHandEdit) {
  WriteFile(journal_, kSmallSeason);
  ASSERT_EQ(Card(kHouseShowAfterTotal).status, 0);
  const std::string full = ReadFile(journal_);
  const std::string edited =
      Edited(full.substr(0, full.size() - 1), "merchandise            $-709.80\n",
             "merchandise            $-709.90\n    assets:x  $0.10\n");
  WriteFile(journal_, edited);
  const ProcessResult repair = RunPiped("", {.args = {"--journal", journal_, "--repair"}});
  EXPECT_EQ(repair.status, 1);
  EXPECT_NE(repair.errors.find("it was changed by hand, so it is not cut"), std::string::npos)
      << repair.errors;
  EXPECT_EQ(ReadFile(journal_), edited);
}

// The journal's fsync fails, then cutting the card back out fails too: the
// run says nothing was recorded, and so it is; a retry records the card
// once.
TEST_F(Season, ASaveAndACutThatFailLeaveNothingRecorded) {
  if (!HaveTool("strace")) GTEST_SKIP() << "needs strace";
  WriteFile(journal_, kSmallSeason);
  const ProcessResult run =
      Card(kHouseShowAfterTotal,
           {.in_child = NoLeakCheck,
            .wrapper = {"strace", "-f", "-o", "/dev/null", "-e", "trace=fsync,ftruncate", "-e",
                        "inject=fsync:error=EIO:when=3", "-e", "inject=ftruncate:error=EIO"}});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.errors.ends_with("zalvo-rindel: nothing was recorded in " + journal_ + "\n"))
      << run.errors;
  EXPECT_TRUE(fs::exists(journal_ + ".zr-rollback"));
  for (const char* look : {"--check", "--history"}) {
    const ProcessResult pending = RunPiped("", {.args = {"--journal", journal_, look}});
    EXPECT_EQ(pending.status, 1);
    EXPECT_NE(pending.errors.find("is not in the journal (that run said it was not recorded"),
              std::string::npos)
        << pending.errors;
  }
  const ProcessResult retry = Card(kHouseShowAfterTotal);
  EXPECT_EQ(retry.status, 0) << retry.errors;
  EXPECT_TRUE(ReadFile(journal_).ends_with(std::string(kAfterSmallSeason) + "\n"));
  EXPECT_EQ(ReadFile(journal_).find("house show", std::string(kSmallSeason).size()),
            ReadFile(journal_).rfind("house show"));
}

// A huge sparse file of zeros given as the journal: refused at its first
// line, at once, without reading the rest.
TEST_F(Season, AHugeSparseFileIsRefusedAtOnce) {
  WriteFile(journal_, "");
  fs::resize_file(journal_, std::uintmax_t{16} << 30);
  const auto start = std::chrono::steady_clock::now();
  const ProcessResult run = RunPiped("", {.args = {"--journal", journal_, "--check"}});
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find(journal_ + ", line 1: "), std::string::npos) << run.errors;
  EXPECT_LT(took, std::chrono::seconds(5));
  fs::remove(journal_);
}

}  // namespace
}  // namespace zr::testing
