#include "dialogue/console.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "io/string_stream.h"

namespace zr {
namespace {

// Starting value of a field in these tests, so that "left unchanged" shows.
constexpr float kUntouched = 42.0f;
constexpr char kNoChar = '#';

// One number read from `input`, then one character read of what it left.
// `next` is kNoChar where that second read takes nothing.
struct NumberCase {
  const char* input;
  float value;
  bool failed;
  char next;
};

// clang-format off
const NumberCase kNumberCases[] = {
    // input                  value            failed next
    {"5000\n",                5000.0f,         false, kNoChar},
    {" \t\n\n\v\f\r 7\n",     7.0f,            false, kNoChar},  // white space and empty lines skipped
    {".5",                    0.5f,            false, kNoChar},
    {"5.",                    5.0f,            false, kNoChar},  // a point without digits is taken
    {"5.x",                   5.0f,            false, 'x'},
    {"-2.5e3",                -2500.0f,        false, kNoChar},
    {"+3",                    3.0f,            false, kNoChar},
    {"1.5E2",                 150.0f,          false, kNoChar},
    {"007",                   7.0f,            false, kNoChar},
    {"-0",                    -0.0f,           false, kNoChar},
    {"1e39",                  FLT_MAX,         false, kNoChar},  // beyond range: largest float
    {"-1e39",                 -FLT_MAX,        false, kNoChar},
    {"1e99999999999999999999", FLT_MAX,        false, kNoChar},  // absurd exponent saturates
    {"0e99999999999",         0.0f,            false, kNoChar},  // zero whatever the exponent
    {"1e-50",                 0.0f,            false, kNoChar},  // below the smallest subnormal
    {"1e-45",                 0x1p-149f,       false, kNoChar},  // rounds up to the smallest subnormal
    {"16777217",              16777216.0f,     false, kNoChar},  // 2^24+1: tie, to even
    {"16777219",              16777220.0f,     false, kNoChar},  // 2^24+3: tie, to even (up)
    {"3.4028236e38",          FLT_MAX,         false, kNoChar},  // just past the range, not infinity
    {"5,000",                 5.0f,            false, ','},      // the comma stays in the input
    {"5000 dollars",          5000.0f,         false, 'd'},
    {"0x10",                  0.0f,            false, 'x'},      // no hexadecimal form
    {"$5",                    kUntouched,      true,  kNoChar},
    {"-",                     kUntouched,      true,  kNoChar},
    {"- 5",                   kUntouched,      true,  kNoChar},  // no white space after the sign
    {"+-5",                   kUntouched,      true,  kNoChar},
    {".",                     kUntouched,      true,  kNoChar},
    {"1e",                    kUntouched,      true,  kNoChar},  // exponent letter without digits
    {"1e+",                   kUntouched,      true,  kNoChar},
    {"1ex",                   kUntouched,      true,  kNoChar},
    {"inf",                   kUntouched,      true,  kNoChar},
    {"nan",                   kUntouched,      true,  kNoChar},
    {"",                      kUntouched,      true,  kNoChar},  // end of input
    {"  \n\n",                kUntouched,      true,  kNoChar},  // end of input after white space
};
// clang-format on

void ExpectSameFloat(float actual, float expected, const char* input) {
  // Bit-exact, so that -0 and 0 differ.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(actual), std::bit_cast<std::uint32_t>(expected))
      << "input \"" << input << "\" read " << actual << ", expected " << expected;
}

// The same table, with the input handed over a byte at a time (a number split
// across fetches) and all at once.
class ReadNumberTest : public testing::TestWithParam<std::size_t> {};

TEST_P(ReadNumberTest, Table) {
  for (const NumberCase& c : kNumberCases) {
    StringSource in(c.input, GetParam());
    StringSink out;
    Console console(in, out);
    float value = kUntouched;
    console.ReadNumber(value);
    ExpectSameFloat(value, c.value, c.input);
    EXPECT_EQ(console.failed(), c.failed) << "input \"" << c.input << "\"";
    char next = kNoChar;
    console.ReadCharacter(next);
    EXPECT_EQ(next, c.next) << "input \"" << c.input << "\"";
    EXPECT_EQ(out.text(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Pieces, ReadNumberTest, testing::Values(1, 4096));

float ReadOne(const std::string& input) {
  StringSource in(input);
  StringSink out;
  Console console(in, out);
  float value = kUntouched;
  console.ReadNumber(value);
  EXPECT_FALSE(console.failed());
  return value;
}

// Numbers longer than the digits the reader keeps must still round correctly
// and cost nothing in the exponent.
TEST(ReadNumber, LongDigitStrings) {
  const std::string zeros(300, '0');
  // 2^24+1 is a tie; any non-zero digit far beyond the kept ones breaks it up.
  EXPECT_EQ(ReadOne("16777217." + zeros + "1"), 16777218.0f);
  EXPECT_EQ(ReadOne("16777217." + zeros), 16777216.0f);
  EXPECT_EQ(ReadOne("16777217" + zeros + "1e-301"), 16777218.0f);
  // Dropped integer digits count into the exponent.
  EXPECT_EQ(ReadOne("3" + zeros + "e-300"), 3.0f);
  EXPECT_EQ(ReadOne("1" + zeros), FLT_MAX);
  // Leading zeros, before and after the point, are places, not digits.
  EXPECT_EQ(ReadOne("0." + zeros + "1e301"), 1.0f);
  EXPECT_EQ(ReadOne(zeros + "25"), 25.0f);
  EXPECT_EQ(ReadOne(std::string(10'000'000, '9') + "e-10000000"), 1.0f);  // 0.999... rounds to 1
}

struct CharacterCase {
  const char* input;
  char first;
  char second;
  bool failed;
};

// clang-format off
const CharacterCase kCharacterCases[] = {
    // input      first    second   failed
    {"Y\n",       'Y',     kNoChar, true},   // the second read meets the end
    {"y",         'y',     kNoChar, true},   // taken as typed, no change of case
    {"\n\n  N N", 'N',     'N',     false},
    {"Yes",       'Y',     'e',     false},  // the leftover letters answer at once
    {",000",      ',',     '0',     false},
    {"",          kNoChar, kNoChar, true},
};
// clang-format on

TEST(ReadCharacter, Table) {
  for (const CharacterCase& c : kCharacterCases) {
    StringSource in(c.input);
    StringSink out;
    Console console(in, out);
    char first = kNoChar, second = kNoChar;
    console.ReadCharacter(first);
    console.ReadCharacter(second);
    EXPECT_EQ(first, c.first) << "input \"" << c.input << "\"";
    EXPECT_EQ(second, c.second) << "input \"" << c.input << "\"";
    EXPECT_EQ(console.failed(), c.failed) << "input \"" << c.input << "\"";
  }
}

// After the first failure nothing is taken any more, even a good answer.
TEST(Console, FailedStateNeverClears) {
  StringSource in("5,000\n7\nY\n");
  StringSink out;
  Console console(in, out);
  float current = kUntouched, type = kUntouched, next = kUntouched;
  char world = kNoChar;
  console.ReadNumber(current);
  console.ReadNumber(type);  // fails at the comma
  console.ReadNumber(next);
  console.ReadCharacter(world);
  EXPECT_EQ(current, 5.0f);
  EXPECT_EQ(type, kUntouched);
  EXPECT_EQ(next, kUntouched);
  EXPECT_EQ(world, kNoChar);
  EXPECT_TRUE(console.failed());
}

// Several answers on one line answer several reads in turn.
TEST(Console, SeveralAnswersOnOneLine) {
  StringSource in("5000 3 -1\n");
  StringSink out;
  Console console(in, out);
  float a = 0, b = 0, c = 0;
  console.ReadNumber(a);
  console.ReadNumber(b);
  console.ReadNumber(c);
  EXPECT_EQ(a, 5000.0f);
  EXPECT_EQ(b, 3.0f);
  EXPECT_EQ(c, -1.0f);
  EXPECT_FALSE(console.failed());
}

TEST(Console, WritesLines) {
  StringSource in("");
  StringSink out;
  Console console(in, out);
  console.WriteLine("SELLOUT!!!!!");
  console.WriteBlankLine();
  console.WriteLabelled("Your gate for this event was $", -1432.7f);
  console.WriteLabelled("Your Internet Rating was", 0.0265f);
  EXPECT_EQ(out.text(),
            "SELLOUT!!!!!\n"
            "\n"
            "Your gate for this event was $-1432.7\n"
            "Your Internet Rating was0.0265\n");
  EXPECT_FALSE(console.output_failed());
}

// Each line reaches the sink whole, with its line end, in one write.
TEST(Console, HandsEachLineOverWhole) {
  class Recorder final : public OutputSink {
   public:
    bool Write(std::string_view text) override {
      writes.emplace_back(text);
      return true;
    }
    std::vector<std::string> writes;
  };
  StringSource in("");
  Recorder out;
  Console console(in, out);
  console.WriteLine("What is your current total ?");
  console.WriteLabelled("Your attendance was ", 1183.0f);
  EXPECT_EQ(out.writes, (std::vector<std::string>{"What is your current total ?\n",
                                                  "Your attendance was 1183\n"}));
}

TEST(Console, RemembersAnOutputFailure) {
  class Broken final : public OutputSink {
   public:
    bool Write(std::string_view) override {
      ++writes;
      return false;
    }
    int writes = 0;
  };
  StringSource in("");
  Broken out;
  Console console(in, out);
  console.WriteLine("a");
  console.WriteLine("b");
  EXPECT_TRUE(console.output_failed());
  EXPECT_EQ(out.writes, 1);  // nothing more is tried once the output is gone
}

// A lost output ends the reading too: nobody sees the questions any more.
TEST(Console, ALostOutputStopsTheReading) {
  class Broken final : public OutputSink {
   public:
    bool Write(std::string_view) override { return false; }
  };
  StringSource in("5000\n");
  Broken out;
  Console console(in, out);
  float total = kUntouched;
  console.AskNumber({"What is your current total ?"}, total);
  EXPECT_EQ(total, kUntouched);
  EXPECT_TRUE(console.failed());
  EXPECT_EQ(console.failure().kind, ReadFailure::Kind::kNone);  // no answer was at fault
}

// The first failed read is remembered with its question and what stood
// there, whatever fails after it.
TEST(Console, RemembersTheFirstFailedQuestion) {
  StringSource in("5 x12\n");
  StringSink out;
  Console console(in, out);
  float a = 0, b = 0, c = 0;
  console.AskNumber({"first ?"}, a);
  console.AskNumber({"second ?", "its second line"}, b);
  console.AskNumber({"third ?"}, c);
  EXPECT_EQ(console.failure().kind, ReadFailure::Kind::kUnreadable);
  EXPECT_EQ(console.failure().question, "second ?");
  EXPECT_EQ(console.failure().found, "x12");
  EXPECT_EQ(out.text(), "first ?\nsecond ?\nits second line\nthird ?\n");
}

// Asked again: what a person at a terminal gets for an answer that is no
// number. Each case is one question; `hints` counts the times it was asked
// again.
TEST(Console, AsksAgainAfterAnAnswerThatIsNoNumber) {
  struct Case {
    const char* input;
    float value;
    int hints;
    bool failed;
    const char* first_hint;
  };
  // clang-format off
  const Case kCases[] = {
      // input                      value       hints  failed  first hint's word
      {"5000\n",                    5000,       0,     false,  ""},
      {"5,000\n5000\n",             5000,       1,     false,  "5,000"},   // no silent 5
      {"abc def\n\n7\n",            7,          1,     false,  "abc"},     // the rest of the line goes
      {"1e\n$2\n3\n",               3,          2,     false,  "1e"},
      {"5000 dollars\n",            5000,       0,     false,  ""},        // a whole number, then a word
      {"12abc\n",                   kUntouched, 1,     true,   "12abc"},   // then the input ends
      {"",                          kUntouched, 0,     true,   ""},
  };
  // clang-format on
  for (const Case& c : kCases) {
    StringSource in(c.input, 1);  // a byte at a time: the word is cut across fetches
    StringSink out, hints;
    Console console(in, out);
    console.AskAgainOnBadAnswers(hints);
    float value = kUntouched;
    console.AskNumber({"What is your current total ?"}, value);
    EXPECT_EQ(value, c.value) << c.input;
    EXPECT_EQ(console.failed(), c.failed) << c.input;
    std::string prompts;
    for (int i = 0; i <= c.hints; ++i) prompts += "What is your current total ?\n";
    EXPECT_EQ(out.text(), prompts) << c.input;
    int lines = 0;
    for (const char ch : hints.text()) lines += ch == '\n' ? 1 : 0;
    EXPECT_EQ(lines, c.hints) << c.input;
    if (c.hints > 0) {
      EXPECT_TRUE(hints.text().starts_with(std::string("zalvo-rindel: \"") + c.first_hint +
                                           "\" is not a number; type it plainly, like 5000\n"))
          << c.input << ": " << hints.text();
    }
  }
}

}  // namespace
}  // namespace zr
