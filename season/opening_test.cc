#include "season/opening.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "season/syntax.h"

namespace zr::season {
namespace {

// The declarations a season lacks, as its text declares them: all of them
// for a journal of none, only the accounts left undeclared after some, none
// once each is there (hledger's format line or the one-line form alike).
TEST(Opening, MissingDeclarations) {
  const std::string all =
      "commodity $\n    format $1,000.00\n\n"
      "account assets:cash\naccount equity:opening balances\naccount income:gate\n"
      "account income:merchandise\naccount expenses:arena\naccount expenses:advertising\n"
      "account income:pay-per-view\naccount income:television\naccount income:internet\n"
      "account income:rounding\n\n";
  const auto missing = [](const std::string& text) {
    JournalParser parser;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      EXPECT_TRUE(parser.Line(std::string_view(text).substr(start, end - start)))
          << parser.error().message;
    }
    EXPECT_TRUE(parser.Finish());
    return MissingDeclarations(parser);
  };
  EXPECT_EQ(missing(""), all);
  EXPECT_EQ(missing("; a season of hand entries\ncommodity EUR\n"), all);
  EXPECT_EQ(missing(all), "");
  EXPECT_EQ(missing("commodity $1,000.00\naccount assets:cash  ; the money\n"
                    "account income:gate\n"),
            "account equity:opening balances\naccount income:merchandise\n"
            "account expenses:arena\naccount expenses:advertising\n"
            "account income:pay-per-view\naccount income:television\naccount income:internet\n"
            "account income:rounding\n\n");
  EXPECT_EQ(missing(all.substr(all.find("account"))), "commodity $\n    format $1,000.00\n\n");
}

// The opening balance is the total as typed, to the cent (ties to even).
TEST(Opening, OpeningBalanceIsTheTypedTotal) {
  struct Case {
    std::string typed;
    float value;          // as the dialogue read it
    std::string balance;  // "none" when it is longer than a balance can be
  };
  const std::string e101 = std::string("1").append(101, '0');
  const Case kCases[] = {
      {"10000000.37", 10000000.37f, "10000000.37"},  // the float is 10000000
      {"5000", 5000, "5000"},
      {"+5000.", 5000, "5000"},
      {"1e3", 1000, "1000"},
      {"1.2345E+2", 123.45f, "123.45"},
      {"-2.5e-3", -0.0025f, "0"},  // -0.25 cents rounds to even, 0
      {"0.125", 0.125f, "0.12"},   // a tie: to the even cent
      {"0.135", 0.135f, "0.14"},   // a tie: to the even cent
      {"5000.005000001", 5000.005f, "5000.01"},
      {"", 3567.3f, "3567.3"},  // not kept: the float's value, 3567.300048828125
      {"5e-100000", 0, "0"},    // far below a cent, and no digits moved that far
      // Beyond the float, as typed; beyond what a balance can be (356
      // characters), none.
      {"1e101", FLT_MAX, e101},
      {"10e100", FLT_MAX, e101},
      {"1e355", FLT_MAX, std::string("1").append(355, '0')},
      {"-1e354", -FLT_MAX, std::string("-1").append(354, '0')},
      {"1e356", FLT_MAX, "none"},
      {"1e999", FLT_MAX, "none"},
      {"1e99999999999999999999", FLT_MAX, "none"},
      {std::string(357, '9'), FLT_MAX, "none"},
  };
  for (const Case& c : kCases) {
    const std::optional<Decimal> balance = OpeningBalance(c.typed, c.value);
    EXPECT_EQ(balance ? balance->ToString() : "none", c.balance) << c.typed;
  }
}

}  // namespace
}  // namespace zr::season
