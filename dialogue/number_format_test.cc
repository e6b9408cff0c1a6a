#include "dialogue/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

namespace zr {
namespace {

// Six significant digits, ties to even on the exact value, exponent form
// below 1e-4 and from 1e+06 after rounding, no trailing zeros.
struct FormatCase {
  float value;
  const char* text;
};

// clang-format off
constexpr FormatCase kFormatCases[] = {
    // value           text             where the expected text comes from
    {1750.0f,          "1750"},         // the format's own examples
    {4375.5f,          "4375.5"},
    {-27812.5f,        "-27812.5"},
    {27812.56f,        "27812.6"},
    {123456.7f,        "123457"},
    {999999.0f,        "999999"},
    {1000000.0f,       "1e+06"},
    {1234567.0f,       "1.23457e+06"},
    {0.5f,             "0.5"},
    {0.000012f,        "1.2e-05"},
    {123456.5f,        "123456"},       // exact tie, to the even digit
    {1234565.0f,       "1.23456e+06"},  // exact tie in exponent form
    {999999.5f,        "1e+06"},        // the rounding carry makes the exponent 6
    {199640.5f,        "199640"},       // the new total of the 200001 house show
    {709.8f,           "709.8"},        // the house-show report
    {-1432.7f,         "-1432.7"},
    {3567.3f,          "3567.3"},
    {0.478f,           "0.478"},        // the pay-per-view buyrate
    {0.0265f,          "0.0265"},       // the internet rating
    {0x1.a36e2ep-14f,  "0.0001"},       // 0.0001f lies below 1e-4 but rounds to it
    {0.0000999999f,    "9.99999e-05"},  // below the rounding to 1e-4
    {0x1.fffffep+127f, "3.40282e+38"},  // FLT_MAX, what 1e39 stores
    {0x1p-149f,        "1.4013e-45"},   // the smallest subnormal
    {100.0f,           "100"},          // trailing zeros of the plain form stay
    {0.0f,             "0"},
    {-0.0f,            "0"},            // negative zero has no sign
    {std::numeric_limits<float>::infinity(),  "+INF"},
    {-std::numeric_limits<float>::infinity(), "-INF"},
    {std::numeric_limits<float>::quiet_NaN(),  "+NAN"},
    {-std::numeric_limits<float>::quiet_NaN(), "-NAN"},
};
// clang-format on

TEST(FormatNumber, Table) {
  for (const FormatCase& c : kFormatCases) {
    EXPECT_EQ(FormatNumber(c.value), c.text) << "value " << c.value;
  }
}

}  // namespace
}  // namespace zr
