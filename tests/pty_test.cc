// Runs the built calculator on a pseudo-terminal, as a person at a terminal
// would: waits for each prompt before typing, edits with Backspace, ends the
// input with Ctrl-D.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tests/season_fixture.h"
#include "tests/subprocess.h"

namespace zr::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Generous: the sanitizer build starts slowly. Nothing waits this long when
// the calculator behaves.
constexpr std::chrono::seconds kPatience{20};

constexpr char kBackspace = 0x7f;
constexpr char kEndOfInput = 0x04;  // Ctrl-D

class TerminalSession {
 public:
  // `eol`, when not 0, is the terminal's extra line-end character. `command`,
  // when given, is run instead of the calculator alone (its first word the
  // program); `echo` off keeps typed keys off the screen.
  explicit TerminalSession(char eol = 0, std::vector<std::string> command = {}, bool echo = true) {
    // A terminal in canonical mode, as a login shell leaves it; the control
    // characters not set here are disabled.
    termios mode{};
    mode.c_iflag = ICRNL;
    mode.c_oflag = OPOST | ONLCR;
    mode.c_cflag = CS8 | CREAD;
    mode.c_lflag = ICANON | ISIG | (echo ? ECHO | ECHOE : 0);
    mode.c_cc[VERASE] = kBackspace;
    mode.c_cc[VEOF] = kEndOfInput;
    mode.c_cc[VINTR] = 0x03;
    mode.c_cc[VEOL] = static_cast<cc_t>(eol);
    cfsetspeed(&mode, B38400);
    if (command.empty()) command.push_back(BinaryPath());
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_ = forkpty(&master_, nullptr, &mode, nullptr);
    if (pid_ == 0) {
      DefaultSignalsInChild();
      execvp(argv[0], argv.data());
      _exit(127);
    }
  }

  ~TerminalSession() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool started() const { return pid_ > 0; }
  // Sends `signal_number` to the program, as another program would.
  void Signal(int signal_number) { kill(pid_, signal_number); }

  // Reads the screen until `text` appears after `from` (screen offsets), or
  // the deadline passes. The terminal's CR LF line ends are kept.
  bool WaitFor(std::string_view text, std::size_t from = 0) {
    const auto deadline = Clock::now() + kPatience;
    while (screen_.find(text, from) == std::string::npos) {
      if (!ReadSome(deadline)) return false;
    }
    return true;
  }

  void Type(std::string_view keys) {
    while (!keys.empty()) {
      const ssize_t n = write(master_, keys.data(), keys.size());
      if (n < 0 && errno == EINTR) continue;
      ASSERT_GT(n, 0);
      keys.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  // Reads the rest of the screen and returns the exit status, or -1 if the
  // calculator did not finish in time.
  int Finish() {
    const auto deadline = Clock::now() + kPatience;
    while (ReadSome(deadline)) {
    }
    while (Clock::now() < deadline) {
      int status = 0;
      const pid_t done = waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      poll(nullptr, 0, 10);
    }
    return -1;
  }

  const std::string& screen() const { return screen_; }

 private:
  // False at the end of the output (the calculator has closed the terminal)
  // or at the deadline.
  bool ReadSome(Clock::time_point deadline) {
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd fd{master_, POLLIN, 0};
      const int ready = poll(&fd, 1, static_cast<int>(left));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return false;
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;  // EIO once the calculator has exited
      screen_.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  std::string screen_;
};

constexpr char kFirstPrompt[] = "What is your current total ?\r\n";
constexpr char kLastPrompt[] = "2 for newspaper,3 for radio, 4 for TV, 5 for all\r\n";
constexpr char kHouseShowTotal[] = "Your current total is $3567.3\r\n";
// The same in journal mode, as recorded.
constexpr char kRecordedHouseShowTotal[] = "Your current total is $3,567.30\r\n";
// The end of a journal run's confirmation.
constexpr char kConfirm[] = "? (Answer Y, N, or the number of an answer to change)\r\n";

// The house show after its current total, each answer on its own line.
constexpr std::string_view kHouseShowAnswers[] = {"3", "5", "1", "1", "1", "1", "1", "0",
                                                  "0", "1", "1", "N", "0", "4", "1"};

// A season journal's path in a folder of its own, removed with the journal.
class TempJournal {
 public:
  TempJournal() {
    char folder[] = "/tmp/zalvo-rindel-pty-XXXXXX";
    if (mkdtemp(folder) != nullptr) folder_ = folder;
  }
  ~TempJournal() {
    if (folder_.empty()) return;
    unlink(path().c_str());
    rmdir(folder_.c_str());
  }
  bool made() const { return !folder_.empty(); }
  std::string path() const { return folder_ + "/season.journal"; }
  bool exists() const { return access(path().c_str(), F_OK) == 0; }
  std::string Read() const {
    std::string text;
    if (FILE* file = fopen(path().c_str(), "r")) {
      char buffer[4096];
      std::size_t n;
      while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
      fclose(file);
    }
    return text;
  }

 private:
  std::string folder_;
};

TEST(Terminal, EachPromptIsShownBeforeTheReadWaits) {
  // The end of each question's last line, and the house show's answer to it.
  struct Exchange {
    std::string_view prompt_end;
    std::string_view answer;
  };
  constexpr Exchange kExchanges[] = {
      {"current total ?\r\n", "5000"},
      {"Netbroadcast ?\r\n", "3"},
      {"How many matches did you have ?\r\n", "5"},
      {"five star matches did you have ?\r\n", "1"},
      {"four star matches did you have ?\r\n", "1"},
      {"three star matches did you have ?\r\n", "1"},
      {"two star matches did you have ?\r\n", "1"},
      {"one star matches did you have ?\r\n", "1"},
      {"negative matches did you have ?\r\n", "0"},
      {"DUD matches did you have ?\r\n", "0"},
      {"Gimmick Matches did you have ?\r\n", "1"},
      {"Title Matches did you have ?\r\n", "1"},
      {"(Answer Y or N) ?\r\n", "N"},
      {"titles changed hands ?\r\n", "0"},
      {"9 for WRESTLESTOCK\r\n", "4"},
      {"4 for TV, 5 for all\r\n", "1"},
  };
  TerminalSession session;
  ASSERT_TRUE(session.started());
  std::size_t from = 0;
  for (const Exchange& exchange : kExchanges) {
    // Nothing is typed until the question is on the screen.
    ASSERT_TRUE(session.WaitFor(exchange.prompt_end, from)) << session.screen();
    from = session.screen().size();
    session.Type(std::string(exchange.answer) + "\n");
  }
  EXPECT_EQ(session.Finish(), 0);
  EXPECT_NE(session.screen().find(kHouseShowTotal, from), std::string::npos) << session.screen();
}

TEST(Terminal, BackspaceEditsTheAnswerBeforeEnter) {
  TerminalSession session;
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor(kFirstPrompt)) << session.screen();
  // 50009, rubbed out to 5000; the type typed as 4, changed to 3.
  session.Type(std::string("50009") + kBackspace + "\n");
  session.Type(std::string("4") + kBackspace + "3\n");
  for (std::size_t i = 1; i < std::size(kHouseShowAnswers); ++i) {
    session.Type(std::string(kHouseShowAnswers[i]) + "\n");
  }
  EXPECT_EQ(session.Finish(), 0);
  EXPECT_NE(session.screen().find(kHouseShowTotal), std::string::npos) << session.screen();
}

TEST(Terminal, SeveralAnswersOnOneLine) {
  TerminalSession session;
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor(kFirstPrompt)) << session.screen();
  session.Type("5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n");
  EXPECT_EQ(session.Finish(), 0);
  EXPECT_NE(session.screen().find(kLastPrompt), std::string::npos) << session.screen();
  EXPECT_NE(session.screen().find(kHouseShowTotal), std::string::npos) << session.screen();
}

TEST(Terminal, EndOfInputAtAnEmptyPromptEndsTheDialogue) {
  TerminalSession session;
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor(kFirstPrompt)) << session.screen();
  session.Type(std::string(1, kEndOfInput));
  // The remaining questions go by without waiting; arena 0 (35000 seats)
  // and no advertising: 1750 come, a house gate of -29575.
  EXPECT_EQ(session.Finish(), 1);
  EXPECT_NE(session.screen().find(kLastPrompt), std::string::npos) << session.screen();
  EXPECT_NE(session.screen().find("Your current total is $-29575\r\n"), std::string::npos)
      << session.screen();
}

// Ctrl-D after some characters delivers them without a line end; they answer
// the waiting read, and the input ends in that one press.
TEST(Terminal, EndOfInputAfterCharactersDeliversThemAndEndsTheInput) {
  TerminalSession session;
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor(kFirstPrompt)) << session.screen();
  session.Type(std::string("5000") + kEndOfInput);
  // 5000 - 29575; no second Ctrl-D is needed for the run to finish.
  EXPECT_EQ(session.Finish(), 1);
  EXPECT_NE(session.screen().find("Your current total is $-24575\r\n"), std::string::npos)
      << session.screen();
}

// The same key on the last answer: every answer was read, so the card is
// complete.
TEST(Terminal, EndOfInputAfterTheLastAnswerCompletesTheCard) {
  TerminalSession session;
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor(kFirstPrompt)) << session.screen();
  session.Type("5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4\n");
  ASSERT_TRUE(session.WaitFor(kLastPrompt)) << session.screen();
  session.Type(std::string("1") + kEndOfInput);
  EXPECT_EQ(session.Finish(), 0);
  EXPECT_NE(session.screen().find(kHouseShowTotal), std::string::npos) << session.screen();
}

// A terminal set to end lines also at another character delivers such a line
// without a line feed; that is a whole line, not the end of the input.
TEST(Terminal, ExtraLineEndCharacterIsNoEndOfInput) {
  TerminalSession session('\t');
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor(kFirstPrompt)) << session.screen();
  session.Type("5000\t");
  ASSERT_TRUE(session.WaitFor("Netbroadcast ?\r\n")) << session.screen();
  session.Type("3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n");
  EXPECT_EQ(session.Finish(), 0);
  EXPECT_NE(session.screen().find(kHouseShowTotal), std::string::npos) << session.screen();
}

// Answers typed ahead for a run whose reading failed are thrown away when it
// ends, so the shell after it never runs them as commands. Here `cat` plays
// the shell: it shows whatever the calculator left unread at the terminal.
TEST(Terminal, TypedAheadAnswersOfABrokenCardDoNotReachTheNextProgram) {
  TerminalSession session(
      0,
      {"/bin/sh", "-c", "\"$0\" >/dev/null 2>&1; echo \"status $?\"; echo left:; cat; echo :end",
       BinaryPath()},
      /*echo=*/false);
  ASSERT_TRUE(session.started());
  // The first answer fails; the next lines are typed before the run ends.
  session.Type("$5000\n3\n5\necho LEAKED\n");
  ASSERT_TRUE(session.WaitFor("left:\r\n")) << session.screen();
  session.Type(std::string(1, kEndOfInput));
  EXPECT_EQ(session.Finish(), 0);
  EXPECT_NE(session.screen().find("status 1\r\nleft:\r\n:end\r\n"), std::string::npos)
      << session.screen();
}

// In journal mode a person at the terminal who mistypes an answer is asked
// again: the hint, then the question anew, and the card goes on.
TEST(Terminal, JournalModeAsksAgainAfterAnAnswerThatIsNoNumber) {
  const TempJournal temp;
  ASSERT_TRUE(temp.made());
  const std::string journal = temp.path();
  {
    TerminalSession session(0, {BinaryPath(), "--journal", journal});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.WaitFor(kFirstPrompt)) << session.screen();
    std::size_t from = session.screen().size();
    session.Type("5,000 and the rest of the line\n");
    ASSERT_TRUE(
        session.WaitFor("zalvo-rindel: \"5,000\" is not a number; type it plainly, like 5000\r\n"
                        "What is your current total ?\r\n",
                        from))
        << session.screen();
    session.Type("5000\n");
    ASSERT_TRUE(session.WaitFor("Netbroadcast ?\r\n")) << session.screen();
    from = session.screen().size();
    session.Type("$3\n");
    ASSERT_TRUE(
        session.WaitFor("\"$3\" is not a number; type 1 to 4: 1 PPV, 2 TV, 3 house, 4 "
                        "internet\r\n"
                        "What type of card was this ? 1 for PPV\r\n"
                        "2 for TV,3 for house, or 4 for Netbroadcast ?\r\n",
                        from))
        << session.screen();
    // An arena size that is no size is asked again, naming what it takes.
    session.Type("3 5 1 1 1 1 1 0 0 1 1 N 0 22\n");
    ASSERT_TRUE(
        session.WaitFor("zalvo-rindel: \"22\" is not one of the answers; type 1 to 9: 1 bingo "
                        "hall, 2 high school gym, 3 small auditorium, 4 small local arena, 5 "
                        "small sports complex, 6 normal sports complex, 7 large sports complex, 8 "
                        "massive dome stadium, 9 WRESTLESTOCK\r\nWhat was the size ?",
                        from))
        << session.screen();
    session.Type("4 1\n");
    const std::string confirm = "Record this card in " + journal + kConfirm;
    ASSERT_TRUE(session.WaitFor(kRecordedHouseShowTotal)) << session.screen();
    ASSERT_TRUE(session.WaitFor(confirm)) << session.screen();
    from = session.screen().size();
    session.Type("maybe\n");
    ASSERT_TRUE(
        session.WaitFor("zalvo-rindel: \"maybe\" is not one of the answers; type Y or N, or the "
                        "number of an answer to change (0 to 15)\r\n" +
                            confirm,
                        from))
        << session.screen();
    session.Type("yes\n");
    EXPECT_EQ(session.Finish(), 0);
    EXPECT_NE(session.screen().find("This card is recorded in " + journal +
                                    "; the total is now $3,567.30\r\n"),
              std::string::npos)
        << session.screen();
  }
  const std::string recorded = temp.Read();
  EXPECT_NE(recorded.find("= $3567.30\n"), std::string::npos) << recorded;
}

// One exchange at the terminal: once `wait_for` is on the screen (after the
// last exchange's), `type` is typed.
struct Step {
  std::string wait_for;
  std::string type;
};

// Plays `steps` in turn on `session`.
void Play(TerminalSession& session, const std::vector<Step>& steps) {
  std::size_t from = 0;
  for (const Step& step : steps) {
    ASSERT_TRUE(session.WaitFor(step.wait_for, from)) << session.screen();
    from = session.screen().find(step.wait_for, from) + step.wait_for.size();
    session.Type(step.type);
  }
}

// Records the worked house show from 5000 as the first card of a season at
// the terminal, confirmed with "y".
void RecordHouseShow(const std::string& journal) {
  TerminalSession session(0, {BinaryPath(), "--journal", journal});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor(kFirstPrompt)) << session.screen();
  session.Type("5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n");
  ASSERT_TRUE(session.WaitFor(kConfirm)) << session.screen();
  session.Type("y\n");
  ASSERT_EQ(session.Finish(), 0);
}

// Ctrl-C during the first card of a new season leaves no journal behind
// (none is made before the card is recorded); a journal that held a season
// before is left as it was.
TEST(Terminal, InterruptedJournalRunLeavesTheJournalAsItWas) {
  const TempJournal temp;
  ASSERT_TRUE(temp.made());
  const auto interrupt_second_question = [&temp] {
    TerminalSession session(0, {BinaryPath(), "--journal", temp.path()});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.WaitFor("Netbroadcast ?\r\n")) << session.screen();
    EXPECT_TRUE(temp.exists());        // made, and locked, for the run
    session.Type("\x03");              // Ctrl-C: SIGINT
    EXPECT_EQ(session.Finish(), 130);  // 128 + SIGINT, and said
    EXPECT_NE(session.screen().find("zalvo-rindel: interrupted; nothing was recorded in " +
                                    temp.path() + "\r\n"),
              std::string::npos)
        << session.screen();
  };
  {
    TerminalSession session(0, {BinaryPath(), "--journal", temp.path()});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.WaitFor(kFirstPrompt)) << session.screen();
    session.Type("5000\n");
    ASSERT_TRUE(session.WaitFor("Netbroadcast ?\r\n")) << session.screen();
    EXPECT_FALSE(temp.exists());
    session.Type("\x03");
    EXPECT_EQ(session.Finish(), 130);
  }
  EXPECT_FALSE(temp.exists()) << "an empty journal was left behind";

  // A season of one card, then a second card interrupted: the same bytes.
  RecordHouseShow(temp.path());
  const std::string season = temp.Read();
  ASSERT_NE(season.find("= $3567.30\n"), std::string::npos) << season;
  interrupt_second_question();
  EXPECT_EQ(temp.Read(), season);
}

// At a terminal the booker confirms the card: No, or the end of the input,
// records nothing (status 1); answers that contradict each other are shown
// before the question.
TEST(Terminal, JournalModeRecordsOnlyAConfirmedCard) {
  const TempJournal temp;
  ASSERT_TRUE(temp.made());
  for (const char* answer : {"N\n", "no\n", "\x04"}) {
    TerminalSession session(0, {BinaryPath(), "--journal", temp.path()});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.WaitFor(kFirstPrompt)) << session.screen();
    // Two five-star, one four-star and one three-star match of three.
    session.Type("5000 3 3 2 1 1 0 0 0 0 0 0 N 0 4 1\n");
    ASSERT_TRUE(
        session.WaitFor("zalvo-rindel: this card has more five- to one-star matches (4) "
                        "than matches (3)\r\nRecord this card in " +
                        temp.path() + kConfirm))
        << session.screen();
    session.Type(answer);
    EXPECT_EQ(session.Finish(), 1) << answer;
    EXPECT_NE(session.screen().find("nothing was recorded in " + temp.path() +
                                    ": the card was not confirmed"),
              std::string::npos)
        << session.screen();
    EXPECT_FALSE(temp.exists()) << "a new journal was left behind";
  }
}

// At a terminal the card's answers are listed after the report, and the
// confirmation also takes the number of one to change: it is asked again
// (a new type with its broadcast questions), the card worked out again, and
// the list and the confirmation follow. Y is refused while a contradiction
// stands.
TEST(Terminal, TheBookerReviewsAndCorrectsTheCard) {
  struct Case {
    const char* name;
    const char* card;  // after the first prompt
    std::vector<Step> steps;
    int status;
    std::vector<std::string> recorded;  // in the journal
  };
  const std::string confirm = kConfirm;
  const Case kCases[] = {
      {"a count changed",
       "5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n",
       // No advertising: the report again, as a plain run of the same
       // answers with 0 for the fliers reports it ($2117.3).
       {{"15  Advertising             1 (fliers)\r\n", ""},
        {confirm, "15\n"},
        {"5 for all\r\n", "0\n"},
        {"15  Advertising             0 (none)\r\n", ""},
        {confirm, "y\n"}},
       0,
       {"advertising:0,", "= $2117.30\n"}},
      {"the card type changed: the channel is asked",
       "5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n",
       {{" 1  Card type               3 (house)\r\n", ""},
        {confirm, "1\n"},
        {"Netbroadcast ?\r\n", "2\n"},
        {"4 for a major network i.e. NBC\r\n", "3\n"},
        {"Your TV Revenue was $", ""},
        {"16  Channel                 3 (major cable station)\r\n", ""},
        {confirm, "Y\n"}},
       0,
       {"; type:tv,", "station:3,", "income:television"}},
      {"a contradiction, refused, then mended",
       // 3 five-star matches of 2; 2 titles changed hands and no title match.
       "5000 3 2 3 0 0 0 0 0 0 0 0 N 2 4 1\n",
       {{"than title matches, the heavyweight one included (0)\r\n", ""},
        {confirm, "Y\n"},
        {"zalvo-rindel: this card cannot be recorded while it has more five- to one-star "
         "matches (3) than matches (2), and more titles changed hands (2) than title "
         "matches, the heavyweight one included (0): type the number of an answer to change "
         "it, or N\r\n",
         ""},
        {confirm, "3\n"},
        {"five star matches did you have ?\r\n", "2\n"},
        {" 3  Five-star matches       2\r\n", ""},
        {confirm, "13\n"},
        {"titles changed hands ?\r\n", "0\n"},
        {"13  Titles changed hands    0\r\n", ""},
        {confirm, "Y\n"}},
       0,
       {"matches:2, five:2,", "change:0,"}},
      {"the end of the input while an answer is asked again",
       "5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n",
       {{confirm, "2\n"}, {"How many matches did you have ?\r\n", "\x04"}},
       1,
       {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const TempJournal temp;
    ASSERT_TRUE(temp.made());
    TerminalSession session(0, {BinaryPath(), "--journal", temp.path()});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.WaitFor(kFirstPrompt)) << session.screen();
    session.Type(c.card);
    Play(session, c.steps);
    EXPECT_EQ(session.Finish(), c.status) << session.screen();
    const std::string journal = temp.Read();
    for (const std::string& part : c.recorded) {
      EXPECT_NE(journal.find(part), std::string::npos) << part << "\n" << journal;
    }
    if (c.status != 0) {
      EXPECT_FALSE(temp.exists()) << journal;
    }
  }
}

// --undo at a terminal asks nothing but its confirmation.
TEST(Terminal, UndoIsConfirmed) {
  const TempJournal temp;
  ASSERT_TRUE(temp.made());
  RecordHouseShow(temp.path());
  const std::string season = temp.Read();
  for (const char* answer : {"n\n", "Y\n"}) {
    TerminalSession session(0, {BinaryPath(), "--journal", temp.path(), "--undo"});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.WaitFor("The last card not yet reversed: " + Today() +
                                " house show (house), change -$1,432.70\r\n"
                                "Taking it back brings the total from $3,567.30 to $5,000.00\r\n"
                                "Record its reversal in " +
                                temp.path() + "? (Answer Y or N)\r\n"))
        << session.screen();
    session.Type(answer);
    if (answer[0] == 'n') {
      EXPECT_EQ(session.Finish(), 1);
      EXPECT_EQ(temp.Read(), season);
    } else {
      EXPECT_EQ(session.Finish(), 0);
      EXPECT_NE(session.screen().find("is recorded in " + temp.path() +
                                      "; the total is now $5,000.00\r\n"),
                std::string::npos)
          << session.screen();
    }
  }
}

// The confirmation counts only what is typed once it is shown: a Y typed
// ahead on the answers' line, before the report and the contradiction it
// would confirm, is discarded, and the run says so.
TEST(Terminal, AConfirmationTypedAheadIsDiscarded) {
  const TempJournal temp;
  ASSERT_TRUE(temp.made());
  RecordHouseShow(temp.path());
  const std::string season = temp.Read();
  TerminalSession session(0, {BinaryPath(), "--journal", temp.path()});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor("What type of card")) << session.screen();
  session.Type("3 5 6 0 0 0 0 0 0 0 0 N 0 4 1 Y\n");
  ASSERT_TRUE(
      session.WaitFor("zalvo-rindel: what was typed ahead of the next question was "
                      "discarded: answer it now\r\nRecord this card in " +
                      temp.path() + kConfirm))
      << session.screen();
  session.Type("n\n");
  EXPECT_EQ(session.Finish(), 1);
  EXPECT_EQ(temp.Read(), season);
}

// The journal rewritten in place, keeping its size, while the confirmation
// waits: the card is not recorded.
TEST(Terminal, AnEditWhileTheConfirmationWaitsIsSeen) {
  const TempJournal temp;
  ASSERT_TRUE(temp.made());
  RecordHouseShow(temp.path());
  std::string season = temp.Read();
  TerminalSession session(0, {BinaryPath(), "--journal", temp.path()});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor("What type of card")) << session.screen();
  session.Type("3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n");
  ASSERT_TRUE(session.WaitFor(kConfirm)) << session.screen();
  season.replace(season.find("opening balance"), 1, "O");
  if (FILE* file = fopen(temp.path().c_str(), "w")) {
    fwrite(season.data(), 1, season.size(), file);
    fclose(file);
  }
  session.Type("y\n");
  EXPECT_EQ(session.Finish(), 1);
  EXPECT_NE(session.screen().find("rewritten in place: the same size, other bytes"),
            std::string::npos)
      << session.screen();
  EXPECT_EQ(temp.Read(), season);
}

// At a terminal a plan asks an answer that is not one of its question's
// again, as a recorded card does, and then writes the plan; the arena and
// the advertising are never asked.
TEST(Terminal, APlanAsksAWrongAnswerAgain) {
  TerminalSession session(0, {BinaryPath(), "--plan"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor("Netbroadcast ?\r\n")) << session.screen();
  const std::size_t from = session.screen().size();
  session.Type("7\n");
  ASSERT_TRUE(session.WaitFor("What type of card was this ? 1 for PPV\r\n", from))
      << session.screen();
  session.Type("3 0 0 0 0 0 0 0 0 0 0 N 0\n");
  EXPECT_EQ(session.Finish(), 0);
  const std::string& screen = session.screen();
  EXPECT_NE(screen.find("Change           $346,500.00\r\n"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("What was the size ?"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("How much advertising"), std::string::npos) << screen;
}

// A card stopped before it is recorded says so and records nothing: the end
// of the input (Ctrl-D) mid-card stops at its question, with no report of
// answers never given; an interrupt, a kill or a hang-up, mid-card or at the
// confirmation, ends the run with 128 plus its number.
TEST(Terminal, ACardStoppedBeforeItIsRecordedSaysSo) {
  struct Case {
    const char* name;
    const char* typed;     // after the first question is on the screen
    const char* wait_for;  // then, once this is on the screen,
    int signal_number;     // this signal is sent (0: Ctrl-D is typed)
    int status;
    std::string said;
  };
  const TempJournal temp;
  ASSERT_TRUE(temp.made());
  RecordHouseShow(temp.path());
  const std::string season = temp.Read();
  const std::string interrupted =
      "zalvo-rindel: interrupted; nothing was recorded in " + temp.path() + "\r\n";
  const Case kCases[] = {
      {"Ctrl-D mid-card", "3\n5\n", "How many five star matches did you have ?\r\n", 0, 1,
       "zalvo-rindel: The input ended at the question of \"How many five star matches did you "
       "have ?\"; nothing was recorded.\r\n"},
      {"Ctrl-C mid-card", "3\n5\n", "How many five star matches did you have ?\r\n", SIGINT, 130,
       interrupted},
      {"Ctrl-C at the confirmation", "3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n", kConfirm, SIGINT, 130,
       interrupted},
      {"SIGTERM at the confirmation", "3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n", kConfirm, SIGTERM, 143,
       interrupted},
      {"a hang-up mid-card", "3\n", "How many matches did you have ?\r\n", SIGHUP, 129,
       interrupted},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TerminalSession session(0, {BinaryPath(), "--journal", temp.path()});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.WaitFor("What type of card")) << session.screen();
    session.Type(c.typed);
    ASSERT_TRUE(session.WaitFor(c.wait_for)) << session.screen();
    if (c.signal_number == SIGINT) {
      session.Type("\x03");  // through the terminal, as a person does
    } else if (c.signal_number != 0) {
      session.Signal(c.signal_number);
    } else {
      session.Type(std::string(1, kEndOfInput));
    }
    EXPECT_EQ(session.Finish(), c.status) << session.screen();
    const std::string& screen = session.screen();
    EXPECT_TRUE(screen.ends_with(c.said)) << screen;
    if (c.signal_number == 0) {
      EXPECT_EQ(screen.find("How many four star"), std::string::npos) << screen;
      EXPECT_EQ(screen.find("Your attendance"), std::string::npos) << screen;
    }
    EXPECT_EQ(temp.Read(), season);
  }
}

// At a terminal a word where a number belongs is asked again with a hint that
// fits the question: the card type's codes, a count's whole number, the arena
// size's codes, the advertising's, and Y or N.
TEST(Terminal, TheHintsFitTheirQuestions) {
  const TempJournal temp;
  ASSERT_TRUE(temp.made());
  RecordHouseShow(temp.path());
  TerminalSession session(0, {BinaryPath(), "--journal", temp.path()});
  ASSERT_TRUE(session.started());
  const std::vector<Step> kSteps = {
      {"Netbroadcast ?\r\n", "two\n"},
      {"zalvo-rindel: \"two\" is not a number; type 1 to 4: 1 PPV, 2 TV, 3 house, 4 "
       "internet\r\nWhat type of card was this ? 1 for PPV\r\n2 for TV,3 for house, or 4 for "
       "Netbroadcast ?\r\n",
       "3\nfive\n"},
      {"zalvo-rindel: \"five\" is not a number; type a whole number, like 3\r\n"
       "How many matches did you have ?\r\n",
       "5 1 1 1 1 1 0 0 1 1 perhaps\n"},
      {"zalvo-rindel: \"perhaps\" is not one of the answers; type Y or N\r\n"
       "Was there a heavyweight title match (Answer Y or N) ?\r\n",
       "N 0 big\n"},
      {"zalvo-rindel: \"big\" is not a number; type 1 to 9: 1 bingo hall, 2 high school gym, 3 "
       "small auditorium, 4 small local arena, 5 small sports complex, 6 normal sports complex, "
       "7 large sports complex, 8 massive dome stadium, 9 WRESTLESTOCK\r\n",
       "4 fliers\n"},
      {"zalvo-rindel: \"fliers\" is not a number; type 0 to 5: 0 none, 1 fliers, 2 newspaper, 3 "
       "radio, 4 TV, 5 all\r\n",
       "1\n"},
      {kConfirm, "N\n"},
  };
  Play(session, kSteps);
  EXPECT_EQ(session.Finish(), 1);
}

// On a later card of the season the answers keep the numbers they have on
// the first (the card type 1, the advertising 15), and a late card is said
// before the first question and again at the confirmation, in the same words.
TEST(Terminal, ALaterCardKeepsTheNumbersAndALateOneIsSaid) {
  const TempJournal temp;
  ASSERT_TRUE(temp.made());
  {
    // A season whose latest entry is 2026-12-26.
    FILE* file = fopen(temp.path().c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs(
        "2026-12-01 opening balance\n    equity:opening balances  $-5000.00\n"
        "    assets:cash  $5000.00 = $5000.00\n\n2026-12-26 sponsor\n    assets:cash  $100.00\n"
        "    income:sponsor\n",
        file);
    fclose(file);
  }
  const std::string late =
      "The show was on 2026-12-15; the season's latest entry is 2026-12-26, so it is recorded "
      "at the end, dated 2026-12-26, with 2026-12-15 as its show date.\r\n";
  TerminalSession session(0, {BinaryPath(), "--journal", temp.path(), "--date", "2026-12-15"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor(late + "What is your current total ?\r\n")) << session.screen();
  session.Type("3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n");
  ASSERT_TRUE(session.WaitFor(kConfirm)) << session.screen();
  const std::string& screen = session.screen();
  const std::size_t list = screen.find("The card's answers");
  ASSERT_NE(list, std::string::npos) << screen;
  EXPECT_NE(screen.find("\r\n 1  Card type               3 (house)\r\n", list), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("\r\n15  Advertising             1 (fliers)\r\n" + late +
                            "Record this card in " + temp.path() + kConfirm,
                        list),
            std::string::npos)
      << screen;
  EXPECT_EQ(screen.find(" 0  ", list), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Current total", list), std::string::npos) << screen;
  session.Type("Y\n");
  EXPECT_EQ(session.Finish(), 0);
  EXPECT_NE(temp.Read().find("\n2026-12-26=2026-12-15 house show\n"), std::string::npos)
      << temp.Read();
}

// At a terminal --amend lists the card's answers as they stand and takes
// changes by number as a card's review does: a changed count, a new card
// type with its channel, a contradiction refused then mended, N, the end of
// the input. The corrected report says the change as it was and is now; a
// confirmed amendment is recorded, and --undo right after takes it back
// alone. By hand: without its fliers the house show draws 683, a change of
// -2882.70 (1707.50 + 409.80 - 5000).
TEST(Terminal, AnAmendmentIsReviewedAndConfirmed) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int status;
    std::string said;  // at the end
  };
  const std::string confirm =
      std::string("? (Answer Y, N, or the number of an answer to change)\r\n");
  const Case kCases[] = {
      {"a count changed",
       {{"15  Advertising             1 (fliers)\r\n", ""},
        {confirm, "15\n"},
        {"5 for all\r\n", "0\n"},
        {"Your gate for this event was -$2,882.70\r\nYour current total is $2,117.30\r\n"
         "The change of card 1 was -$1,432.70, now -$2,882.70.\r\n",
         ""},
        {confirm, "Y\n"}},
       0,
       "; the total is now $2,117.30\r\n"},
      {"the card type changed, then N",
       {{confirm, "1\n"},
        {"Netbroadcast ?\r\n", "2\n"},
        {"4 for a major network i.e. NBC\r\n", "3\n"},
        {"16  Channel                 3 (major cable station)\r\n", ""},
        {confirm, "N\n"}},
       1,
       ": the amendment was not confirmed\r\n"},
      {"a contradiction refused, then mended back to the card as it was",
       {{confirm, "2\n"},
        {"How many matches did you have ?\r\n", "0\n"},
        {"zalvo-rindel: this card has more five- to one-star matches (5) than matches (0)\r\n", ""},
        {confirm, "Y\n"},
        {"this card cannot be recorded while it has more five- to one-star matches (5) than "
         "matches (0)",
         ""},
        {confirm, "2\n"},
        {"How many matches did you have ?\r\n", "5\n"},
        {confirm, "Y\n"}},
       1,
       "so there is nothing to amend\r\n"},
      {"the end of the input", {{confirm, "\x04"}}, 1, ": the amendment was not confirmed\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const TempJournal temp;
    ASSERT_TRUE(temp.made());
    RecordHouseShow(temp.path());
    const std::string season = temp.Read();
    TerminalSession session(0, {BinaryPath(), "--journal", temp.path(), "--amend=1"});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.WaitFor("Card 1 of " + temp.path() + ": " + Today() +
                                " house show (house), its change -$1,432.70\r\n"))
        << session.screen();
    Play(session, c.steps);
    EXPECT_EQ(session.Finish(), c.status) << session.screen();
    EXPECT_TRUE(session.screen().ends_with(c.said)) << session.screen();
    if (c.status != 0) {
      EXPECT_EQ(temp.Read(), season);
      continue;
    }
    EXPECT_NE(temp.Read().find("advertising:0, attendance:683, crc:"), std::string::npos)
        << temp.Read();
    // --undo right after takes back the amendment alone.
    TerminalSession undo(0, {BinaryPath(), "--journal", temp.path(), "--undo"});
    ASSERT_TRUE(undo.started());
    ASSERT_TRUE(undo.WaitFor("The last entry not yet reversed: the amendment of card 1 (" +
                             Today() + " house show), entered " + Today() +
                             ", change -$1,450.00; taken back alone, the card stands as it did "
                             "before it\r\nTaking it back brings the total from $2,117.30 to "
                             "$3,567.30\r\n"))
        << undo.screen();
    undo.Type("y\n");
    EXPECT_EQ(undo.Finish(), 0);
    EXPECT_TRUE(temp.Read().ends_with("    assets:cash                   $1450.00 = $3567.30\n\n"))
        << temp.Read();
  }
}

}  // namespace
}  // namespace zr::testing
