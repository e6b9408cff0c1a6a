// The command line and the standard error of the built calculator: the
// options, usage errors, what a broken card tells the user, and the ways the
// standard streams can be left by the parent process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/subprocess.h"
#include "tests/transcript.h"

namespace zr::testing {
namespace {

constexpr char kHouseShow[] = "5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n";
constexpr char kNotValid[] =
    "zalvo-rindel: the answers after it were not read, so the total above is not a valid card; "
    "do not carry it to the next card\n";
constexpr char kTryHelp[] = "Try 'zalvo-rindel --help' for more information.\n";

TEST(CommandLine, HelpAndVersion) {
  for (const char* help : {"--help", "-h"}) {
    const ProcessResult run = RunPiped("", {.args = {help}});
    EXPECT_EQ(run.status, 0) << help;
    EXPECT_TRUE(run.output.starts_with("Usage: zalvo-rindel [OPTION]...\n")) << run.output;
    EXPECT_NE(run.output.find("\n  -h, --help "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\n      --version "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\n  -j, --journal=FILE "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\n      --history "), std::string::npos) << run.output;
    EXPECT_TRUE(run.output.ends_with("Full documentation: man zalvo-rindel\n")) << run.output;
    EXPECT_EQ(run.errors, "") << help;
  }
  const ProcessResult run = RunPiped("", {.args = {"--version"}});
  EXPECT_EQ(run.status, 0);
  // The version is the project's own, handed to the tests by the build.
  EXPECT_TRUE(run.output.starts_with("zalvo-rindel " ZR_VERSION "\nCopyright (c) ")) << run.output;
  EXPECT_NE(run.output.find("the zalvo-rindel authors\nLicense MIT"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.errors, "");
}

TEST(CommandLine, UsageErrorsStopBeforeAnyQuestion) {
  struct Case {
    std::vector<std::string> args;
    const char* problem;
  };
  const Case kCases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"card.txt"}, "extra operand 'card.txt'"},
      {{"--help", "card.txt"}, "extra operand 'card.txt'"},
      {{"--version=2"}, "option '--version=2' takes no argument"},
      {{"--journal"}, "option '--journal' needs an argument (a FILE)"},
      {{"-j"}, "option '-j' needs an argument (a FILE)"},
      // Each option is named as it was typed, wherever it stands among the
      // operands, and an abbreviation by what it abbreviates.
      {{"extra", "--bogus"}, "unknown option '--bogus'"},
      {{"extra", "-j"}, "option '-j' needs an argument (a FILE)"},
      {{"foo", "--version=2"}, "option '--version=2' takes no argument"},
      {{"--da"}, "option '--da' needs an argument (a date, YYYY-MM-DD)"},
      {{"-j", "s.journal", "--nam"}, "option '--nam' needs an argument (a TEXT)"},
      {{"--hist=1"}, "option '--hist=1' takes no argument"},
      {{"--h"}, "option '--h' is ambiguous: it may be '--history' or '--help'"},
      {{"--=x"}, "unknown option '--=x'"},
      {{"-hx"}, "unknown option '-x'"},
      {{"--", "--help"}, "extra operand '--help'"},
      {{"-"}, "extra operand '-'"},
      {{"--undo", "x", "-j", "s.journal"}, "extra operand 'x'"},
      {{"--repair"}, "option '--repair' needs '--journal FILE'"},
      {{"-j", "s.journal", "--repair", "--undo"},
       "option '--repair' only repairs the journal: it takes no other season option"},
      {{"--rep"}, "option '--rep' is ambiguous: it may be '--repair' or '--report'"},
  };
  for (const Case& c : kCases) {
    const ProcessResult run = RunPiped(kHouseShow, {.args = c.args});
    EXPECT_EQ(run.status, 2) << c.problem;
    EXPECT_EQ(run.output, "") << c.problem;
    EXPECT_EQ(run.errors, std::string("zalvo-rindel: ") + c.problem + "\n" + kTryHelp);
  }
}

// The standard output of a broken card is the Part's report (the end-to-end
// tables check it); the standard error says which answer broke it.
TEST(BrokenCard, TheStandardErrorNamesTheQuestion) {
  struct Case {
    const char* input;
    std::string errors;
  };
  const Case kCases[] = {
      {kHouseShow, ""},
      {"5,000\n3\n",
       "zalvo-rindel: the answer to \"What type of card was this ? 1 for PPV\" could not be read: "
       "\",000\" is not a number\n"},
      {"$5000\n3\n",
       "zalvo-rindel: the answer to \"What is your current total ?\" could not be read: "
       "\"$5000\" is not a number\n"},
      {"", "zalvo-rindel: the input ended before the answer to \"What is your current total ?\"\n"},
      // "Yes" leaves "es" for the title changes.
      {"5000 3 5 1 1 1 1 1 0 0 1 1 Yes 0 4 1\n",
       "zalvo-rindel: the answer to \"How many titles changed hands ?\" could not be read: "
       "\"es 0 4 1\" is not a number\n"},
      {"5000\n1\n",
       "zalvo-rindel: the input ended before the answer to \"How many matches did you have ?\"\n"},
      {"5000 1 0 0 0 0 0 0 0 0 0 0 N 0 4 1\n",
       "zalvo-rindel: the input ended before the answer to \"What kind of PPV was it ? 1 for "
       "minor i.e. IYH or Souled Out)\"\n"},
      {"20000 1 6 3 2 0 0 0 0 0 1 3 Y 0 6 5 2 Y\n",
       "zalvo-rindel: the input ended before the answer to \"Did any celebrities wrestle ? Answer "
       "Y or N\"\n"},
      // Bytes that could drive a terminal are shown, not sent; a long line is cut.
      {"\x1b[2J\\\n",
       "zalvo-rindel: the answer to \"What is your current total ?\" could not be read: "
       "\"\\x1b[2J\\x5c\" is not a number\n"},
      {"x123456789012345678901234567890123456789_and_more\n",
       "zalvo-rindel: the answer to \"What is your current total ?\" could not be read: "
       "\"x123456789012345678901234567890123456789...\" is not a number\n"},
  };
  for (const Case& c : kCases) {
    const ProcessResult run = RunPiped(c.input);
    const std::string expected = c.errors.empty() ? "" : c.errors + kNotValid;
    EXPECT_EQ(run.errors, expected) << c.input;
    EXPECT_EQ(run.status, c.errors.empty() ? 0 : 1) << c.input;
    EXPECT_TRUE(run.output.starts_with(kQuestionnaire)) << c.input;
    EXPECT_TRUE(EndsWithReport(run.output)) << c.input;
  }
}

// A parent that leaves the standard input non-blocking must not make the
// calculator take a pause in the typing for the end of the input.
TEST(StandardStreams, NonBlockingInputIsWaitedFor) {
  const ProcessResult run = RunFed(
      [step = 0](const std::function<void(std::string_view)>& put) mutable {
        if (step++ == 0) {
          put("5000\n");
          return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        put("3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n");
        return false;
      },
      {.in_child = [] {
        fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
      }});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, kQuestionnaire + Report("1183", "709.8", "-1432.7", "3567.3"));
}

// A reader that has gone away (`| head -3` after it exits) makes the report
// unwritable: status 1 and the reason, not death by SIGPIPE, and the run does
// not wait for answers to questions nobody reads.
TEST(StandardStreams, ClosedPipeOnTheOutputIsStatusOne) {
  const ProcessResult run =
      RunFed([](const std::function<void(std::string_view)>&) { return false; }, {.in_child = [] {
               int reader_gone[2];
               if (pipe(reader_gone) != 0) _exit(126);
               close(reader_gone[0]);
               dup2(reader_gone[1], STDOUT_FILENO);
               // The test's own input pipe stays open and empty: a run that still
               // waited for answers would hang here.
               int never[2];
               if (pipe(never) != 0) _exit(126);
               dup2(never[0], STDIN_FILENO);
             }});
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "zalvo-rindel: could not write the report: Broken pipe\n");
}

}  // namespace
}  // namespace zr::testing
