#include "season/money.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace zr::season {
namespace {

TEST(Money, DollarsCentsAndSeparators) {
  struct Case {
    float value;
    const char* text;
  };
  // The stored float's exact value (see decimal_test.cc), rounded to the
  // cent by hand.
  // clang-format off
  const Case kCases[] = {
      {0.0f,          "$0.00"},
      {-0.0f,         "$0.00"},
      {3567.3f,       "$3,567.30"},           // 3567.300048828125
      {-1432.7f,      "-$1,432.70"},          // -1432.699951171875
      {1234567.13f,   "$1,234,567.12"},       // the float is 1234567.125: a tie, to even
      {999.995f,      "$999.99"},             // 999.9949951171875: below the half cent
      {999.996f,      "$1,000.00"},           // 999.9959716796875: the carry adds a separator
      {100.0f,        "$100.00"},
      {123456.0f,     "$123,456.00"},
      {0.5f,          "$0.50"},
      {-0.004f,       "$0.00"},               // rounds to no cents: no minus sign
      {FLT_MAX,       "$340,282,346,638,528,859,811,704,183,484,516,925,440.00"},
      {-FLT_MAX,      "-$340,282,346,638,528,859,811,704,183,484,516,925,440.00"},
  };
  // clang-format on
  for (const Case& c : kCases) EXPECT_EQ(Money(Decimal::FromFloat(c.value)), c.text) << c.value;
}

// For messages: cents as Money writes them, and a fraction of a cent kept.
TEST(Money, ExactMoneyKeepsEveryDecimal) {
  EXPECT_EQ(ExactMoney(*Decimal::Parse("169000")), "$169,000.00");
  EXPECT_EQ(ExactMoney(*Decimal::Parse("-1432.7")), "-$1,432.70");
  EXPECT_EQ(ExactMoney(Decimal::FromFloat(3567.3f)), "$3,567.300048828125");
  EXPECT_EQ(ExactMoney(*Decimal::Parse("-0.0005859375")), "-$0.0005859375");
}

// Money written without a string while the cents fit 64 bits, and by
// AppendMoney beyond; the plain form with whether the amount was whole cents.
TEST(Money, WrittenIntoABuffer) {
  struct Case {
    const char* value;
    const char* money;  // empty: beyond 64 bits of cents
    const char* appended;
    const char* plain;
    bool exact;
  };
  const Case kCases[] = {
      {"-1432.699951171875", "-$1,432.70", "-$1,432.70", "-1432.70", false},
      {"0", "$0.00", "$0.00", "0.00", true},
      {"0.05", "$0.05", "$0.05", "0.05", true},
      {"-0.004", "$0.00", "$0.00", "0.00", false},  // no minus sign on zero
      {"999.995", "$1,000.00", "$1,000.00", "1000.00", false},
      {"1000000", "$1,000,000.00", "$1,000,000.00", "1000000.00", true},
      {"-12345678.9", "-$12,345,678.90", "-$12,345,678.90", "-12345678.90", true},
      {"184467440737095516.15", "$184,467,440,737,095,516.15", "$184,467,440,737,095,516.15",
       "184467440737095516.15", true},
      {"-184467440737095516.16", "", "-$184,467,440,737,095,516.16", "", false},
  };
  for (const Case& c : kCases) {
    const Decimal amount = *Decimal::Parse(c.value);
    char buffer[kShortMoney];
    EXPECT_EQ(ShortMoney(amount, buffer), c.money) << c.value;
    std::string text = "x";
    AppendMoney(text, amount);
    EXPECT_EQ(text, std::string("x") + c.appended) << c.value;
    bool exact = !c.exact;
    EXPECT_EQ(ShortPlainCents(amount, buffer, exact), c.plain) << c.value;
    if (*c.plain != '\0') {
      EXPECT_EQ(exact, c.exact) << c.value;
    }
  }
}

}  // namespace
}  // namespace zr::season
