#include "dialogue/card.h"

#include <gtest/gtest.h>

#include <string>

#include "io/string_stream.h"
#include "tests/transcript.h"

namespace zr {
namespace {

// The last questionnaire line; what follows it is the broadcast dialogue and
// the report.
constexpr std::string_view kLastPrompt = "2 for newspaper,3 for radio, 4 for TV, 5 for all\n";

struct CardRun {
  std::string tail;  // everything written after the last questionnaire line
  int status;
};

CardRun RunWith(std::string_view answers) {
  StringSource in(answers);
  StringSink out;
  Console console(in, out);
  RunCard(console);
  const std::string& text = out.text();
  const std::size_t end = text.find(kLastPrompt);
  EXPECT_NE(end, std::string::npos);
  return {text.substr(end + kLastPrompt.size()), ExitStatus(console)};
}

// The house show of the questionnaire: 5000 in hand, one match of each star
// rating, one gimmick and one title match, arena 4, fliers.
constexpr char kHouseShowReport[] =
    "Your attendance was 1183\n"
    "Your merchandise earnings were $709.8\n"
    "Your gate for this event was $-1432.7\n"
    "Your current total is $3567.3\n"
    "Remember this number for the next time!!!!\n";

struct CardCase {
  const char* name;
  const char* answers;
  std::string tail;
};

const CardCase kCardCases[] = {
    {"house show", "5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n", kHouseShowReport},
    // Only the types 1, 2 and 4 call a broadcast computation.
    {"type 0", "5000 0 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n", kHouseShowReport},
    {"type 5", "5000 5 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n", kHouseShowReport},
    {"type 2.5", "5000 2.5 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n", kHouseShowReport},
    {"type -1", "5000 -1 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n", kHouseShowReport},
    {"type 1e39", "5000 1e39 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n", kHouseShowReport},
    // A lower-case y is no.
    {"lower-case y", "5000 3 5 1 1 1 1 1 0 0 1 1 y 0 4 1\n", kHouseShowReport},
    // The matches, two-star and one-star answers weigh nothing.
    {"unweighed counts", "5000 3 99 1 1 1 7 -8 0 0 1 1 N 0 4 1\n", kHouseShowReport},
    // Four- and three-star matches weigh nothing on a house show either.
    {"house four and three", "5000 3 5 1 30 40 1 1 0 0 1 1 N 0 4 1\n", kHouseShowReport},
    // High-school gym (100 seats), advertising 5, a heavyweight title match
    // and 20 title matches: 5 + 50 + 5 + 40 is exactly the capacity; the
    // sellout line comes with one blank line.
    {"sellout at exactly the capacity", "0 3 0 0 0 0 0 0 0 0 0 20 Y 0 2 5\n",
     "Your attendance was 100\n"
     "SELLOUT!!!!!\n"
     "\n"
     "Your merchandise earnings were $63\n"
     "Your gate for this event was $-5787\n"
     "Your current total is $-5787\n"
     "Remember this number for the next time!!!!\n"},
    // One title match fewer: 5 + 50 + 5 + 38 = 98 of 100 seats.
    {"one title short of a sellout", "0 3 0 0 0 0 0 0 0 0 0 19 Y 0 2 5\n",
     "Your attendance was 98\n"
     "Your merchandise earnings were $61.74\n"
     "Your gate for this event was $-5793.26\n"
     "Your current total is $-5793.26\n"
     "Remember this number for the next time!!!!\n"},
    // Internet card: the labels run straight into the numbers; its revenue
    // counts in the total (1000 - 257.5 - 1867.5).
    {"internet", "1000 4 5 1 1 1 0 0 1 0 2 1 N 0 3 2\n",
     "Your Internet Rating was0.0265\n"
     "Your Internet Revenue was-1867.5\n"
     "Your attendance was 175\n"
     "Your merchandise earnings were $105\n"
     "Your gate for this event was $-257.5\n"
     "Your current total is $-1125\n"
     "Remember this number for the next time!!!!\n"},
    // Television card: 10000 + 5280 + 15200.001 is stored as 30480.
    {"television", "10000 2 6 2 1 1 0 0 0 1 0 0 Y 1 5 4 3\n",
     std::string(testing::kTelevisionQuestions) + "Your TV rating was 4.4\n"
                                                  "Your TV Revenue was $15200\n"
                                                  "Your attendance was 8000\n"
                                                  "Your merchandise earnings were $5280\n"
                                                  "Your gate for this event was $5280\n"
                                                  "Your current total is $30480\n"
                                                  "Remember this number for the next time!!!!\n"},
    // Pay-per-view card: 20000 + 45907.58 - 10220.
    {"pay-per-view", "20000 1 6 3 2 0 0 0 0 0 1 3 Y 0 6 5 2 Y N\n",
     std::string(testing::kPayPerViewQuestions) + "Your PPV buyrate was 0.478\n"
                                                  "Your PPV Revenue is $-10220\n"
                                                  "Your attendance was 27766\n"
                                                  "Your merchandise earnings were $17492.6\n"
                                                  "Your gate for this event was $45907.6\n"
                                                  "Your current total is $55687.6\n"
                                                  "Remember this number for the next time!!!!\n"},
    // A total beyond the float range is read as the largest float; the card's
    // loss of 1432.7 is far below its last digit.
    {"largest total", "1e39 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n",
     "Your attendance was 1183\n"
     "Your merchandise earnings were $709.8\n"
     "Your gate for this event was $-1432.7\n"
     "Your current total is $3.40282e+38\n"
     "Remember this number for the next time!!!!\n"},
    // 1e38 five-star matches: 500000/30 * 1e38 is finite in double but not as
    // a float, so attendance is infinite, and with a heavyweight title and a
    // title change (no 0 times infinity) so is everything after it.
    {"infinite attendance", "0 3 0 1e38 0 0 0 0 0 0 0 0 Y 1 9 5\n",
     "Your attendance was +INF\n"
     "SELLOUT!!!!!\n"
     "\n"
     "Your merchandise earnings were $+INF\n"
     "Your gate for this event was $+INF\n"
     "Your current total is $+INF\n"
     "Remember this number for the next time!!!!\n"},
    {"minus infinite attendance", "0 3 0 0 0 0 0 0 0 1e38 0 0 Y 1 9 5\n",
     "Your attendance was -INF\n"
     "Your merchandise earnings were $-INF\n"
     "Your gate for this event was $-INF\n"
     "Your current total is $-INF\n"
     "Remember this number for the next time!!!!\n"},
};

TEST(RunCard, Cards) {
  for (const CardCase& c : kCardCases) {
    const CardRun run = RunWith(c.answers);
    EXPECT_EQ(run.tail, c.tail) << c.name;
    EXPECT_EQ(run.status, 0) << c.name;
  }
}

// The broadcast computations are handed the driver's answers in their own
// parameter orders; swapping advertising and gimmick on the internet card
// would give 10 * 0.2 * 0.05 = 0.1 instead of this rating.
TEST(RunCard, InternetTakesGimmickFirst) {
  // Only gimmick matches (10) and no advertising: 10 * 0.05 * 0.05 = 0.025.
  const CardRun run = RunWith("0 4 0 0 0 0 0 0 0 0 10 0 N 0 1 0\n");
  EXPECT_EQ(run.tail.substr(0, run.tail.find("Your attendance")),
            "Your Internet Rating was0.025\n"
            "Your Internet Revenue was-1875\n");
}

// Infinite attendance with no heavyweight title gives infinity times 0 in the
// merchandise: not a number, which is written as a token (its sign is the
// processor's choice).
TEST(RunCard, NotANumberIsWrittenAsAToken) {
  const CardRun run = RunWith("0 3 0 1e38 0 0 0 0 0 0 0 0 N 0 9 5\n");
  const std::size_t line = run.tail.find("Your merchandise earnings were $");
  ASSERT_NE(line, std::string::npos) << run.tail;
  const std::string merchandise = run.tail.substr(line, run.tail.find('\n', line) - line);
  EXPECT_TRUE(merchandise.ends_with("$+NAN") || merchandise.ends_with("$-NAN")) << merchandise;
  EXPECT_NE(run.tail.find("Your current total is $"), std::string::npos);
}

// A bad answer ends the reading, never the run: the report is written with
// the answers read so far and the status says the card was incomplete.
TEST(RunCard, BrokenInputStillReports) {
  // 5 read, then the comma fails the type: arena 0 is 35000 seats, 1750 come.
  const CardRun run = RunWith("5,000\n3\n");
  EXPECT_EQ(run.tail,
            "Your attendance was 1750\n"
            "Your merchandise earnings were $1050\n"
            "Your gate for this event was $-29575\n"
            "Your current total is $-29570\n"
            "Remember this number for the next time!!!!\n");
  EXPECT_EQ(run.status, 1);
}

// In journal mode at a terminal an answer that does not fit is asked again
// with a hint that fits its question: a coded question names its codes, a
// count asks a whole number, a yes/no question Y or N, the money a plain
// number.
TEST(Card, TheHintFitsTheQuestion) {
  struct Case {
    CardAnswer answer;
    const char* input;  // a bad answer, then a good one
    const char* hint;
  };
  const Case kCases[] = {
      {CardAnswer::kTotal, "5,000\n5000\n",
       "\"5,000\" is not a number; type it plainly, like 5000"},
      {CardAnswer::kType, "two\n3\n",
       "\"two\" is not a number; type 1 to 4: 1 PPV, 2 TV, 3 house, 4 internet"},
      {CardAnswer::kType, "7\n3\n",
       "\"7\" is not one of the answers; type 1 to 4: 1 PPV, 2 TV, 3 house, 4 internet"},
      {CardAnswer::kArena, "big\n4\n",
       "\"big\" is not a number; type 1 to 9: 1 bingo hall, 2 high school gym, 3 small "
       "auditorium, 4 small local arena, 5 small sports complex, 6 normal sports complex, 7 "
       "large sports complex, 8 massive dome stadium, 9 WRESTLESTOCK"},
      {CardAnswer::kAdvertising, "fliers\n1\n",
       "\"fliers\" is not a number; type 0 to 5: 0 none, 1 fliers, 2 newspaper, 3 radio, 4 TV, "
       "5 all"},
      {CardAnswer::kStation, "NBC\n4\n",
       "\"NBC\" is not a number; type 1 to 4: 1 local UHF station, 2 minor cable station, 3 "
       "major cable station, 4 major network"},
      {CardAnswer::kPPVType, "0\n3\n",
       "\"0\" is not one of the answers; type 1 to 3: 1 minor, 2 major, 3 the big one"},
      {CardAnswer::kMatches, "five\n5\n", "\"five\" is not a number; type a whole number, like 3"},
      {CardAnswer::kChange, "2.5\n2\n",
       "\"2.5\" is not one of the answers; type a whole number, like 3"},
      {CardAnswer::kWorld, "maybe\nN\n", "\"maybe\" is not one of the answers; type Y or N"},
      {CardAnswer::kCelebs, "2\ny\n", "\"2\" is not one of the answers; type Y or N"},
  };
  for (const Case& c : kCases) {
    StringSource in(c.input);
    StringSink out, hints;
    Console console(in, out);
    console.RequireOfferedAnswers();
    console.AskAgainOnBadAnswers(hints);
    CardFigures card;
    AskAnswer(console, card, c.answer);
    EXPECT_FALSE(console.failed()) << c.input;
    EXPECT_EQ(hints.text(), std::string("zalvo-rindel: ") + c.hint + "\n") << c.input;
  }
}

// A card to be recorded stops at the first answer that cannot be read:
// no question after it is written and no report of answers never given;
// its money lines are the recorded amounts, and its last line says where
// the total is kept.
TEST(Card, ACardToBeRecordedStopsWhereItsAnswersEnd) {
  const RecordedMoney recorded{
      .amount = [](float) { return std::string("<amount>"); },
      .gate_and_total = [](const CardFigures&) -> std::pair<std::string, std::string> {
        return {"<gate>", "<total>"};
      },
      .kept = [](const CardFigures&) { return std::string("<kept>"); }};
  struct Case {
    const char* input;
    const char* ends_with;  // the output's last line
    ReadFailure::Kind kind;
    const char* question;
  };
  const Case kCases[] = {
      {"5000 3 5", "How many five star matches did you have ?\n", ReadFailure::Kind::kEnded,
       "How many five star matches did you have ?"},
      {"5000 3 5 1 x", "How many four star matches did you have ?\n",
       ReadFailure::Kind::kUnreadable, "How many four star matches did you have ?"},
      {"5000 1 5 1 1 1 1 1 0 0 1 1 N 0 4 1 2", "Did any celebrities appear ? Answer Y or N\n",
       ReadFailure::Kind::kEnded, "Did any celebrities appear ? Answer Y or N"},
      {"5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1",
       "Your merchandise earnings were <amount>\nYour gate for this event was <gate>\n"
       "Your current total is <total>\n<kept>\n",
       ReadFailure::Kind::kNone, ""},
      {"5000 4 5 1 1 1 1 1 0 0 1 1 N 0 4 1",
       "Your Internet Revenue was <amount>\nYour attendance was 1183\n", ReadFailure::Kind::kNone,
       ""},
  };
  for (const Case& c : kCases) {
    StringSource in(c.input);
    StringSink out;
    Console console(in, out);
    console.RequireOfferedAnswers();
    CardStart start;
    start.recorded = &recorded;
    RunCard(console, start);
    EXPECT_NE(out.text().find(c.ends_with), std::string::npos) << c.input << out.text();
    if (c.kind != ReadFailure::Kind::kNone) {
      EXPECT_TRUE(out.text().ends_with(c.ends_with)) << c.input << out.text();
    }
    EXPECT_EQ(console.failure().kind, c.kind) << c.input;
    EXPECT_EQ(console.failure().question, c.question) << c.input;
  }
  ReadFailure ended;
  ended.kind = ReadFailure::Kind::kEnded;
  ended.question = "Q ?";
  EXPECT_EQ(StoppedCardMessage(ended),
            "zalvo-rindel: The input ended at the question of \"Q ?\"; nothing was recorded.\n");
}

}  // namespace
}  // namespace zr
