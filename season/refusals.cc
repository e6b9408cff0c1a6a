#include "season/refusals.h"

#include <cstdio>

#include "season/journal.h"
#include "season/money.h"

namespace zr::season::refusals {
namespace {

// `text` in double quotes. Built by appending: g++ 12 warns falsely
// (-Wrestrict) on a literal + a temporary string.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

// The number of a $ amount, `number` after its $, in double quotes.
std::string QuotedDollars(std::string_view number) {
  std::string dollars = "$";
  dollars += number;
  return Quoted(dollars);
}

// Whose postings a balance is: all real ones, or the bracketed ones.
std::string_view PostingsOf(bool bracketed) {
  return bracketed ? "its bracketed postings" : "the transaction";
}

}  // namespace

std::string LineTooLong() {
  return "a line longer than 1 MiB (" + std::to_string(kLongestLine) +
         " bytes): no journal holds one";
}

std::string UnicodeSpace(unsigned code) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", code);
  return std::string("the line holds the Unicode space ") + name +
         ", which hledger reads as a space and ledger as part of a name; write a plain space";
}

std::string TornEntry(std::string_view header) {
  std::string message = "the last entry, '";
  message += header;
  message +=
      "', is not whole: its lines are not those of the crc: tag the program wrote in it (its run "
      "was stopped while it recorded it), so it is not read as an entry";
  return message;
}

std::string NoYear(std::string_view year) {
  return Quoted(year) + " is no year that can be read here (write Y 2026)";
}

std::string DirectiveNotRead(std::string_view word) {
  return Quoted(word) +
         " is not read here: the season journal holds transactions of $ amounts, comments and "
         "the account, payee, tag, commodity and decimal-mark directives";
}

std::string NotOfCommodity(std::string_view word) {
  return Quoted(word) + " is not read here: a commodity directive takes only its format";
}

std::string AfterFormatNumber(std::string_view after) {
  return "hledger reads nothing after a format's number: " + Quoted(after) + " stands after it";
}

std::string SecondaryDateYearless(std::string_view second) {
  return "the secondary date " + Quoted(second) +
         " has no year, and hledger and ledger give it different ones: write it YYYY-MM-DD";
}

std::string DateYearless(std::string_view date) {
  return Quoted(date) +
         " has no year, and hledger gives it the current one: write YYYY-MM-DD, or put a line "
         "\"Y 2026\" with the year above it";
}

std::string NoDate(std::string_view date) {
  return Quoted(date) + " is no date that can be read (write YYYY-MM-DD)";
}

std::string CashOtherCommodity(std::string_view amount) {
  return "assets:cash holds the promotion's $ alone, and " + Quoted(amount) +
         " is another commodity's amount";
}

std::string NumberNotRead(std::string_view number) {
  return QuotedDollars(number) +
         " is no amount that can be read (write the number with at most one point, like "
         "$1200.50)";
}

std::string ThousandsOutOfPlace(std::string_view number) {
  return QuotedDollars(number) +
         " has its thousands separators out of place (write it like $1,200.00 or $1200)";
}

std::string DecimalCommaOrThousands(std::string_view number, std::string_view digits) {
  std::string message = QuotedDollars(number);
  message += " is read as a decimal comma by hledger and as thousands by ledger; write $";
  message += digits;
  message += ".00 or $";
  message += digits;
  return message;
}

std::string NotDollars(std::string_view amount) {
  return "only $ amounts are read, and " + Quoted(amount) + " is none";
}

std::string DollarsAndMore(std::string_view amount) {
  return Quoted(amount) + " is no amount that can be read (another commodity?)";
}

std::string AmountNotRead(std::string_view amount) {
  return Quoted(amount) + " is no amount that can be read";
}

std::string NoAmount(std::string_view amount) { return Quoted(amount) + " is no amount"; }

std::string OtherWithComma(std::string_view amount) {
  return Quoted(amount) +
         " has a comma, which hledger and ledger may read otherwise: write another commodity's "
         "amount without one";
}

std::string PointAgainstCommaMark(std::string_view amount) {
  return Quoted(amount) + " has a point, but a comma is its commodity's decimal mark";
}

std::string UnderCash(std::string_view account) {
  std::string message = "the promotion's money is kept in assets:cash itself, not in ";
  message += account;
  return message;
}

std::string UnbalancedIn(bool bracketed, std::string_view commodity) {
  std::string message(PostingsOf(bracketed));
  message += " does not balance in ";
  message += commodity.empty() ? std::string_view("its amounts without a commodity") : commodity;
  message += " (an amount of another commodity balances with its own alone)";
  return message;
}

std::string Unbalanced(bool bracketed, const Decimal& sum) {
  std::string message(PostingsOf(bracketed));
  message += " does not balance: the amounts add up to ";
  message += ExactDollars(sum);
  message += " (is it cut short?)";
  return message;
}

std::string AssertionFails(std::string_view account, const Decimal& asserted,
                           const Decimal& actual) {
  std::string message = "the balance assertion says ";
  message += account;
  message += " is ";
  message += ExactMoney(asserted);
  message += ", but the postings make it ";
  message += ExactMoney(actual);
  return message;
}

std::string NotDollarsAlone(std::string_view account) {
  std::string message = "the balance assertion (==) says ";
  message += account;
  message += " holds $ alone, but it holds another commodity too";
  return message;
}

std::string NotNormalDate(std::string_view date) {
  return Quoted(date) + " is no date in the form YYYY-MM-DD";
}

std::string TooFarBack(std::string_view date, std::string_view horizon) {
  std::string message = "dated ";
  message += date;
  message += ", before entries dated up to ";
  message += horizon;
  message +=
      " too far above it to check its assertions in date order; keep the journal in date order";
  return message;
}

std::string BackAmongLong(std::string_view date, std::string_view latest) {
  std::string message = "dated ";
  message += date;
  message += ", before the entries dated up to ";
  message += latest;
  message +=
      " above it, with an amount of 38 digits or more among them, which is read here only in "
      "date order; keep the journal in date order";
  return message;
}

std::string BackAmongAssignments(std::string_view date, std::string_view latest) {
  std::string message = "dated ";
  message += date;
  message += ", before the entries dated up to ";
  message += latest;
  message +=
      " above it, with a balance assignment or another commodity among them, which hledger (in "
      "date order) and ledger (in the file's) would count apart; keep the journal in date order";
  return message;
}

std::string AssertionFailsInDateOrder(std::size_t entry_line, std::string_view date,
                                      std::string_view account, const Decimal& asserted,
                                      const Decimal& actual) {
  std::string message = "in date order, as hledger checks it (the entry on line ";
  message += std::to_string(entry_line);
  message += " is dated ";
  message += date;
  message += ", before entries above it), ";
  message += AssertionFails(account, asserted, actual);
  return message;
}

}  // namespace zr::season::refusals
