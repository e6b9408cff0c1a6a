// What the end-to-end tests of the season journal share: a fresh folder and
// journal for each test, runs of the calculator on it, the files' bytes and
// the accounting tools.
#ifndef ZR_TESTS_SEASON_FIXTURE_H_
#define ZR_TESTS_SEASON_FIXTURE_H_

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/subprocess.h"
#include "tests/transcript.h"

namespace zr::testing {

namespace fs = std::filesystem;

inline std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  return date;
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A command's standard output and error together, and its exit status.
struct Tool {
  std::string output;
  int status;
};
inline Tool RunTool(const std::string& command) {
  Tool tool{"", -1};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return tool;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) tool.output.append(buffer, n);
  const int status = pclose(pipe);
  tool.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return tool;
}

inline bool HaveTool(const char* name) {
  return RunTool(std::string("command -v ") + name + " >/dev/null").status == 0;
}

class Season : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("zalvo-rindel-season-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    journal_ = (folder_ / "season.journal").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  ProcessResult Card(std::string_view answers, Invocation invocation = {}) {
    invocation.args.insert(invocation.args.begin(), {"--journal", journal_});
    return RunPiped(answers, invocation);
  }

  // kSmallSeason and two house shows after it (kHouseShowAfterTotal): card 2
  // on 2026-01-04 and card 3, named "Jan 5", on 2026-01-05.
  void RecordThreeCards();

  // The questionnaire of a run whose total the journal gave.
  std::string QuestionnaireFromJournal(const std::string& balance) const {
    std::string text = kQuestionnaire;
    const std::string question = "What is your current total ?\n";
    text.insert(text.find(question) + question.size(),
                balance + " (the balance of assets:cash in " + journal_ + ")\n");
    return text;
  }

  // The report of a card to be recorded: its money lines as the journal
  // records them, then where the total is kept.
  std::string JournalReport(const std::string& attendance, const std::string& merchandise,
                            const std::string& gate, const std::string& total) const {
    return "Your attendance was " + attendance + "\nYour merchandise earnings were " + merchandise +
           "\nYour gate for this event was " + gate + "\nYour current total is " + total + "\n" +
           Kept();
  }
  // The report's last line, in place of the reminder to remember the total.
  std::string Kept() const {
    return "The journal " + journal_ +
           " keeps the total for the next card once this card is "
           "recorded.\n";
  }

  // The line after a recorded card, with the journal's new balance.
  std::string Recorded(const std::string& total) const {
    return "This card is recorded in " + journal_ + "; the total is now " + total + "\n";
  }

  // hledger's balance of assets:cash at the end, as plain `hledger balance`
  // shows it.
  std::string HledgerCash() const {
    const Tool tool = RunTool("hledger -f '" + journal_ + "' balance '^assets:cash$' -N");
    const std::size_t start = tool.output.find_first_not_of(' ');
    if (start == std::string::npos) return "";
    return tool.output.substr(start, tool.output.find(' ', start) - start);
  }

  void ExpectToolsAccept() const {
    const Tool check = RunTool("hledger -f '" + journal_ + "' check");
    EXPECT_EQ(check.status, 0) << check.output << ReadFile(journal_);
    const Tool balance = RunTool("ledger -f '" + journal_ + "' balance");
    EXPECT_EQ(balance.status, 0) << balance.output;
    EXPECT_EQ(balance.output.find("rror"), std::string::npos) << balance.output;
  }

  fs::path folder_;
  std::string journal_;
};

inline constexpr char kHouseShow[] = "5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n";
// The same without its first answer, for a journal that gives the total.
inline constexpr char kHouseShowAfterTotal[] = "3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n";
inline const std::string kHouseShowReport = Report("1183", "709.8", "-1432.7", "3567.3");

// A small season, as the program and a bookkeeper write it.
inline constexpr char kSmallSeason[] =
    "2026-01-01 opening balance\n"  // line 1
    "    equity:opening balances  $-5000.00\n"
    "    assets:cash  $5000.00 = $5000.00\n"
    "\n"
    "2026-01-02 house show\n"  // line 5
    "    ; type:house\n"
    "    income:gate  $-2957.50\n"
    "    income:merchandise  $-709.80\n"
    "    expenses:arena  $5000.00\n"
    "    expenses:advertising  $100.00\n"
    "    assets:cash  $-1432.70 = $3567.30\n"
    "\n"
    "2026-01-03 sponsor\n"  // line 13
    "    assets:cash  $432.70 = $4000.00\n"
    "    income:sponsor\n";

inline void Season::RecordThreeCards() {
  WriteFile(journal_, kSmallSeason);
  ASSERT_EQ(Card(kHouseShowAfterTotal, {.args = {"--date", "2026-01-04"}}).status, 0);
  ASSERT_EQ(
      Card(kHouseShowAfterTotal, {.args = {"--date", "2026-01-05", "--name", "Jan 5"}}).status, 0);
}

// The house show from kSmallSeason's 4000.00: 4000 - 1432.70.
inline constexpr char kAfterSmallSeason[] =
    "    assets:cash                   $-1432.70 = $2567.30\n";
// The end of a journal run's report (Season::Kept without the journal's name).
inline constexpr char kReportDone[] =
    " keeps the total for the next card once this card is recorded.\n";

// In a child run under strace: the leak check of a sanitizer build cannot
// work under ptrace (every other check still does).
inline void NoLeakCheck() { setenv("ASAN_OPTIONS", "detect_leaks=0", 1); }

// A run under strace that injects `rule` into the fsyncs (an strace
// inject= rule), watching the output with `on_output`. An existing
// journal's card makes three: the rollback record, its folder, the journal.
inline Invocation UnderStrace(const std::string& rule,
                              std::function<bool(const std::string&, int)> on_output = {},
                              std::function<void()> in_child = NoLeakCheck) {
  return {.in_child = std::move(in_child),
          .wrapper = {"strace", "-f", "-o", "/dev/null", "-e", "trace=fsync", "-e",
                      "inject=fsync:" + rule},
          .on_output = std::move(on_output)};
}

// The calculator's process under a wrapper's `pid`; 0 once it has ended.
inline pid_t Calculator(int pid) {
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                         "/children");
  pid_t child = 0;
  children >> child;
  return child;
}

// `text` with `from` replaced by `to`.
inline std::string Edited(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

}  // namespace zr::testing

#endif  // ZR_TESTS_SEASON_FIXTURE_H_
