#include "season/decimal.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>
#include <string_view>

namespace zr::season {
namespace {

// Where the expected text comes from: the float's exact binary value,
// expanded by hand (m x 2^e = m x 5^-e / 10^-e) and checked with a decimal
// calculator.
TEST(Decimal, FromFloatIsExact) {
  struct Case {
    float value;
    const char* text;
  };
  // clang-format off
  const Case kCases[] = {
      // value             exact decimal
      {0.0f,               "0"},
      {-0.0f,              "0"},
      {5000.0f,            "5000"},
      {709.8f,             "709.79998779296875"},
      {-1432.7f,           "-1432.699951171875"},
      {0.1f,               "0.100000001490116119384765625"},
      {FLT_MAX,            "340282346638528859811704183484516925440"},
      {0x1p-149f,          "0.00000000000000000000000000000000000000000000140129846432481707092372958328991613128026194187651577175706828388979108268586060148663818836212158203125"},
  };
  // clang-format on
  for (const Case& c : kCases) EXPECT_EQ(Decimal::FromFloat(c.value).ToString(), c.text);
}

TEST(Decimal, ParseAddAndRoundTrip) {
  const auto parse = [](std::string_view text) { return *Decimal::Parse(text); };
  EXPECT_EQ(parse("-1432.70").ToString(), "-1432.7");
  EXPECT_EQ(parse("007.500").ToString(), "7.5");
  EXPECT_EQ(parse(".5").ToString(), "0.5");
  EXPECT_EQ(parse("-0.000").ToString(), "0");
  for (const char* bad : {"", "-", ".", "1.2.3", "1e5", "$5", "1,000", "--1", " 1"}) {
    EXPECT_FALSE(Decimal::Parse(bad)) << bad;
  }
  // 5000 + 2957.5 + 709.79998779296875 - 5000 - 100, by hand.
  const Decimal sum =
      parse("5000") + parse("2957.5") + Decimal::FromFloat(709.8f) - parse("5000") - parse("100");
  EXPECT_EQ(sum.ToString(), "3567.29998779296875");
  EXPECT_EQ((parse("0.1") - parse("0.1")).ToString(), "0");
  EXPECT_EQ((parse("1") - parse("1.000001")).ToString(), "-0.000001");
  // Across the 37 digits held in 128 bits, both ways.
  const std::string nines(37, '9');
  EXPECT_EQ((parse(nines) + parse("1")).ToString(), "1" + std::string(37, '0'));
  EXPECT_EQ((parse("1" + std::string(37, '0')) - parse("1")).ToString(), nines);
  EXPECT_EQ((parse(nines + ".5") + parse("0.5")).ToString(), "1" + std::string(37, '0'));
  EXPECT_EQ(parse(nines).Cents(), nines + "00");
  EXPECT_EQ(parse("0." + std::string(40, '0') + "1").ToString(), "0." + std::string(40, '0') + "1");
  EXPECT_EQ(Compare(parse("-2"), parse("1")), -1);
  EXPECT_EQ(Compare(parse("2.50"), parse("2.5")), 0);
  // The float nearest the decimal; beyond the range, the largest float.
  EXPECT_EQ(parse("3567.300048828125").ToFloat(), 3567.3f);
  EXPECT_EQ(parse("3567.3").ToFloat(), 3567.3f);
  EXPECT_EQ(parse("1" + std::string(50, '0')).ToFloat(), FLT_MAX);
  EXPECT_EQ(parse("-1" + std::string(50, '0')).ToFloat(), -FLT_MAX);
}

// In place, the sums above and around them, as by hand.
TEST(Decimal, AddInPlace) {
  const auto parse = [](std::string_view text) { return *Decimal::Parse(text); };
  const std::string nines(37, '9');
  // 10^37 with its sign, built by appending: g++ 12 warns falsely
  // (-Wrestrict) on a literal + a temporary string here.
  const auto power = [](std::string_view sign) {
    std::string text(sign);
    text += '1';
    text.append(37, '0');
    return text;
  };
  const std::string minus_nines = std::string("-").append(nines);
  struct Case {
    std::string a, b, sum;
  };
  const Case kCases[] = {
      {"4998567.30", "-1432.70", "4997134.6"},  // one scale, a card's change
      {"-1432.70", "1432.70", "0"},             // to zero
      {"-1432.70", "2000.00", "567.3"},         // across zero
      {"1432.70", "-2000.00", "-567.3"},        // across zero the other way
      {"-5.25", "-0.75", "-6"},                 // one sign
      {"5", "0.25", "5.25"},                    // two scales
      {nines, "1", power("")},                  // past the 37 digits held in 128 bits
      {minus_nines, "-1", power("-")},
      {power(""), "-1", nines},  // and back
  };
  for (const Case& c : kCases) {
    Decimal sum = parse(c.a);
    sum += parse(c.b);
    EXPECT_EQ(sum.ToString(), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(sum, parse(c.sum)) << c.a << " + " << c.b;
  }
  Decimal zero = parse("1.00");
  zero += parse("-1.00");
  EXPECT_TRUE(zero.IsZero());
  EXPECT_FALSE(zero.negative());
}

TEST(Decimal, CentsRoundHalfToEven) {
  struct Case {
    const char* value;
    const char* cents;
  };
  const Case kCases[] = {
      {"1234.565", "123456"},      // a tie: to the even cent
      {"1234.575", "123458"},      // a tie: to the even cent (up)
      {"1234.5650001", "123457"},  // past the tie
      {"-1432.699951171875", "-143270"},
      {"0.004", "0"},  // rounds to zero, no minus sign
      {"-0.004", "0"},
      {"0.005", "0"},  // a tie at zero: even
      {"0.015", "2"},
      {"0.00000000000000000000000000000000000000000000140129846432481707", "0"},
      {"99.995", "10000"},  // the carry reaches the dollars
      {"7", "700"},
      // Trailing zeros kept as typed: a 64-bit value over a 10^20 unit.
      {"0.0009000000000000000000", "0"},
      {"12.3450000000000000000000000000000000", "1234"},  // a tie, beyond 64 bits: even
  };
  for (const Case& c : kCases) EXPECT_EQ(Decimal::Parse(c.value)->Cents(), c.cents) << c.value;
}

// The count of cents in 64 bits: rounded as Cents() rounds it, whether the
// value was whole cents, and no count for one beyond 2^64 - 1 cents.
TEST(Decimal, CentsIn64Bits) {
  struct Case {
    const char* value;
    bool fits;
    std::uint64_t cents;
    bool exact;
  };
  const Case kCases[] = {
      {"1234.565", true, 123456, false},  // a tie: to the even cent
      {"1234.575", true, 123458, false},
      {"12.5", true, 1250, true},
      {"-1432.70", true, 143270, true},
      {"-0.004", true, 0, false},
      {"99.995", true, 10000, false},
      {"7", true, 700, true},
      {"0", true, 0, true},
      {"0.0009000000000000000000", true, 0, false},  // 22 decimals: past the 64-bit units
      {"12.3450000000000000000000000000000000", true, 1234, false},
      {"184467440737095516.15", true, 18446744073709551615u, true},  // 2^64 - 1 cents
      {"-184467440737095516.15", true, 18446744073709551615u, true},
      {"184467440737095516.16", false, 0, false},
      {"1844674407370955161", false, 0, false},
      {"100000000000000000000000000000000000000", false, 0, false},
  };
  for (const Case& c : kCases) {
    std::uint64_t cents = 0;
    bool exact = false;
    ASSERT_EQ(Decimal::Parse(c.value)->Cents64(cents, exact), c.fits) << c.value;
    if (!c.fits) continue;
    EXPECT_EQ(cents, c.cents) << c.value;
    EXPECT_EQ(exact, c.exact) << c.value;
  }
}

}  // namespace
}  // namespace zr::season
