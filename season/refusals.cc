/*
 * Builds the refusal messages that have values put into them; the callers have already decided
 * that a rule is broken. Each function lists fixed words and its arguments in reading order, and
 * Joined copies them into one string. AssertionFailsInDateOrder wraps the text of AssertionFails,
 * so rewording the one changes both.
 */
#include "season/refusals.h"

#include <cstdio>
#include <initializer_list>

#include "season/journal.h"
#include "season/money.h"

namespace zr::season::refusals {
namespace {

// The parts of a message, one after another.
//   {"dated ", "2026-01-01"} -> "dated 2026-01-01"
std::string Joined(std::initializer_list<std::string_view> parts) {
  // The parts are views, some of them of temporaries such as std::to_string's result. Those live
  // until the caller's full expression ends, so they must be copied here and not kept.
  std::string message;
  for (const std::string_view part : parts) message += part;
  return message;
}

// Whose postings a balance is: all real ones, or the bracketed ones.
std::string_view PostingsOf(bool bracketed) {
  return bracketed ? "its bracketed postings" : "the transaction";
}

// The part that says what an entry out of date order comes before.
constexpr std::string_view kBeforeTheEntries = ", before the entries dated up to ";

}  // namespace

std::string Naming::operator()(std::string_view part) const {
  return Joined({before, part, after});
}

std::string LineTooLong() {
  // The byte count follows kLongestLine, but "1 MiB" is fixed text: change both together.
  return Joined({"a line longer than 1 MiB (", std::to_string(kLongestLine),
                 " bytes): no journal holds one"});
}

std::string UnicodeSpace(unsigned code) {
  char name[16];
  // Pads to at least four hex digits, so 0xa0 gives "U+00A0". Even eight digits fit in `name` with
  // the ending null.
  std::snprintf(name, sizeof name, "U+%04X", code);
  return Joined({"the line holds the Unicode space ", name,
                 ", which hledger reads as a space and ledger as part of a name; write a plain "
                 "space"});
}

std::string DecimalCommaOrThousands(std::string_view number, std::string_view digits) {
  // `digits` must come without its comma, as nothing is stripped here.
  return Joined({"\"$", number,
                 "\" is read as a decimal comma by hledger and as thousands by ledger; write $",
                 digits, ".00 or $", digits});
}

std::string UnbalancedIn(bool bracketed, std::string_view commodity) {
  return Joined({PostingsOf(bracketed), " does not balance in ",
                 commodity.empty() ? "its amounts without a commodity" : commodity,
                 " (an amount of another commodity balances with its own alone)"});
}

std::string Unbalanced(bool bracketed, const Decimal& sum) {
  return Joined({PostingsOf(bracketed), " does not balance: the amounts add up to ",
                 ExactDollars(sum), " (is it cut short?)"});
}

std::string AssertionFails(std::string_view account, const Decimal& asserted,
                           const Decimal& actual) {
  // Both amounts have the same type, so swapping them would compile and turn the message around.
  return Joined({"the balance assertion says ", account, " is ", ExactMoney(asserted),
                 ", but the postings make it ", ExactMoney(actual)});
}

std::string TooFarBack(std::string_view date, std::string_view horizon) {
  return Joined({"dated ", date, ", before entries dated up to ", horizon,
                 " too far above it to check its assertions in date order; keep the journal in "
                 "date order"});
}

std::string BackAmongLong(std::string_view date, std::string_view latest) {
  return Joined({"dated ", date, kBeforeTheEntries, latest,
                 " above it, with an amount of 38 digits or more among them, which is read here "
                 "only in date order; keep the journal in date order"});
}

std::string BackAmongAssignments(std::string_view date, std::string_view latest) {
  // An assignment's amount depends on the balance before it: "= $10" posts $6 after $4 but $3
  // after $7, so the order of entries changes the result.
  return Joined({"dated ", date, kBeforeTheEntries, latest,
                 " above it, with a balance assignment or another commodity among them, which "
                 "hledger (in date order) and ledger (in the file's) would count apart; keep the "
                 "journal in date order"});
}

std::string AssertionFailsInDateOrder(std::size_t entry_line, std::string_view date,
                                      std::string_view account, const Decimal& asserted,
                                      const Decimal& actual) {
  // The line and date name the entry that moved, while the account and both amounts come from the
  // assertion that fails.
  return Joined({"in date order, as hledger checks it (the entry on line ",
                 std::to_string(entry_line), " is dated ", date, ", before entries above it), ",
                 AssertionFails(account, asserted, actual)});
}

}  // namespace zr::season::refusals
