// A card recorded whole or not at all, each case a real run: every signal
// during a write held up by strace, SIGKILL during the write and in a storm
// at random moments, each followed by the next run's repair from the
// rollback record; a record whose journal was edited since; the new
// journal's folder that will not sync or open; a run under nohup.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/season_fixture.h"
#include "tests/subprocess.h"
#include "tests/transcript.h"

namespace zr::testing {
namespace {

// The journal's own fsync held up for a second and a half.
constexpr char kSlowJournalSync[] = "delay_enter=1500000:when=3";

class Record : public Season {
 protected:
  std::string RecordPath() const { return journal_ + ".zr-rollback"; }

  // A card run on kSmallSeason whose journal fsync is held up, sent
  // `signal_number` once the report is out (inside the held-up fsync).
  ProcessResult SignalledDuringTheWrite(int signal_number,
                                        std::function<void()> in_child = NoLeakCheck) {
    WriteFile(journal_, kSmallSeason);
    bool sent = false;
    ProcessResult run =
        Card(kHouseShowAfterTotal, UnderStrace(
                                       kSlowJournalSync,
                                       [&](const std::string& output, int pid) {
                                         if (!sent && output.ends_with(kReportDone)) {
                                           usleep(400000);
                                           // Never 0, this test's own group.
                                           if (const pid_t child = Calculator(pid); child > 0) {
                                             kill(child, signal_number);
                                             sent = true;
                                           }
                                         }
                                         return true;
                                       },
                                       std::move(in_child)));
    EXPECT_TRUE(sent);
    return run;
  }
};

// Every signal that can be held, sent while the card is written, waits: the
// card is recorded whole, the run says so and ends with status 0.
TEST_F(Record, EverySignalDuringTheWriteWaits) {
  if (!HaveTool("strace")) GTEST_SKIP() << "needs strace";
  for (const int signal_number : {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGTERM,
                                  SIGINT, SIGHUP, SIGQUIT, SIGTSTP}) {
    const ProcessResult run = SignalledDuringTheWrite(signal_number);
    EXPECT_EQ(run.signal, 0) << strsignal(signal_number);
    EXPECT_EQ(run.status, 0) << strsignal(signal_number) << run.errors;
    EXPECT_TRUE(run.output.ends_with(Recorded("$2,567.30"))) << strsignal(signal_number);
    EXPECT_TRUE(ReadFile(journal_).starts_with(kSmallSeason));
    EXPECT_TRUE(ReadFile(journal_).ends_with(std::string(kAfterSmallSeason) + "\n"));
    EXPECT_FALSE(fs::exists(RecordPath())) << strsignal(signal_number);
  }
}

// SIGKILL during the write cannot be held: the next run finds the rollback
// record, sees the card whole in the journal, keeps it and says that it was
// recorded (so that the booker does not enter it again), then works its own
// card from the balance after it.
TEST_F(Record, AKilledWriteIsPutRightByTheNextRun) {
  if (!HaveTool("strace")) GTEST_SKIP() << "needs strace";
  const ProcessResult killed = SignalledDuringTheWrite(SIGKILL);
  EXPECT_NE(killed.status, 0);
  EXPECT_FALSE(killed.output.ends_with(Recorded("$2,567.30")));
  ASSERT_TRUE(fs::exists(RecordPath()));
  const std::string after_kill = ReadFile(journal_);
  ASSERT_TRUE(after_kill.ends_with(std::string(kAfterSmallSeason) + "\n")) << after_kill;

  // The history only says so.
  const ProcessResult history = RunPiped("", {.args = {"-j", journal_, "--history"}});
  EXPECT_TRUE(history.errors.starts_with("zalvo-rindel: " + journal_ + " has a repair pending (" +
                                         RecordPath()))
      << history.errors;
  EXPECT_NE(history.errors.find("keeps it: the last run's entry '" + Today() +
                                " house show' is in the journal, whole"),
            std::string::npos)
      << history.errors;
  EXPECT_EQ(history.status, 1);
  EXPECT_EQ(history.output, "");
  EXPECT_TRUE(fs::exists(RecordPath()));

  const ProcessResult next = Card(kHouseShowAfterTotal);
  EXPECT_EQ(next.status, 0) << next.errors;
  EXPECT_TRUE(next.errors.starts_with("zalvo-rindel: the last entry, '" + Today() +
                                      " house show', was recorded whole in " + journal_ +
                                      " before its run was stopped: it is in the journal (do not "
                                      "enter it again)\n"))
      << next.errors;
  EXPECT_FALSE(fs::exists(RecordPath()));
  EXPECT_TRUE(ReadFile(journal_).starts_with(after_kill));
  EXPECT_TRUE(next.output.ends_with(Recorded("$1,134.60"))) << next.output;
  if (HaveTool("hledger")) ExpectToolsAccept();
}

// A record left by a killed run, and the journal edited by hand before the
// next run: nothing is acted on, the run stops and says what to check.
TEST_F(Record, ARecordWhoseJournalWasEditedSinceIsNotActedOn) {
  if (!HaveTool("strace")) GTEST_SKIP() << "needs strace";
  SignalledDuringTheWrite(SIGKILL);
  ASSERT_TRUE(fs::exists(RecordPath()));
  // The sponsor's entry rewritten in place, the same size.
  const std::string edited = Edited(ReadFile(journal_), "$432.70 = $4000.00", "$432.71 = $4000.01");
  WriteFile(journal_, edited);
  const std::string record = ReadFile(RecordPath());
  for (const bool undo : {false, true}) {
    const ProcessResult next =
        undo ? RunPiped("", {.args = {"-j", journal_, "--undo"}}) : Card(kHouseShowAfterTotal);
    EXPECT_EQ(next.status, 1);
    EXPECT_EQ(next.output, "");
    EXPECT_EQ(next.errors,
              "zalvo-rindel: " + RecordPath() + " was left by a run stopped while it recorded '" +
                  Today() + " house show' at byte " +
                  std::to_string(std::string(kSmallSeason).size()) + " of " + journal_ +
                  ", but what came before it was edited since. Nothing was changed: check the "
                  "end of " +
                  journal_ + " against the entry in " + RecordPath() + ", then remove " +
                  RecordPath() + ". Nothing was asked or recorded\n");
    EXPECT_EQ(ReadFile(journal_), edited);
    EXPECT_EQ(ReadFile(RecordPath()), record);
  }
}

// A real record left by a killed run, then damaged: cut short at every
// byte, one byte changed at each position, or its path a symbolic link to
// another file (the journal itself, or a file of notes). Beside the whole
// journal the kill left, the same card torn, and the card as an earlier
// version wrote it (no crc: tag), the next card run never loses the card,
// never counts it twice and never says a false thing of it: the whole and
// the earlier card stand, the new card goes after them once (2567.30 -
// 1432.70 = 1134.60), and no run says the card is or is not in the journal;
// the torn card is never built on, and --repair cuts exactly it. A file a
// link names is left as it was.
TEST_F(Record, ADamagedRecordBesideAWholeATornAndAnEarlierJournal) {
  if (!HaveTool("strace")) GTEST_SKIP() << "needs strace";
  SignalledDuringTheWrite(SIGKILL);
  ASSERT_TRUE(fs::exists(RecordPath()));
  const std::string record = ReadFile(RecordPath());
  const std::string whole = ReadFile(journal_);
  ASSERT_TRUE(whole.starts_with(kSmallSeason));
  ASSERT_TRUE(whole.ends_with(std::string(kAfterSmallSeason) + "\n")) << whole;
  const std::size_t seal = whole.rfind(", crc:");
  ASSERT_NE(seal, std::string::npos);
  const std::string earlier = whole.substr(0, seal) + whole.substr(seal + 14);
  // What the repair leaves of the torn journal: all before the card's entry
  // (the declarations its run wrote with it stay).
  const std::string before_card =
      whole.substr(0, whole.rfind("\n" + Today() + " house show\n") + 1);
  ASSERT_EQ(earlier.find("crc:", std::string(kSmallSeason).size()), std::string::npos) << earlier;

  std::vector<std::string> damaged;
  for (std::size_t cut = 0; cut < record.size(); ++cut) damaged.push_back(record.substr(0, cut));
  for (std::size_t at = 0; at < record.size(); ++at) {
    damaged.push_back(record);
    damaged.back()[at] = static_cast<char>(damaged.back()[at] ^ 1);
  }
  const std::string notes = (folder_ / "notes.txt").string();
  // An empty text for a record path that is a link to `journal_`, the
  // notes' text for one that is a link to `notes`.
  damaged.emplace_back();
  damaged.push_back("notes\n");
  const std::size_t links = damaged.size() - 2;

  const auto count = [](const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++found;
    }
    return found;
  };
  const struct {
    const char* name;
    std::string journal;
    bool torn;
  } kJournals[] = {
      {"whole", whole, false},
      {"torn", whole.substr(0, whole.size() - 9), true},
      {"earlier version", earlier, false},
  };
  for (const auto& [name, journal, torn] : kJournals) {
    for (std::size_t i = 0; i < damaged.size(); ++i) {
      WriteFile(journal_, journal);
      fs::remove(RecordPath());
      if (i < links) {
        WriteFile(RecordPath(), damaged[i]);
      } else {
        WriteFile(notes, damaged[i]);
        fs::create_symlink(i == links ? journal_ : notes, RecordPath());
      }
      const ProcessResult next = Card(kHouseShowAfterTotal);
      const std::string now = ReadFile(journal_);
      for (const char* claim : {"not in the journal", "nter it again", "recorded whole"}) {
        EXPECT_EQ(next.errors.find(claim), std::string::npos) << name << " " << i << next.errors;
      }
      if (i > links) {
        EXPECT_EQ(ReadFile(notes), damaged[i]) << name;
      }
      if (torn) {
        EXPECT_EQ(next.status, 1) << name << " " << i << next.errors;
        EXPECT_EQ(now, journal) << name << " " << i;
        EXPECT_NE(next.errors.find("--repair"), std::string::npos)
            << name << " " << i << next.errors;
        const ProcessResult repair = RunPiped("", {.args = {"--journal", journal_, "--repair"}});
        EXPECT_EQ(repair.status, 0) << name << " " << i << repair.errors;
        EXPECT_EQ(ReadFile(journal_), before_card) << name << " " << i;
      } else {
        EXPECT_EQ(next.status, 0) << name << " " << i << next.errors;
        EXPECT_TRUE(now.starts_with(journal)) << name << " " << i;
        EXPECT_EQ(count(now, "= $2567.30\n"), 1u) << name << " " << i;
        EXPECT_TRUE(now.ends_with("    assets:cash                   $-1432.70 = $1134.60\n\n"))
            << name << " " << i << now.substr(journal.size());
        EXPECT_EQ(count(now, "= $1134.60\n"), 1u) << name << " " << i;
      }
      EXPECT_FALSE(fs::exists(fs::symlink_status(RecordPath()))) << name << " " << i;
    }
  }
}

// SIGKILL at random moments of card runs with a long name (a card of about
// 120 KB), each followed by the next run's repair: the journal always holds
// the season and then either nothing more or the card whole.
TEST_F(Record, ASigkillStormLeavesNoTornCard) {
  // The program under its wrapper (wine, for the Windows program, whose
  // command line holds at most 32767 characters), started and killed
  // directly, so that the kill lands at any moment of its run.
  const char* wrapper = std::getenv("ZR_TEST_WRAPPER");
  const bool emulated = wrapper != nullptr && *wrapper != '\0';
  const std::string name(emulated ? 30000 : 120000, 'n');
  const std::string input = kHouseShowAfterTotal;
  std::vector<std::string> command;
  if (emulated) command.push_back(wrapper);
  for (const std::string& word :
       {std::string(BinaryPath()), std::string("-j"), journal_, std::string("--name"), name}) {
    command.push_back(word);
  }
  const auto start = [&] {
    int in[2];
    if (pipe(in) != 0) return pid_t{-1};
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(in[0], STDIN_FILENO);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      close(in[1]);
      std::vector<char*> argv;
      for (std::string& word : command) argv.push_back(word.data());
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    if (write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
      ADD_FAILURE() << "the input was not written";
    }
    close(in[1]);
    return pid;
  };
  // A whole run, timed: the kills land anywhere within its length.
  WriteFile(journal_, kSmallSeason);
  const auto begun = std::chrono::steady_clock::now();
  int status = 0;
  waitpid(start(), &status, 0);
  const auto length = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - begun)
                          .count();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::mt19937 random(20261224);
  int kept = 0, cut = 0, not_written = 0, clean = 0;
  // Fewer under an emulator, whose every run is slower.
  const int kRuns = emulated ? 30 : 200;
  for (int i = 0; i < kRuns; ++i) {
    WriteFile(journal_, kSmallSeason);
    const pid_t pid = start();
    ASSERT_GT(pid, 0);
    usleep(static_cast<useconds_t>(
        std::uniform_int_distribution<long>(0, length + length / 2)(random)));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    const std::string before_repair = ReadFile(journal_);
    // The next run repairs, then records a card of its own from the balance
    // the journal holds: a torn card would stop it.
    const ProcessResult next = Card(kHouseShowAfterTotal);
    const std::string after = ReadFile(journal_);
    ASSERT_EQ(next.status, 0) << i << next.errors;
    ASSERT_TRUE(after.starts_with(kSmallSeason)) << i;
    if (next.errors.find("was recorded whole") != std::string::npos) {
      ++kept;
    } else if (next.errors.find("was cut short") != std::string::npos) {
      ++cut;
      EXPECT_NE(before_repair, std::string(kSmallSeason)) << i;
    } else if (next.errors.find("is not in the journal") != std::string::npos ||
               next.errors.find("zr-rollback does not check") != std::string::npos) {
      ++not_written;
    } else {
      EXPECT_EQ(next.errors, "") << i;
      ++clean;
    }
    // The long card is there whole, or not at all.
    const std::size_t at = after.find(name);
    if (at != std::string::npos) {
      EXPECT_NE(after.find(name + "\n    ; type:house, matches:5", at - 11), std::string::npos)
          << i;
      EXPECT_NE(after.find("= $2567.30\n", at), std::string::npos) << i;
    }
    EXPECT_TRUE(after.ends_with(at == std::string::npos ? std::string(kAfterSmallSeason) + "\n"
                                                        : "= $1134.60\n\n"))
        << i << after.substr(after.size() - 200);
    EXPECT_FALSE(fs::exists(RecordPath())) << i;
  }
  std::printf(
      "SIGKILL storm: %d runs of about %ld us; the next run kept %d whole cards, cut back %d "
      "torn ones, found %d records of cards not written, and %d runs had left no record\n",
      kRuns, static_cast<long>(length), kept, cut, not_written, clean);
  EXPECT_EQ(kept + cut + not_written + clean, kRuns);
}

// SIGKILL right after the report, while the card is recorded (the Windows
// program under wine too), then the next run: it repairs from the record
// what the kill left, and records its own card after it.
TEST_F(Record, AKillWhileTheCardIsRecordedIsRepaired) {
  const std::string name(30000, 'n');
  int records = 0;
  constexpr int kRuns = 20;
  for (int i = 0; i < kRuns; ++i) {
    WriteFile(journal_, kSmallSeason);
    RunPiped(kHouseShowAfterTotal, {.args = {"-j", journal_, "--name", name},
                                    .on_output = [i](const std::string& output, int pid) {
                                      if (!output.ends_with(kReportDone)) return true;
                                      usleep(static_cast<useconds_t>(1000 * (i % 5)));
                                      kill(pid, SIGKILL);
                                      return false;
                                    }});
    if (fs::exists(RecordPath())) ++records;
    const ProcessResult next = Card(kHouseShowAfterTotal);
    ASSERT_EQ(next.status, 0) << i << next.errors;
    const std::string after = ReadFile(journal_);
    ASSERT_TRUE(after.starts_with(kSmallSeason)) << i;
    const std::size_t at = after.find(name);
    if (at != std::string::npos) {
      EXPECT_NE(after.find("= $2567.30\n\n", at), std::string::npos) << i;
      EXPECT_TRUE(after.ends_with("= $1134.60\n\n")) << i;
    } else {
      EXPECT_TRUE(after.ends_with(std::string(kAfterSmallSeason) + "\n")) << i;
    }
    EXPECT_FALSE(fs::exists(RecordPath())) << i;
  }
  std::printf("killed while recording: %d runs, %d left a rollback record\n", kRuns, records);
}

// A new journal is made whole when its card is recorded and its name saved
// in the folder: a folder that cannot be synced or opened records nothing
// and leaves no journal.
TEST_F(Record, ANewJournalsFolderThatWillNotSyncOrOpen) {
  if (!HaveTool("strace")) GTEST_SKIP() << "needs strace";
  // A new journal's fsyncs: the file, its rollback record and the folder,
  // then the folder once the journal has its name.
  ProcessResult run = Card(kHouseShow, UnderStrace("error=EIO:when=4"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "zalvo-rindel: could not save the name of the new journal " + journal_ +
                            " in its folder (Input/output error); it was removed again\n"
                            "zalvo-rindel: nothing was recorded in " +
                            journal_ + "\n");
  EXPECT_FALSE(fs::exists(journal_));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 0);

  // Every open of the folder fails as when the run has no descriptor left.
  run = Card(kHouseShow, {.in_child = NoLeakCheck,
                          .wrapper = {"strace", "-f", "-o", "/dev/null", "-P", folder_.string(),
                                      "-e", "trace=openat", "-e", "inject=openat:error=EMFILE"}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors,
            "zalvo-rindel: cannot open the folder of " + journal_ + ": Too many open files\n");
  EXPECT_FALSE(fs::exists(journal_));
}

// No journal exists before the first card is recorded: a run killed while
// it asks, or two runs that both fail, leave nothing behind; the second of
// two new-journal runs stops before its first question.
TEST_F(Record, NoEmptyJournalIsLeftBehind) {
  int calculator = 0;
  RunFed(
      [&](const std::function<void(std::string_view)>& put) {
        put("5000 3\n");
        put("");
        EXPECT_FALSE(fs::exists(journal_));
        kill(calculator, SIGKILL);
        return false;
      },
      {.args = {"--journal", journal_}, .on_output = [&](const std::string&, int pid) {
         calculator = pid;
         return true;
       }});
  EXPECT_NE(calculator, 0);
  EXPECT_FALSE(fs::exists(journal_));

  ProcessResult second;
  const ProcessResult first = RunFed(
      [&](const std::function<void(std::string_view)>& put) {
        put("5000 3 5\n");
        put("");
        second = Card(kHouseShow);
        return false;  // the first one's input ends: its card is broken
      },
      {.args = {"--journal", journal_}});
  EXPECT_EQ(first.status, 1);
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.errors, "zalvo-rindel: another run is making a new journal in the folder of " +
                               journal_ +
                               "; nothing was asked or recorded. Run this card again when that "
                               "one has finished\n");
  EXPECT_FALSE(fs::exists(journal_));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 0);
}

// A hang-up the parent left ignored (nohup) stays ignored: a new season's
// run goes on and records its card.
TEST_F(Record, AHangUpIgnoredByNohupStaysIgnored) {
  bool sent = false, hung_up = false;
  const ProcessResult run = RunFed(
      [&](const std::function<void(std::string_view)>& put) {
        if (!sent) {
          put("5000 3 5\n");
          put("");
          sent = true;
          return true;
        }
        put("1 1 1 1 1 0 0 1 1 N 0 4 1\n");
        return false;
      },
      {.args = {"--journal", journal_},
       .in_child = [] { signal(SIGHUP, SIG_IGN); },
       .on_output =
           [&](const std::string& output, int pid) {
             if (output.find("What type of card") != std::string::npos && !hung_up) {
               kill(pid, SIGHUP);
               hung_up = true;
             }
             return true;
           }});
  EXPECT_TRUE(hung_up);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(run.output.ends_with(Recorded("$3,567.30")));
}

// A standard stream that is the journal itself is refused before anything
// is written, the greeting included: the dialogue appended to it (>> J), or
// the answers read from it (< J).
TEST_F(Record, AStandardStreamThatIsTheJournal) {
  struct Case {
    const char* name;
    int stream;
    int flags;
    std::vector<std::string> args;
    const char* told;
  };
  const Case kCases[] = {
      {"card, >> J", STDOUT_FILENO, O_WRONLY | O_APPEND, {}, "output"},
      {"card, 2>> J", STDERR_FILENO, O_WRONLY | O_APPEND, {}, "error"},
      {"card, < J", STDIN_FILENO, O_RDONLY, {}, "input"},
      {"undo, >> J", STDOUT_FILENO, O_WRONLY | O_APPEND, {"--undo"}, "output"},
      {"history, >> J", STDOUT_FILENO, O_WRONLY | O_APPEND, {"--history"}, "output"},
  };
  for (const Case& c : kCases) {
    WriteFile(journal_, kSmallSeason);
    const std::string path = journal_;
    const int stream = c.stream, flags = c.flags;
    Invocation invocation{.args = c.args, .in_child = [path, stream, flags] {
                            const int fd = open(path.c_str(), flags);
                            dup2(fd, stream);
                            close(fd);
                          }};
    const ProcessResult run = Card(kHouseShowAfterTotal, invocation);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(ReadFile(journal_), kSmallSeason) << c.name;
    if (stream != STDERR_FILENO) {
      EXPECT_EQ(run.errors,
                "zalvo-rindel: the standard " + std::string(c.told) + " of this run is " +
                    journal_ + " itself: " +
                    (stream == STDIN_FILENO ? "the answers would be read from the journal"
                                            : "what the run writes would go into the journal") +
                    ". Nothing was asked or recorded\n")
          << c.name;
    }
  }
}

// A line without a line feed is never held whole: 400 MiB of one line (a
// sparse file) under a 300 MB address-space limit is refused naming its line,
// by a card run, --undo and --history alike, with no uncaught exception.
TEST_F(Record, ALongLineIsRefusedInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more than the limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer reserves more than the limit";
#endif
#endif
  WriteFile(journal_, std::string(kSmallSeason) + "\n2026-01-04 ");
  ASSERT_EQ(truncate(journal_.c_str(), off_t{400} << 20), 0);
  const std::string season = journal_;
  const auto limited = [] {
    const rlimit memory{300000000, 300000000};
    setrlimit(RLIMIT_AS, &memory);
  };
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"--undo"}, {"--history"}}) {
    Invocation invocation{.args = args, .in_child = limited};
    const ProcessResult run = Card(kHouseShowAfterTotal, invocation);
    const std::string name = args.empty() ? "card" : args[0];
    EXPECT_EQ(run.status, 1) << name << run.errors;
    EXPECT_EQ(run.signal, 0) << name;
    EXPECT_NE(run.errors.find(journal_ +
                              ", line 17: a line longer than 1 MiB (1048576 bytes): no journal "
                              "holds one"),
              std::string::npos)
        << name << run.errors;
    EXPECT_EQ(run.errors.find("internal error"), std::string::npos) << name;
  }
}

// Cards and reversals by their tags only: a hand-written reversal of card A
// is honoured, so --undo reverses B; an entry whose posting holds type:cash
// is no card, for --undo and the history.
TEST_F(Record, CardsAndReversalsByTheirTags) {
  const auto card = [](const std::string& day, const std::string& name) {
    return "\n2026-01-" + day + " " + name +
           "\n    ; type:house, attendance:10\n    income:gate  $-100.00\n"
           "    assets:cash  $100.00\n";
  };
  WriteFile(journal_, std::string(kSmallSeason) + card("04", "card A") + card("05", "card B") +
                          "\n2026-01-06 reversal of card A by hand\n"
                          "    ; reverses:2026-01-04 card A\n"
                          "    income:gate  $100.00\n    assets:cash  $-100.00\n"
                          "\n2026-01-07 cash sale\n    income:gate  $-50.00\n"
                          "    assets:cash  $50.00  ; type:cash\n");
  const ProcessResult history = RunPiped(
      "", {.args = {"-j", journal_, "--history"}, .in_child = [] { setenv("COLUMNS", "100", 1); }});
  EXPECT_EQ(history.status, 0) << history.errors;
  // Cards: the house show, A (reversed, and said so) and B; other entries:
  // the opening, the sponsor, the reversal by hand and the cash sale.
  EXPECT_NE(
      history.output.find("Season: 3 cards (1 reversed) and 4 other entries, change -$850.00\n"
                          "Best card: 2026-01-05 card B, $100.00\n"),
      std::string::npos)
      << history.output;
  // Numbered after kSmallSeason's card, card 1.
  EXPECT_NE(history.output.find("2026-01-04 R #2 card A"), std::string::npos) << history.output;
  EXPECT_NE(history.output.find("2026-01-05   #3 card B"), std::string::npos) << history.output;
  const ProcessResult undo =
      RunPiped("", {.args = {"-j", journal_, "--undo", "--date", "2026-01-08"}});
  EXPECT_EQ(undo.status, 0) << undo.errors;
  EXPECT_NE(ReadFile(journal_).find("2026-01-08=2026-01-05 reversal of card B of 2026-01-05\n"
                                    "    ; reverses:2026-01-05 card B, crc:"),
            std::string::npos)
      << ReadFile(journal_);
}

// What the program writes it reads back: a balance too long for a card's
// assertion on it to be read is refused when the journal is read, before
// any card is built on it; one a little shorter takes cards that the next
// run reads.
TEST_F(Record, ABalanceTooLongToAssertIsRefusedWhenRead) {
  const auto season = [](std::size_t digits) {
    return "2026-01-01 big\n    assets:cash  $" + std::string(digits, '9') + "\n    equity:x\n";
  };
  WriteFile(journal_, season(399));
  ProcessResult run = Card(kHouseShowAfterTotal);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "zalvo-rindel: " + journal_ +
                            ": the balance of assets:cash has 399 characters, too many for an "
                            "entry's assertion on it to be read back (at most 356). Nothing was "
                            "asked or recorded\n");
  EXPECT_EQ(ReadFile(journal_), season(399));
  WriteFile(journal_, season(350));
  for (int card = 0; card < 2; ++card) {
    run = Card(kHouseShowAfterTotal);
    EXPECT_EQ(run.status, 0) << card << run.errors;
  }
}

// A run that takes the lock just after another recorded reads the journal
// as it is once the lock is held (its size too), and works its card from
// the balance the other left: here its lock is held up by strace while the
// first run records.
TEST_F(Record, ARunThatLocksJustAfterAnotherRecordedReadsTheJournalAsItIsThen) {
  if (!HaveTool("strace")) GTEST_SKIP() << "needs strace";
  WriteFile(journal_, kSmallSeason);
  ProcessResult second;
  const ProcessResult first = RunFed(
      [&](const std::function<void(std::string_view)>& put) {
        put("3 5 1 1 1 1\n");
        put("");
        // The second run opens the journal now; its lock waits 1.5 s, while
        // the first records and ends.
        std::thread late([&] {
          second = Card(kHouseShowAfterTotal,
                        {.in_child = NoLeakCheck,
                         .wrapper = {"strace", "-f", "-o", "/dev/null", "-e", "trace=flock", "-e",
                                     "inject=flock:delay_enter=1500000"}});
        });
        usleep(500000);
        put("1 0 0 1 1 N 0 4 1\n");  // the first records
        late.join();
        return false;
      },
      {.args = {"--journal", journal_}});
  EXPECT_EQ(first.status, 0) << first.errors;
  EXPECT_EQ(second.status, 0) << second.errors;
  EXPECT_TRUE(second.output.ends_with(Recorded("$1,134.60"))) << second.output;
}

// Messages true to what happened: a journal that cannot be looked at (every
// stat of it fails) is said to be so, not to be "no regular file".
TEST_F(Record, AJournalThatCannotBeLookedAt) {
  if (!HaveTool("strace")) GTEST_SKIP() << "needs strace";
  WriteFile(journal_, kSmallSeason);
  const ProcessResult run =
      Card(kHouseShowAfterTotal, {.in_child = NoLeakCheck,
                                  .wrapper = {"strace", "-f", "-o", "/dev/null", "-P", journal_,
                                              "-e", "trace=fstat,newfstatat,statx", "-e",
                                              "inject=fstat,newfstatat,statx:error=EIO"}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "zalvo-rindel: cannot open " + journal_ +
                            " for reading and writing: Input/output error\n");
  EXPECT_EQ(ReadFile(journal_), kSmallSeason);
}

// The clean-up removes only this run's own file: a new journal whose
// folder will not sync is removed again, but a file another program put at
// the path meanwhile (while the sync is held up) is left as it is.
TEST_F(Record, TheCleanUpRemovesOnlyThisRunsFile) {
  if (!HaveTool("strace")) GTEST_SKIP() << "needs strace";
  const std::string theirs = "; someone else's\n";
  bool replaced = false;
  const ProcessResult run =
      Card(kHouseShow,
           UnderStrace("error=EIO:delay_enter=1000000:when=4", [&](const std::string& output, int) {
             if (!replaced && output.ends_with(kReportDone)) {
               usleep(400000);  // into the folder's sync
               replaced = fs::remove(journal_);
               WriteFile(journal_, theirs);
             }
             return true;
           }));
  EXPECT_TRUE(replaced) << "the new journal was not there while its folder was synced";
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "zalvo-rindel: could not save the name of the new journal " + journal_ +
                            " in its folder (Input/output error); another program put a file of "
                            "its own at the path meanwhile, which was left as it is\n"
                            "zalvo-rindel: nothing was recorded in " +
                            journal_ + "\n");
  EXPECT_EQ(ReadFile(journal_), theirs);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// A new journal's first card, killed while it is recorded: before the
// journal has its name there is none (the next run says the card is not in
// it); once it has, the next run says the card was recorded.
TEST_F(Record, AKilledFirstCardIsToldByTheNextRun) {
  if (!HaveTool("strace")) GTEST_SKIP() << "needs strace";
  struct Case {
    const char* rule;  // the fsync held up, during which the run is killed
    bool made;
    const char* told;
  };
  const Case kCases[] = {
      {"delay_enter=1500000:when=3", false,
       " was stopped before it made the journal: its first card is not in it, and must be "
       "entered again\n"},
      {"delay_enter=1500000:when=4", true, " before its run was stopped: it is in the journal"},
  };
  for (const Case& c : kCases) {
    fs::remove(journal_);
    bool killed = false;
    Card(kHouseShow, UnderStrace(c.rule, [&](const std::string& output, int pid) {
           if (!killed && output.ends_with(kReportDone)) {
             usleep(400000);
             if (const pid_t child = Calculator(pid); child > 0) {
               kill(child, SIGKILL);
               killed = true;
             }
           }
           return true;
         }));
    ASSERT_TRUE(killed) << c.rule;
    EXPECT_EQ(fs::exists(journal_), c.made) << c.rule;
    EXPECT_TRUE(fs::exists(RecordPath())) << c.rule;
    const ProcessResult next = Card(c.made ? kHouseShowAfterTotal : kHouseShow);
    EXPECT_EQ(next.status, 0) << c.rule << next.errors;
    EXPECT_NE(next.errors.find(c.told), std::string::npos) << c.rule << next.errors;
    EXPECT_TRUE(next.output.ends_with(Recorded(c.made ? "$2,134.60" : "$3,567.30")))
        << c.rule << next.output;
    EXPECT_FALSE(fs::exists(RecordPath())) << c.rule;
  }
}

}  // namespace
}  // namespace zr::testing
