#include "runs/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zr::runs {
namespace {

// The spellings of a good command line, each read to the same options.
TEST(CommandLine, SpellingsOfTheSameOptions) {
  struct Case {
    std::vector<std::string> arguments;
    const char* journal;  // nullptr for none
    bool history;
    const char* date;  // nullptr for none
  };
  const Case kCases[] = {
      {{"--journal=s.journal", "--history"}, "s.journal", true, nullptr},
      {{"--journal", "s.journal", "--hist"}, "s.journal", true, nullptr},
      {{"-j", "s.journal", "--history"}, "s.journal", true, nullptr},
      {{"-js.journal", "--his"}, "s.journal", true, nullptr},
      // An argument that looks like an option is still the argument.
      {{"-j", "--history"}, "--history", false, nullptr},
      {{"--jour=a", "--journal=b", "--da", "2026-01-02"}, "b", false, "2026-01-02"},
      {{"--date=2026-01-02", "--journal=--"}, "--", false, "2026-01-02"},
      {{}, nullptr, false, nullptr},
  };
  for (const Case& c : kCases) {
    Options options;
    const std::string problem = ReadCommandLine(c.arguments, options);
    const std::string shown = ::testing::PrintToString(c.arguments);
    ASSERT_EQ(problem, "") << shown;
    EXPECT_EQ(options.journal, c.journal ? std::optional<std::string>(c.journal) : std::nullopt)
        << shown;
    EXPECT_EQ(options.history, c.history) << shown;
    EXPECT_EQ(options.date, c.date ? std::optional<std::string>(c.date) : std::nullopt) << shown;
  }
}

TEST(CommandLine, ShortOptionsRunTogether) {
  Options options;
  EXPECT_EQ(ReadCommandLine({"-hj", "s.journal"}, options), "");
  EXPECT_TRUE(options.help);
  EXPECT_EQ(options.journal.value_or(""), "s.journal");
}

// A plan takes a season or none, and its views; it records nothing, so the
// options of a recorded entry are refused with it.
TEST(CommandLine, APlanAndItsViews) {
  struct Case {
    std::vector<std::string> arguments;
    const char* problem;  // "" for none
  };
  const Case kCases[] = {
      {{"--plan"}, ""},
      {{"--plan", "--csv"}, ""},
      {{"--plan", "--report=plan.html"}, ""},
      {{"-j", "s.journal", "--plan", "--report", "-"}, ""},
      {{"--csv"}, "option '--csv' needs '--history' or '--plan'"},
      {{"--report=plan.html"}, "option '--report' needs '--journal FILE'"},
      {{"--plan", "--csv", "--report=p.html"},
       "option '--plan' writes one view: '--csv' or '--report', not both"},
      {{"-j", "s.journal", "--plan", "--date", "2026-01-02"},
       "option '--plan' records nothing: it takes no '--history', '--check', '--undo', '--date' "
       "or '--name'"},
      {{"-j", "s.journal", "--plan", "--undo"},
       "option '--plan' records nothing: it takes no '--history', '--check', '--undo', '--date' "
       "or '--name'"},
  };
  for (const Case& c : kCases) {
    Options options;
    EXPECT_EQ(ReadCommandLine(c.arguments, options), c.problem)
        << ::testing::PrintToString(c.arguments);
  }
  Options options;
  ASSERT_EQ(ReadCommandLine({"--pl", "--csv"}, options), "");
  EXPECT_TRUE(options.plan && options.csv);
}

// Where --title may stand: with a card run, alone with --journal, or with
// --report; never where it would mean nothing, never a title that would not
// stay one comment line.
TEST(CommandLine, TheTitleGoesWithARunThatRecordsOrAReport) {
  struct Case {
    std::vector<std::string> arguments;
    const char* problem;  // "" when good
  };
  const Case kCases[] = {
      {{"-j", "s.journal", "--title=Rindel Pro"}, ""},
      {{"-j", "s.journal", "--title", "Rindel Pro", "--date", "2026-12-01"}, ""},
      {{"-j", "s.journal", "--report=-", "--title=Rindel Pro"}, ""},
      {{"--title=Rindel Pro"}, "option '--title' needs '--journal FILE'"},
      {{"--plan", "--title=Rindel Pro"},
       "option '--plan' records nothing: it takes no '--title' or '--note'"},
      {{"--plan", "--note=x"},
       "option '--plan' records nothing: it takes no '--title' or '--note'"},
      {{"-j", "s.journal", "--history", "--title=x"},
       "option '--title' goes with a card run, alone with '--journal', or with '--report': it "
       "takes no '--history', '--check' or '--undo'"},
      {{"-j", "s.journal", "--check", "--title=x"},
       "option '--title' goes with a card run, alone with '--journal', or with '--report': it "
       "takes no '--history', '--check' or '--undo'"},
      {{"-j", "s.journal", "--undo", "--title=x"},
       "option '--title' goes with a card run, alone with '--journal', or with '--report': it "
       "takes no '--history', '--check' or '--undo'"},
      {{"-j", "s.journal", "--title="}, "option '--title': the title is empty"},
      {{"-j", "s.journal", "--title=a\nb"},
       "option '--title': the title holds a control character or is not UTF-8 text"},
      {{"-j", "s.journal", "--title= a"},
       "option '--title': the title starts or ends with a blank"},
      // A note goes with a card alone, and holds no colon.
      {{"-j", "s.journal", "--note=sold out", "--title=Rindel Pro"}, ""},
      {{"--note=sold out"}, "option '--note' needs '--journal FILE'"},
      {{"-j", "s.journal", "--undo", "--note=x"},
       "option '--note' goes with a card run: it takes no '--history', '--check', '--undo' or "
       "'--report'"},
      {{"-j", "s.journal", "--report=-", "--note=x"},
       "option '--note' goes with a card run: it takes no '--history', '--check', '--undo' or "
       "'--report'"},
      {{"-j", "s.journal", "--note=Main event: a ladder"},
       "option '--note': a ':' would make a tag of the word before it"},
      // A bidirectional control in the title or a note, refused as in a
      // name: it would turn the report's figures after it round.
      {{"-j", "s.journal", "--title=Rindel \u202ePro"},
       "option '--title': the title holds the bidirectional control U+202E, which turns the "
       "text and figures after it round where it is shown"},
      {{"-j", "s.journal", "--title=\u2067Rindel Pro"},
       "option '--title': the title holds the bidirectional control U+2067, which turns the "
       "text and figures after it round where it is shown"},
      {{"-j", "s.journal", "--note=sold \u202aout"},
       "option '--note': the note holds the bidirectional control U+202A, which turns the "
       "text and figures after it round where it is shown"},
      {{"-j", "s.journal", "--note=sold out\u2069"},
       "option '--note': the note holds the bidirectional control U+2069, which turns the "
       "text and figures after it round where it is shown"},
  };
  for (const Case& c : kCases) {
    Options options;
    EXPECT_EQ(ReadCommandLine(c.arguments, options), c.problem)
        << ::testing::PrintToString(c.arguments);
  }
}

}  // namespace
}  // namespace zr::runs
