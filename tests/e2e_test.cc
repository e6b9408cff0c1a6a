// Runs the built calculator with piped answers and compares everything it
// writes, byte for byte, and its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/subprocess.h"
#include "tests/transcript.h"

namespace zr::testing {
namespace {

struct EndToEndCase {
  const char* name;
  const char* input;
  std::string after_questionnaire;  // what follows the questionnaire's prompts
  int status;
};

// The house show of the questionnaire, an answer a line.
constexpr char kHouseShow[] = "5000\n3\n5\n1\n1\n1\n1\n1\n0\n0\n1\n1\nN\n0\n4\n1\n";

// Cards that broke off: arena 0 seats 35000 and no advertising brings 1750
// of them, a house gate of 4375 + 1050 - 35000 = -29575.
const std::string kBrokenReport = Report("1750", "1050", "-29575", "-29575");

const EndToEndCase kCases[] = {
    {"house show, an answer a line", kHouseShow, Report("1183", "709.8", "-1432.7", "3567.3"), 0},
    {"house show, empty lines skipped",
     "\n\n5000\n\n3\n5\n1\n1\n1\n1\n1\n0\n0\n1\n1\n\nN\n0\n4\n1\n",
     Report("1183", "709.8", "-1432.7", "3567.3"), 0},
    // 500 seats: 25 + 2 * 10 = 45 come; 112.5 + 27 - 500 = -360.5; the new
    // total 199640.5 is a tie written with the even digit.
    {"all answers on one line", "200001 3 0 0 0 0 0 0 0 0 0 2 N 0 3 0\n",
     Report("45", "27", "-360.5", "199640"), 0},
    // 25000 + 5 * 16666.7 + 250000 + 25000 = 383333 of 500000: no sellout.
    {"WRESTLESTOCK", "0 3 5 5 0 0 0 0 0 0 0 0 Y 0 9 5\n",
     Report("383333", "241500", "693832", "693832"), 0},
    // The last answer needs no line end.
    {"no final line end", "5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1",
     Report("1183", "709.8", "-1432.7", "3567.3"), 0},
    {"television", "10000\n2\n6\n2\n1\n1\n0\n0\n0\n1\n0\n0\nY\n1\n5\n4\n3\n",
     std::string(kTelevisionQuestions) + "Your TV rating was 4.4\nYour TV Revenue was $15200\n" +
         Report("8000", "5280", "5280", "30480"),
     0},
    {"pay-per-view", "20000\n1\n6\n3\n2\n0\n0\n0\n0\n0\n1\n3\nY\n0\n6\n5\n2\nY\nN\n",
     std::string(kPayPerViewQuestions) +
         "Your PPV buyrate was 0.478\nYour PPV Revenue is $-10220\n" +
         Report("27766", "17492.6", "45907.6", "55687.6"),
     0},
    {"internet", "1000\n4\n5\n1\n1\n1\n0\n0\n1\n0\n2\n1\nN\n0\n3\n2\n",
     "Your Internet Rating was0.0265\nYour Internet Revenue was-1867.5\n" +
         Report("175", "105", "-257.5", "-1125"),
     0},
    // Failed input: the remaining questions are written without waiting, the
    // report follows, and the status is 1.
    {"no input at all", "", kBrokenReport, 1},
    {"only empty lines", "\n\n\n", kBrokenReport, 1},
    {"thousands comma", "5,000\n3\n", Report("1750", "1050", "-29575", "-29570"), 1},
    {"dollar sign", "$5000\n3\n", kBrokenReport, 1},
    {"a word after the number", "5000 dollars\n3\n", Report("1750", "1050", "-29575", "-24575"), 1},
    // Yes is a yes and leaves "es" to fail the title changes; the arena stays
    // at 0 (35000 seats): 1750 + 1166.7 * 2 + 1750 + 700 = 6533 come.
    {"Yes to the heavyweight question", "5000 3 5 1 1 1 1 1 0 0 1 1 Yes 0 4 1\n",
     Report("6533", "4115.79", "-14551.7", "-9551.71"), 1},
    // The input ends after the card type: a pay-per-view card still asks its
    // questions, and with class 0 and no celebrities costs 5000.
    {"end of input in the middle", "5000\n1\n",
     std::string(kPayPerViewQuestions) + "Your PPV buyrate was 0\nYour PPV Revenue is $-5000\n" +
         Report("1750", "1050", "-29575", "-29575"),
     1},
};

TEST(EndToEnd, PipedRuns) {
  for (const EndToEndCase& c : kCases) {
    const ProcessResult run = RunPiped(c.input);
    EXPECT_EQ(run.output, kQuestionnaire + c.after_questionnaire) << c.name;
    EXPECT_EQ(run.status, c.status) << c.name;
  }
}

// Every prefix of a full pay-per-view script, as the whole input, still gives
// the whole dialogue and report; only the full script and the script without
// its final line end have every answer.
TEST(EndToEnd, EveryPrefixOfAPayPerViewScript) {
  const std::string script = "20000\n1\n6\n3\n2\n0\n0\n0\n0\n0\n1\n3\nY\n0\n6\n5\n2\nY\nN\n";
  for (std::size_t length = 0; length <= script.size(); ++length) {
    const std::string prefix = script.substr(0, length);
    const ProcessResult run = RunPiped(prefix);
    EXPECT_TRUE(run.output.starts_with(kQuestionnaire)) << "prefix of " << length;
    EXPECT_TRUE(EndsWithReport(run.output)) << "prefix of " << length << ":\n" << run.output;
    EXPECT_EQ(run.status, length + 1 >= script.size() ? 0 : 1) << "prefix of " << length;
  }
}

// A report that cannot be written is no complete card either, though every
// answer was read.
TEST(EndToEnd, UnwritableOutputFails) {
  const auto run_into = [](const char* output) {
    const std::string command =
        std::string("echo 5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1 | '") + BinaryPath() + "' > " + output;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run_into("/dev/null"), 0);
  EXPECT_EQ(run_into("/dev/full"), 1);
}

// The README shows what the program says: the messages of its example of
// a failed read, word for word, and a quick start whose commands each end
// (the calculator's answers piped in, not waited for).
TEST(EndToEnd, TheReadmeShowsWhatTheProgramSays) {
  std::ifstream file(std::string(ZR_SOURCE_DIR) + "/README.md");
  std::ostringstream text;
  text << file.rdbuf();
  const std::string readme = text.str();
  ASSERT_FALSE(readme.empty());
  const ProcessResult run = RunPiped("5,000 3\n");
  ASSERT_EQ(run.status, 1);
  std::istringstream lines(run.errors);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_NE(readme.find("  " + line + "\n"), std::string::npos) << line;
  }
  const std::size_t start = readme.find("## Quick start");
  const std::size_t end = readme.find("\n## ", start + 1);
  // Each command of the quick start that runs the calculator pipes a card's
  // answers into it; its prose may name the program alone.
  std::istringstream quick(readme.substr(start, end - start));
  bool in_command = false;
  for (std::string line; std::getline(quick, line);) {
    if (line.starts_with("```")) {
      in_command = !in_command;
    } else if (in_command && line.find("build/release/zalvo-rindel") != std::string::npos) {
      EXPECT_NE(line.find("| build/release/zalvo-rindel"), std::string::npos) << line;
    }
  }
}

// The plan of a house show without a match (worked out by hand, 3.10 a
// head less the arena and the advertising): the bingo hall is best without
// advertising, the small local arena with radio, WRESTLESTOCK with all of it
// and best of all. Its CSV goes alone to the standard output, a row for each
// of the 54 options, the questions to the standard error.
TEST(EndToEnd, APlanOfAHouseShowWithoutMatches) {
  const std::string answers = "3 0 0 0 0 0 0 0 0 0 0 N 0\n";
  const ProcessResult text =
      RunPiped(answers, {.args = {"--plan"}, .in_child = [] { setenv("COLUMNS", "100", 1); }});
  EXPECT_EQ(text.status, 0) << text.errors;
  for (const char* shown :
       {"\nbingo hall          -$43.80*     -$128.30 ",
        "\nlocal arena      -$4,225.00    -$2,775.00    -$1,425.00     -$75.00*  -$3,025.00 ",
        " $192,500.00  $346,500.00#\n", "\nChange           $346,500.00\n"}) {
    EXPECT_NE(text.output.find(shown), std::string::npos) << shown << "\n" << text.output;
  }
  const ProcessResult csv = RunPiped(answers, {.args = {"--plan", "--csv"}});
  EXPECT_EQ(csv.status, 0) << csv.errors;
  EXPECT_TRUE(csv.output.starts_with("arena,arena_name,")) << csv.output;
  EXPECT_EQ(std::count(csv.output.begin(), csv.output.end(), '\n'), 55);
  EXPECT_NE(csv.errors.find("What type of card was this ?"), std::string::npos) << csv.errors;
}

}  // namespace
}  // namespace zr::testing
