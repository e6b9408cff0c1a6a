/*
 * Runs LastAssertedCash over a table of journal endings and compares the balance it gives, as
 * text, with the one expected. The endings differ in how the last entry closes, what follows it,
 * and which posting carries the assertion. No journal is posted here, so an assertion its postings
 * contradict still comes back as written.
 */
#include "season/tail.h"

#include <gtest/gtest.h>

#include <string>

namespace zr::season {
namespace {

// crc: zlib's crc32 of the entry without it.
constexpr char kSealed[] =
    "2026-12-02 x\n    ; type:house, crc:c993e10d\n    income:gate  $-70\n"
    "    assets:cash  $70 = $75\n";

TEST(Tail, TheLastTransactionsAssertionOnCashOrNothing) {
  // The postings sum to zero: 5000.00 + 100.00 - 2957.50 - 709.80 - 1432.70. The text ends in a
  // line feed, which the cases appending to it rely on.
  const std::string card =
      "2026-01-02 house show\n    ; type:house\n    income:gate  $-2957.50\n"
      "    income:merchandise  $-709.80\n    expenses:arena  $5000.00\n"
      "    expenses:advertising  $100.00\n    assets:cash  $-1432.70 = $3567.30\n";
  struct Case {
    const char* name;
    std::string tail;
    // When false, the tail's first line is dropped unread, so a card cut in its date line is left
    // with postings and no header.
    bool whole;
    const char* balance;  // nullptr: none
  };
  // In the torn case, sizeof also counts the terminating NUL, so taking off 3 drops just the final
  // "5" and the line feed.
  const Case kCases[] = {
      {"a card", card, true, "3567.3"},
      {"a card cut in its date line", card.substr(5), false, nullptr},
      {"after another", card + "\n" + card, false, "3567.3"},
      {"blank lines after it", card + "\n  \n\n", true, "3567.3"},
      {"no final line feed", card.substr(0, card.size() - 1), true, "3567.3"},
      {"CRLF", "2026-01-03 x\r\n    assets:cash  $5 = $5\r\n    e\r\n", true, "5"},
      {"the assertion before the other posting", "2026-01-03 x\n    assets:cash  $5 = $6\n    e\n",
       true, "6"},  // the check then refuses it
      {"an unasserted hand entry after it",
       card + "\n2026-01-04 fee\n    expenses:bank  $5\n    assets:cash\n", true, nullptr},
      {"a later cash posting unasserted",
       "2026-01-03 x\n    assets:cash  $5 = $5\n    assets:cash  $1\n    e\n", true, nullptr},
      {"a balance assignment", "2026-01-03 x\n    assets:cash  = $10\n    e\n", true, nullptr},
      {"a blank cash amount", "2026-01-03 x\n    e  $5\n    assets:cash  = $10\n", true, nullptr},
      {"another account asserted", "2026-01-03 x\n    e  $5 = $5\n    assets:cash\n", true,
       nullptr},
      {"a comment line after it", card + "; the end\n", true, nullptr},
      {"a comment block after it", card + "comment\n2026-01-04 x\nend comment\n", true, nullptr},
      {"postings after a blank line", card + "\n    assets:cash  $1 = $1\n", true, nullptr},
      {"no date line in the tail", card.substr(card.find("    income:gate")), false, nullptr},
      {"a form that needs the rest", "2026-01-03 x\n    assets:cash  $1,200 = $1,200\n    e\n",
       true, nullptr},
      {"nothing", "", true, nullptr},
      // The program's entry, whole by its crc: tag, or torn inside its
      // assertion ($75 cut to $7): not read, as the reader reads none.
      {"a sealed entry", std::string(kSealed), true, "75"},
      {"a sealed entry torn", std::string(kSealed).substr(0, sizeof kSealed - 3), true, nullptr},
  };
  for (const Case& c : kCases) {
    const std::optional<Decimal> balance = LastAssertedCash(c.tail, c.whole);
    if (c.balance == nullptr) {
      // The message is evaluated only when the expectation fails, that is, when there is a balance
      // to dereference.
      EXPECT_FALSE(balance) << c.name << ": " << balance->ToString();
    } else {
      // "none" turns a missing balance into a plain mismatch instead of dereferencing an empty
      // optional.
      EXPECT_EQ(balance ? balance->ToString() : "none", c.balance) << c.name;
    }
  }
}

}  // namespace
}  // namespace zr::season
