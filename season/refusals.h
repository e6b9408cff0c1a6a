// What the season journal's readers tell the booker when they refuse a
// text: every refusal line, written once, for the fast reader (syntax.h,
// journal.h, book.h) and the plain one (plain_journal.h, plain_book.h)
// alike. Only the words are shared here: each reader decides for itself
// when a rule is broken, and takes from here what it says then. A fixed
// text is a constant; one that names a part of the line is a Naming, its
// texts before and after the part; one with more parts is built by a
// function, in the order the message reads.
#ifndef ZR_SEASON_REFUSALS_H_
#define ZR_SEASON_REFUSALS_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "season/decimal.h"

namespace zr::season::refusals {

// A refusal that names a part of the line it refuses: `before`, the part
// as written, then `after` (the quotes around the part are theirs). A
// constant, called as a function.
//   Naming{"\"", "\" is no date"}("2026-02-30") -> "\"2026-02-30\" is no date"
struct Naming {
  std::string_view before;
  std::string_view after;
  std::string operator()(std::string_view part) const;
};

// --- The journal's lines -----------------------------------------------------

// A line longer than kLongestLine (journal.h).
//   -> "a line longer than 1 MiB (1048576 bytes): no journal holds one"
std::string LineTooLong();
// The text's last byte is a carriage return with no line feed after it.
inline constexpr std::string_view kCarriageReturnAtEnd =
    "the file ends in a carriage return with no line feed after it, which hledger refuses";
// A line that is not UTF-8, or holds a control character other than a tab.
inline constexpr std::string_view kNotText =
    "the line is not UTF-8 text (or holds a control character)";
// A Unicode space (code point `code`) outside a comment.
//   0xa0 -> "the line holds the Unicode space U+00A0, which hledger reads as a space and ..."
std::string UnicodeSpace(unsigned code);
// The text ends on a line of blanks without its line feed.
inline constexpr std::string_view kBlankLastLineUnfed =
    "the last line holds only blanks and no line feed, which hledger refuses";
// An indented line outside a transaction or a directive.
inline constexpr std::string_view kIndentedOutside = "an indented line outside a transaction";
// An indented "# ..." in a transaction, which hledger reads as a posting.
inline constexpr std::string_view kIndentedHash =
    "hledger reads an indented # line as a posting; begin a comment in a transaction with ;";
// An entry the program sealed, cut short at the text's end; `header` is its
// first line.
//   "2026-12-01 Brawl" -> "the last entry, '2026-12-01 Brawl', is not whole: its lines ..."
inline constexpr Naming TornEntry = {
    "the last entry, '",
    "', is not whole: its lines are not those of the crc: tag the program wrote in it (its run was "
    "stopped while it recorded it), so it is not read as an entry"};

// --- Comment blocks ------------------------------------------------------------

// A line of the block "comment" ... "end comment" without its line feed.
inline constexpr std::string_view kCommentBlockLineUnfed =
    "the comment block's last line has no line feed, which hledger refuses";
// "end comment" with more than blanks after it.
inline constexpr std::string_view kEndCommentGoesOn =
    "hledger refuses a line that begins \"end comment\" and goes on";
// The text ends inside a comment block.
inline constexpr std::string_view kCommentBlockUnended =
    "the comment block is not ended: end it with a line \"end comment\"";

// --- Directives ----------------------------------------------------------------

// A Y directive whose year is not four digits.
//   "26" -> "\"26\" is no year that can be read here (write Y 2026)"
inline constexpr Naming NoYear = {"\"", "\" is no year that can be read here (write Y 2026)"};
// A periodic transaction ("~ monthly").
inline constexpr std::string_view kPeriodic =
    "periodic transactions (~) are not read here; keep budgets in another file";
// An automated transaction ("= expenses").
inline constexpr std::string_view kAutomated =
    "automated transactions (=) are not read here: they would post to the cards";
// "decimal-mark" with anything but a point.
inline constexpr std::string_view kDecimalMarkNotPoint =
    "only a point is read as the decimal mark here, as the program writes it";
// "include", which would read another file.
inline constexpr std::string_view kInclude =
    "\"include\" is not read here: keep the season in one file, and include it from your main "
    "journal instead";
// A directive the reader does not read.
//   "alias" -> "\"alias\" is not read here: the season journal holds transactions of ..."
inline constexpr Naming DirectiveNotRead = {
    "\"",
    "\" is not read here: the season journal holds transactions of $ amounts, comments and the "
    "account, payee, tag, commodity and decimal-mark directives"};
// An indented line under a directive that is not a comment.
inline constexpr std::string_view kDirectiveIndented =
    "only comments are read in the indented lines of a directive";
// A line of blanks between "commodity $" and its format line.
inline constexpr std::string_view kBlankAfterCommodity =
    "a line of blanks after \"commodity $\", where hledger expects its format line";
// An indented line under "commodity $" that is neither a comment nor its
// format; `word` is the line's first word.
//   "note" -> "\"note\" is not read here: a commodity directive takes only its format"
inline constexpr Naming NotOfCommodity = {
    "\"", "\" is not read here: a commodity directive takes only its format"};
// A commodity's format without digits.
inline constexpr std::string_view kFormatWithoutNumber =
    "a commodity's format needs a number, like $1,000.00";
// A commodity's format whose number holds two points.
inline constexpr std::string_view kFormatTwoPoints =
    "a commodity's format needs one decimal mark, like $1,000.00";
// A format with a symbol before its number and `after` after it.
//   "USD" -> "hledger reads nothing after a format's number: \"USD\" stands after it"
inline constexpr Naming AfterFormatNumber = {"hledger reads nothing after a format's number: \"",
                                             "\" stands after it"};
// The format of $ with a comma (or no mark) for its decimal mark.
inline constexpr std::string_view kDollarFormatNotPoint =
    "the format of $ must have a point as its decimal mark, like $1,000.00";

// --- Transactions' headers -----------------------------------------------------

// A secondary date without its year, where hledger and ledger would give it
// different ones; `second` as written.
//   "12-31" -> "the secondary date \"12-31\" has no year, and hledger and ledger give ..."
inline constexpr Naming SecondaryDateYearless = {
    "the secondary date \"",
    "\" has no year, and hledger and ledger give it different ones: write it YYYY-MM-DD"};
// A date without its year and no Y directive above it.
//   "12-01" -> "\"12-01\" has no year, and hledger gives it the current one: write ..."
inline constexpr Naming DateYearless = {
    "\"",
    "\" has no year, and hledger gives it the current one: write YYYY-MM-DD, or put a line \"Y "
    "2026\" with the year above it"};
// A header whose date is no day of the calendar.
//   "2026-02-30" -> "\"2026-02-30\" is no date that can be read (write YYYY-MM-DD)"
inline constexpr Naming NoDate = {"\"", "\" is no date that can be read (write YYYY-MM-DD)"};
// A ';' straight after the date.
inline constexpr std::string_view kCommentAgainstDate =
    "put a space between the date and the comment (hledger reads no ; there)";
// A code's '(' without its ')'.
inline constexpr std::string_view kCodeUnclosed = "the code in parentheses is not closed";
// A header without a posting under it.
inline constexpr std::string_view kNoPostings =
    "a transaction without postings (a card cut short?); finish or remove it";

// --- Postings ------------------------------------------------------------------

// A posting comment with a date: or date2: tag, or a [date].
inline constexpr std::string_view kPostingDated =
    "a posting with a date of its own (a date: tag or a [date]) is not read here";
// A virtual posting's '(' or '[' without its closing bracket.
inline constexpr std::string_view kVirtualUnclosed = "a virtual posting's account is not closed";
// A virtual posting's bracket followed by fewer than two blanks.
inline constexpr std::string_view kVirtualTwoSpaces =
    "put two spaces between an account and its amount or comment";
// A virtual posting's account with two blanks in a row inside its brackets.
inline constexpr std::string_view kVirtualTwoBlanks =
    "a virtual posting's account holds two blanks in a row";
// An account followed by its amount after a single blank or a tab.
inline constexpr std::string_view kAmountInName =
    "put two spaces between an account and its amount (hledger reads a single tab or space as "
    "part of the account's name)";
// An account followed by its comment without two blanks between them.
inline constexpr std::string_view kCommentInName =
    "put two spaces between an account and its comment";
// A posting line with no account.
inline constexpr std::string_view kNoAccount = "a posting without an account";
// A virtual posting on assets:cash.
inline constexpr std::string_view kVirtualCash =
    "a virtual posting on assets:cash is not read here (hledger's assertions count it and "
    "ledger's do not)";
// An amount of another commodity, `amount` as written, on assets:cash.
//   "5 EUR" -> "assets:cash holds the promotion's $ alone, and \"5 EUR\" is another ..."
inline constexpr Naming CashOtherCommodity = {"assets:cash holds the promotion's $ alone, and \"",
                                              "\" is another commodity's amount"};
// A balance assertion on a posting of another commodity.
inline constexpr std::string_view kAssertionOtherCommodity =
    "an assertion on an amount of another commodity than $ is not read here";
// A balance assignment with =*.
inline constexpr std::string_view kAssignmentInclusive =
    "a balance assignment that counts sub-accounts (=*) is not read here";
// A balance assignment on a posting in parentheses.
inline constexpr std::string_view kAssignmentVirtual =
    "a balance assignment to a virtual posting is not read here";
// A posting in parentheses with neither an amount nor an assertion.
inline constexpr std::string_view kVirtualNeedsAmount =
    "a virtual posting in parentheses needs its amount";

// --- Amounts -------------------------------------------------------------------

// The number of a $ amount, `number` after its $, with two points or other
// characters after its point.
//   "1.2.3" -> "\"$1.2.3\" is no amount that can be read (write the number with at most ..."
inline constexpr Naming NumberNotRead = {
    "\"$",
    "\" is no amount that can be read (write the number with at most one point, like $1200.50)"};
// The number of a $ amount whose thousands are not in groups of three.
//   "1,20" -> "\"$1,20\" has its thousands separators out of place (write it like ..."
inline constexpr Naming ThousandsOutOfPlace = {
    "\"$", "\" has its thousands separators out of place (write it like $1,200.00 or $1200)"};
// The number of a $ amount with one comma and no point, undeclared; `digits`
// are its digits without the comma.
//   ("1,200", "1200") -> "\"$1,200\" is read as a decimal comma by hledger and as ... "
//                        "write $1200.00 or $1200"
std::string DecimalCommaOrThousands(std::string_view number, std::string_view digits);
// More decimals than hledger keeps.
inline constexpr std::string_view kTooManyDecimals = "an amount has more than 255 decimal places";
// A number with the $ after it.
inline constexpr std::string_view kDollarAfter = "write the $ before the amount, like $5";
// An amount without a $ where only $ is read; `amount` without its sign.
//   "EUR" -> "only $ amounts are read, and \"EUR\" is none"
inline constexpr Naming NotDollars = {"only $ amounts are read, and \"", "\" is none"};
// A sign before the symbol and another after it.
inline constexpr std::string_view kTwoSigns = "an amount has two signs";
// A price or a lot after a $ amount.
inline constexpr std::string_view kDollarPrice =
    "prices and lots are not read here; the season journal keeps $ alone";
// A price or a lot after another commodity's amount.
inline constexpr std::string_view kPrice = "prices and lots are not read here";
// A number written with an exponent.
inline constexpr std::string_view kExponent = "write the amount without an exponent";
// A $ amount with other text after its number; `amount` as written.
//   "$5 EUR" -> "\"$5 EUR\" is no amount that can be read (another commodity?)"
inline constexpr Naming DollarsAndMore = {"\"",
                                          "\" is no amount that can be read (another commodity?)"};
// An amount that cannot be read, `amount` as written.
//   "$" -> "\"$\" is no amount that can be read"
inline constexpr Naming AmountNotRead = {"\"", "\" is no amount that can be read"};
// A $ amount whose number is none, `amount` as written.
//   "$1" -> "\"$1\" is no amount"
inline constexpr Naming NoAmount = {"\"", "\" is no amount"};
// Another commodity's amount with a comma, `amount` as written.
//   "1,5 EUR" -> "\"1,5 EUR\" has a comma, which hledger and ledger may read otherwise: ..."
inline constexpr Naming OtherWithComma = {
    "\"",
    "\" has a comma, which hledger and ledger may read otherwise: write another commodity's amount "
    "without one"};
// Another commodity's amount with a point where a comma is its declared
// decimal mark, `amount` as written.
//   "1.5 EUR" -> "\"1.5 EUR\" has a point, but a comma is its commodity's decimal mark"
inline constexpr Naming PointAgainstCommaMark = {
    "\"", "\" has a point, but a comma is its commodity's decimal mark"};

// --- The book: balances and assertions -----------------------------------------

// A posting to a sub-account of assets:cash, `account`.
//   "assets:cash:box" -> "the promotion's money is kept in assets:cash itself, not in ..."
inline constexpr Naming UnderCash = {"the promotion's money is kept in assets:cash itself, not in ",
                                     ""};
// Two blank amounts among the postings that balance together.
inline constexpr std::string_view kTwoBlanks = "a transaction may leave only one amount blank";
// The postings, real or `bracketed`, leave `commodity` ("" for amounts
// without one) unbalanced.
//   (false, "EUR") -> "the transaction does not balance in EUR (an amount of another ..."
std::string UnbalancedIn(bool bracketed, std::string_view commodity);
// The blank amount of assets:cash would take another commodity.
inline constexpr std::string_view kCashBlankOther =
    "assets:cash holds the promotion's $ alone, and its blank amount would take another "
    "commodity's";
// The $ postings, real or `bracketed`, add up to `sum`, not zero.
//   (false, 0.01) -> "the transaction does not balance: the amounts add up to $0.01 (is ..."
std::string Unbalanced(bool bracketed, const Decimal& sum);
// A balance assertion that says `account` is `asserted` where the postings
// make it `actual`.
//   ("assets:cash", 5, 4) -> "the balance assertion says assets:cash is $5.00, but the ..."
std::string AssertionFails(std::string_view account, const Decimal& asserted,
                           const Decimal& actual);
// An assertion == on `account`, which holds another commodity besides.
//   "assets:cash" -> "the balance assertion (==) says assets:cash holds $ alone, but it ..."
inline constexpr Naming NotDollarsAlone = {"the balance assertion (==) says ",
                                           " holds $ alone, but it holds another commodity too"};
// A transaction's date not in the form YYYY-MM-DD.
//   "2026-1-5" -> "\"2026-1-5\" is no date in the form YYYY-MM-DD"
inline constexpr Naming NotNormalDate = {"\"", "\" is no date in the form YYYY-MM-DD"};
// An entry dated `date`, before entries up to `horizon` too far above it.
//   ("2026-01-01", "2026-03-01") -> "dated 2026-01-01, before entries dated up to 2026-03-01 ..."
std::string TooFarBack(std::string_view date, std::string_view horizon);
// An entry dated `date`, before entries up to `latest` above it, with an
// amount of 38 digits or more among them.
//   ("2026-01-01", "2026-03-01") -> "dated 2026-01-01, before the entries dated up to ..."
std::string BackAmongLong(std::string_view date, std::string_view latest);
// An entry dated `date`, before entries up to `latest` above it, with a
// balance assignment or another commodity among them.
//   ("2026-01-01", "2026-03-01") -> "dated 2026-01-01, before the entries dated up to ..."
std::string BackAmongAssignments(std::string_view date, std::string_view latest);
// A balance assertion that fails in date order only, the entry on
// `entry_line`, dated `date`, having moved before others.
//   (7, "2026-01-01", "assets:cash", 5, 4) -> "in date order, as hledger checks it (the entry on "
//                                            "line 7 is dated 2026-01-01, before ..."
std::string AssertionFailsInDateOrder(std::size_t entry_line, std::string_view date,
                                      std::string_view account, const Decimal& asserted,
                                      const Decimal& actual);

}  // namespace zr::season::refusals

#endif  // ZR_SEASON_REFUSALS_H_
