#include "season/journal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "season/readers_agree.h"

namespace zr::season {
namespace {

// hledger's balance of exactly assets:cash in `text` (hledger 1.25, as the
// bookkeeper runs it), or nullopt when hledger refuses the text or is
// missing. 24 decimals are shown, more than any case here has.
std::optional<Decimal> HledgerCash(const std::string& text) {
  char path[] = "/tmp/zalvo-rindel-journal-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return std::nullopt;
  close(fd);
  std::ofstream(path, std::ios::binary) << text;
  const std::string command =
      std::string("LANG=C.UTF-8 hledger -f ") + path +
      " balance '^assets:cash$' -N -c '$1000.000000000000000000000000' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[256];
  std::size_t n;
  while (pipe != nullptr && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    output.append(buffer, n);
  }
  const int status = pipe == nullptr ? -1 : pclose(pipe);
  unlink(path);
  if (status != 0) return std::nullopt;
  // "   $-12.5000000000  assets:cash", or nothing for a zero balance.
  std::string number;
  for (const char c : output.substr(0, output.find("assets:cash"))) {
    if ((c >= '0' && c <= '9') || c == '.' || c == '-') number += c;
  }
  if (number.empty()) return Decimal();
  return Decimal::Parse(number);
}

bool HaveHledger() { return std::system("command -v hledger >/dev/null 2>&1") == 0; }

// Hand-written journals in the forms bookkeepers use: the program reads
// each to the balance of assets:cash that hledger itself computes.
TEST(Journal, HandWrittenFormsReadAsHledgerReadsThem) {
  if (!HaveHledger()) GTEST_SKIP() << "needs hledger";
  struct Case {
    const char* name;
    std::string text;
  };
  const std::string open =
      "2026-12-01 opening balance\n    equity:opening  $-5000.00\n"
      "    assets:cash  $5000.00 = $5000.00\n\n";
  const Case kCases[] = {
      {"dates, marks, codes, comments",
       "; the season of 2026\n# another\n* and another\n" + open +
           "2026/12/02 * (17) wrestlers' pay  ; a comment, paid:yes\n"
           "    ; paid in cash\n"
           "    expenses:pay:wrestlers  $1200.50  ; who:all\n"
           "    assets:cash\n"
           "  ; a comment between entries\n"
           "\n"
           "2026.12.3 ! sponsor\n"
           "    ! assets:cash  $100\n"
           "    income:sponsor\n"},
      {"amount forms",
       open + "2026-12-02 x\n    assets:cash  $1,200.00\n    assets:cash  -$12.50\n"
              "    assets:cash  $-12.50\n    assets:cash  $ 5\n    assets:cash  - $1\n"
              "    assets:cash  $+3\n    assets:cash  $.25\n    assets:cash  $7.\n"
              "    assets:cash  $1,234,567.89\n    assets:cash  $2,000,000\n    income:a\n"},
      // Around the plainest forms, which are read at once: fifteen digits
      // and two decimals, and one more of either.
      {"plain amounts and one digit more",
       open + "2026-12-02 x\n    assets:cash  $123456789012345.67\n"
              "    assets:cash  $-1234567890123456.78\n    assets:cash  -$0.005\n"
              "    assets:cash  $-0.00\n    assets:cash  $9.9\n    income:a\n"},
      // Around the plain posting a card writes, read in one pass: an
      // account of several words, blanks around the "=", one glued to it.
      {"plain postings and their near misses",
       open + "2026-12-02 x\n    equity:opening balances   $-5 = $-5\n"
              "    assets:cash  $5   =   $5005\n    assets:cash  $1 =$5006\n"
              "    assets:cash  -$1  = $5005.00\n    assets:cash\n"},
      // Each posting is read into the place of the one before it in the
      // entry above: none keeps that one's commodity, brackets, amount or
      // assertion.
      {"postings in the places of another entry's",
       open + "2026-12-02 a\n    assets:bank  5 EUR\n    equity:owner  -5 EUR\n"
              "    (budget:x)  $-3 = $-3\n    [saving:a]  $5\n    [saving:b]\n\n"
              "2026-12-03 b\n    assets:cash  $7\n    income:a\n    assets:cash  $0 = $5007\n\n"
              "2026-12-04 c\n    assets:cash  $2 == $5009\n    e\n"},
      {"CRLF, a byte-order mark, no final line feed",
       "\xef\xbb\xbf"
       "2026-12-01 x\r\n    assets:cash  $5\r\n    income:a\r\n\r\n"
       "2026-12-02 y \xc3\xa9t\xc3\xa9\r\n    assets:cash  $1 = $6\r\n    income:a"},
      {"tabs: indented by one, two blanks before the amount",
       open + "2026-12-02 x\n\tassets:cash \t$7\n\tincome:a\t\t$-7\n"},
      {"tabs and UTF-8 long after a line's start",
       open + "2026-12-02 the house show of the month\tcaf\xc3\xa9 \xe2\x82\xac\xf0\x9f\x8e\x89\n"
              "    expenses:the long named account\t\t$7  ; a note \xc3\xa9\tof it\n"
              "    assets:cash\n"},
      {"status mark glued to the account",
       open + "2026-12-02 x\n    *assets:cash  $100\n    !income:a  $-100\n"},
      {"three accounts and more",
       open + "2026-12-02 x\n    assets:cash  $10\n    income:a  $-3\n    income:b  $-3\n"
              "    income:c\n"},
      {"assertions on any account, assertion-only postings",
       open + "2026-12-02 x\n    assets:cash  $10\n    income:a  $-10 = $-10\n\n"
              "2026-12-03 check\n    income:a  $0 = $-10\n    assets:cash  $0 == $5010\n"
              "    assets:cash  $0 =* $5010.00\n"},
      {"balance assignments",
       open + "2026-12-02 count the till\n    assets:cash  = $5100\n    income:found\n\n"
              "2026-12-03 x\n    assets:cash  $5\n    assets:cash  = $5000\n"
              "    income:a  $-3\n    income:b\n"},
      {"virtual postings on other accounts",
       open + "2026-12-02 fuel\n    assets:cash  $-40\n    expenses:fuel\n"
              "    (budget:fuel)  $-40 = $-40\n    [saving:a]  $5\n    [saving:b]\n"},
      {"directives that change no amount",
       "account assets:cash\n  ; the promotion's money\naccount income:gate\npayee Bob\n"
       "tag type\ncommodity EUR\n\ncomment\nanything at all\n$1,200\nend comment\n" +
           open + "2026-12-02 x\n    assets:cash  $1\n    income:a\n"},
      {"a point declared by decimal-mark",
       open + "decimal-mark .\n2026-12-02 x\n    assets:cash  $1,200\n    income:a\n"},
      {"a point declared by commodity",
       open + "commodity $1,000.00\n2026-12-02 x\n    assets:cash  $1,200\n    income:a\n"},
      {"a point declared by a commodity's format line",
       open + "commodity $\n  format $1,000.00\n2026-12-02 x\n    assets:cash  $3,400\n"
              "    income:a\n"},
      {"a secondary date", open + "2026-12-02=2026-12-09 x\n    assets:cash  $1\n    income:a\n"},
      {"the exact decimals of an earlier version",
       open + "2026-12-02 house show\n    income:gate  $-2957.5\n"
              "    income:merchandise  $-709.79998779296875\n    expenses:arena  $5000\n"
              "    expenses:advertising  $100\n    income:rounding  $-0.00006103515625\n"
              "    assets:cash  $-1432.699951171875 = $3567.300048828125\n"},
      {"another commodity and numbers without one, on other accounts",
       open + "2026-12-02 x\n    assets:bank  5 EUR\n    equity:owner  -5 EUR\n\n"
              "2026-12-03 y\n    assets:bank  12.5\n    equity:owner\n\n"
              "2026-12-04 z\n    a  EUR 3\n    b  -3 \"ring ropes\"\n    c  3 \"ring ropes\"\n"
              "    d  EUR -3\n    assets:cash  $5 == $5005\n    e\n"},
      {"a Y directive and dates without a year after it",
       "Y 2026\n" + open +
           "12/02 x\n    assets:cash  $5\n    e\n\n12-3=12-5 y\n"
           "    assets:cash  $1 = $5006\n    e\n"},
      {"an entry out of date order whose assertions hold in both orders",
       open + "2026-12-05 x\n    assets:cash  $10\n    e\n\n2026-12-03 late\n    assets:cash  $1\n"
              "    e\n\n2026-12-06 y\n    assets:cash  $0 = $5011\n    expenses:fuel  $3 = $3\n"
              "    e\n"},
      {"a tag named like a date, in a transaction's comment",
       open + "2026-12-02 x  ; date:2026-12-30\n    assets:cash  $1  ; mydate:2027-01-01\n"
              "    income:a\n"},
  };
  for (const Case& c : kCases) {
    ExpectReadersAgree(c.text);
    const JournalReading read = ReadJournal(c.text);
    ASSERT_TRUE(read.good) << c.name << ": line " << read.error.line << ": " << read.error.message;
    const std::optional<Decimal> theirs = HledgerCash(c.text);
    ASSERT_TRUE(theirs) << c.name << ": hledger refuses it";
    EXPECT_EQ(read.cash.ToString(), theirs->ToString()) << c.name;
  }
}

TEST(Journal, NoCashPostingsIsNoBalance) {
  const JournalReading read = ReadJournal(
      "; nothing yet\n\n2026-01-01 a loan\n    liabilities:bank  $-5\n    expenses:rent  $5\n");
  ASSERT_TRUE(read.good);
  EXPECT_FALSE(read.seen);
}

// What the program cannot read as hledger does is refused, naming the line.
// Where hledger reads the text to another balance than a plain reading
// would, the case says so.
TEST(Journal, RefusedFormsNameTheirLine) {
  struct Case {
    const char* text;
    std::size_t line;
    const char* message_part;
  };
  const Case kCases[] = {
      {"include other.journal\n", 1, "\"include\" is not read here"},
      {"; ok\nP 2026-01-01 $ 1 EUR\n", 2, "\"P\" is not read here"},
      {"~ monthly\n    assets:cash  $5\n    income:a\n", 1, "periodic transactions"},
      {"= expenses\n    (budget)  $1\n", 1, "automated transactions"},
      {"    assets:cash  $5\n", 1, "an indented line outside a transaction"},
      {"account a\n    assets:cash  $5\n", 2, "only comments are read"},
      {"2026-13-01 x\n", 1, "no date"},
      {"2026-02-29 x\n", 1, "no date"},  // 2026 is no leap year
      // hledger gives a date without a year the current year.
      {"12/01 x\n    assets:cash  $5\n    equity:o\n", 1, "has no year"},
      {"2026-12-01 x\n    assets:cash  5000 EUR\n    equity:o\n", 2,
       "holds the promotion's $ alone"},
      {"2026-12-01 x\n    assets:cash  5 $\n    equity:o\n", 2, "write the $ before"},
      {"2026-12-01 x\n    assets:cash  5000\n    equity:o\n", 2, "holds the promotion's $ alone"},
      // Other commodities on other accounts: hledger's blank amount takes
      // what is left of each, and its total assertion (==) counts them.
      {"2026-12-01 x\n    a  5 EUR\n    assets:cash\n", 3, "blank amount would take"},
      {"2026-12-01 x\n    a  5 EUR\n    b  $5\n    assets:cash\n", 1, "does not balance in EUR"},
      {"2026-12-01 x\n    a  5 EUR\n    b  -4 EUR\n", 1, "does not balance in EUR"},
      {"2026-12-01 x\n    a  5\n    b  -5\n\n2026-12-02 y\n    a  $0 == $0\n", 6, "holds $ alone"},
      {"2026-12-01 x\n    a  5 EUR = 5 EUR\n    b\n", 2, "another commodity"},
      {"2026-12-01 x\n    a  1,200 EUR\n    b  -1200 EUR\n", 2, "without one"},
      {"commodity 1.000,00 EUR\n2026-12-01 x\n    a  1.200 EUR\n    b\n", 3,
       "a comma is its commodity's decimal mark"},
      {"2026-12-01 x\n    a  5E3\n    b\n", 2, "exponent"},
      {"commodity $\n  format $\n", 2, "needs a number"},
      // hledger 1.25 reads $1,200 as $1.20, ledger as $1200.
      {"2026-12-01 x\n    assets:cash  $1,200\n    equity:o\n", 2, "write $1200.00 or $1200"},
      {"commodity $1,000.00\n2026-12-01 x\n    assets:cash  $1.200,00\n    equity:o\n", 3,
       "no amount that can be read"},
      {"2026-12-01 x\n    assets:cash  $1.200.000\n    equity:o\n", 2, "at most one point"},
      {"2026-12-01 x\n    assets:cash  $1,20.00\n    equity:o\n", 2, "out of place"},
      {"2026-12-01 x\n    assets:cash  $1 200.00\n    equity:o\n", 2, "no amount"},
      {"decimal-mark ,\n", 1, "only a point"},
      {"commodity $1.000,00\n", 1, "a point as its decimal mark"},
      {"commodity $1,000\n", 1, "a point as its decimal mark"},  // hledger: a decimal comma
      {"2026-12-01 x\n    assets:cash  $1e3\n    equity:o\n", 2, "without an exponent"},
      {"2026-12-01 x\n    assets:cash  $5 @ 2 EUR\n    equity:o\n", 2, "prices and lots"},
      {"2026-12-01 x\n    assets:cash  -$-5\n    equity:o\n", 2, "two signs"},  // hledger: $5
      {"2026-12-01 x\n    assets:cash  $--5\n    equity:o\n", 2, "two signs"},
      {"2026-12-01 x\n    (assets:cash)  $5\n", 2, "virtual posting on assets:cash"},
      {"2026-12-01 x\n    [assets:cash]  $5\n    [a]\n", 2, "virtual posting on assets:cash"},
      // hledger 1.25 reads a single tab as part of the account's name.
      {"2026-12-01 x\n    assets:cash\t$100\n    income:a  $-100\n", 2, "two spaces"},
      {"2026-12-01 x\n    assets:cash $100\n    income:a  $-100\n", 2, "two spaces"},
      {"2026-12-01 x\n    assets:cash;c\n    income:a  $5\n", 2, "two spaces"},
      {"2026-12-01 x\n    assets:cash  $5  ; date:2026-12-09\n    e\n", 2, "date of its own"},
      {"2026-12-01 x\n    assets:cash  $5\n    ; a, date2:2026-12-09\n    e\n", 3,
       "date of its own"},
      {"2026-12-01 x\n    assets:cash  $5  ; [2026-12-09]\n    e\n", 2, "date of its own"},
      {"2026-12-01 x\n    a  $1\n    b\n    c\n", 1, "only one amount blank"},
      // hledger: a posting to the account "# a note".
      {"2026-12-01 x\n    # a note\n    a  $1\n    b  $-1\n", 2, "indented # line"},
      {"2026-12-01 x\n    a  $1\n    b  $-0.99\n", 1, "the amounts add up to $0.01"},
      {"2026-12-01 x\n    [a]  $1\n    b  $0\n", 1, "bracketed postings does not balance"},
      // hledger checks the assertions in date order, ledger in the file's:
      // each must hold both ways.
      {"2026-12-02 x\n    assets:cash  $5 = $5\n    e\n2026-12-01 y\n    assets:cash  $1 = $6\n    "
       "e\n",
       5, "in date order, as hledger checks it"},
      {"2026-12-02 x\n    assets:cash  $5\n    e\n2026-12-01 y\n    assets:cash  $1 = $1\n    e\n",
       5, "says assets:cash is $1.00, but the postings make it $6.00"},
      {"2026-12-01 x\n    assets:cash  $5 = $6\n    e  $-5\n", 2,
       "says assets:cash is $6.00, but the postings make it $5.00"},
      {"2026-12-01 x\n    assets:cash  $5\n    e  $-5 = $-4\n", 3, "says e is -$4.00"},
      {"2026-12-01 x\n    assets:cash  $169000 = $169000.005\n    e\n", 2,
       "says assets:cash is $169,000.005, but the postings make it $169,000.00"},
      {"2026-12-01 x\n    assets:cash:petty  $5\n    e  $-5\n", 1, "kept in assets:cash itself"},
      {"2026-12-01 x\n\n", 1, "without postings"},  // a card's header alone: cut short
      {"2026-12-01 x \xe9t\xe9\n", 1, "not UTF-8"},
      // Inside a line, which is looked at eight bytes at a time.
      {"2026-12-01 the house show\x01 of the month, a long one\n", 1, "not UTF-8"},
      {"2026-12-01 the house show\x1f of the month, a long one\n", 1, "not UTF-8"},
      {"2026-12-01 the house show\x7f of the month, a long one\n", 1, "not UTF-8"},
      {"2026-12-01 the house show \xc3\x28 of the month, a long one\n", 1, "not UTF-8"},
      // In a line's last bytes, looked at as its last eight.
      {"2026-12-01 the house show\x01\n", 1, "not UTF-8"},
      {"2026-12-01 the house sho\x7fw\n", 1, "not UTF-8"},
      {"2026-12-01 x\n    assets:cash  $5 ; a comment that runs on\r\x0b\n    e\n", 2, "not UTF-8"},
      {"2026-12-01 x\n    assets:cash  $5 =* $5\n    e  $-5\n2026-12-01 y\n    a  =* $1\n", 5,
       "counts sub-accounts"},
      // Found by the differential test against hledger
      // (tests/journal_differential.py), each read otherwise before.
      // hledger ends a block only at "end comment" at the start of a line:
      // the rest of this file is a comment to it, the entry too.
      {"comment\n  end comment\n2026-12-01 x\n    assets:cash  $5\n    e\n", 5,
       "the comment block is not ended"},
      // ... and there, followed by a Unicode space, hledger ends it.
      {"comment\nend comment\u00a0\n2026-12-01 x\n    assets:cash  $5\n    e\n", 2, "U+00A0"},
      {"comment\nend commentary\nend comment\n", 2, "begins \"end comment\" and goes on"},
      {"comment\nx\nend comment", 3, "no line feed"},
      {"comment\nx", 2, "no line feed"},
      {"2026-12-01 x\n    assets:cash  $5\n    e\n   ", 4, "only blanks and no line feed"},
      // hledger reads Unicode spaces as spaces: a posting of $500, where
      // a plain reading sees an account "assets:cash  $500" with no amount.
      {"2026-12-01 x\n    assets:cash\u00a0\u00a0$500\n    e  $-500\n", 2, "U+00A0"},
      {"2026-12-01 x\n    assets:cash \u2002$500\n    e  $-500\n", 2, "U+2002"},
      {"2026-12-01 x\n\u2003\u2003assets:cash  $5\n    e\n", 2, "U+2003"},
      {"2026-12-01 x\n    assets:cash  $5\n    e\u2009\u2009\n", 3, "U+2009"},
      {"2026-12-01 x\n    expenses:wrestlers\u202fpay  $5\n    e\n", 2, "U+202F"},
      {"2026-12-01 x\n\u3000assets:cash  $5\n    e\n", 2, "U+3000"},
      // A posting dated by a tag after a Unicode space: hledger moves it.
      {"2026-12-01 x\n    assets:cash  $500  ; paid\u00a0date:2026-12-10\n    e\n", 2,
       "date of its own"},
      // hledger: "[checking]\t; note" is a real account with no amount.
      {"2026-12-01 x\n    [saving]  $20\n    [checking]\t; note\n    e  $1\n    f\n", 3,
       "two spaces"},
      {"2026-12-01 x\n    (budget  fuel)  $5\n    a  $1\n    e\n", 2, "two blanks in a row"},
      {"2026-12-01;paid late\n    a  $1\n    e\n", 1, "between the date and the comment"},
      {"2026-12-01=2026-12-03;late\n    a  $1\n    e\n", 1, "between the date and the comment"},
      {"2026-12-01 (1001 sponsor\n    a  $1\n    e\n", 1, "code in parentheses is not closed"},
      {"commodity $\n   \n", 2, "expects its format line"},
      {"commodity EUR\n  format 1.000,00 EUR\n   \n", 3, "expects its format line"},
      {"commodity $1.000.000\n", 1, "one decimal mark"},
      // Read at the edges as hledger 1.25 reads them: it refuses a carriage
      // return after the last line feed, and text after a format's number.
      {"2026-12-01 x\n    assets:cash  $5\n    e\n\r", 4, "carriage return with no line feed"},
      {"commodity $\n    format $1,000.00 == $1\n", 2, "nothing after a format's number"},
      {"commodity $1,000.00 x\n", 1, "nothing after a format's number"},
      // A secondary date without its year: hledger and ledger give it
      // different years (2027-12-31 and 2026-12-31 here), a Y above or not.
      {"2026-12-05=12-01 x\n    a  $1\n    e\n", 1, "hledger and ledger give it different"},
      {"Y 2026\n2027-01-02=12-31 x\n    a  $1\n    e\n", 2, "hledger and ledger give it different"},
      // The program's entry torn inside its last posting: balanced, its
      // cash amount left to be inferred, but not whole by its crc: tag.
      {"2026-12-02 x\n    ; type:house, crc:396f79d4\n    income:gate  $-2\n    assets:cash  ", 1,
       "is not whole"},
  };
  for (const Case& c : kCases) {
    ExpectReadersAgree(c.text);
    const JournalReading read = ReadJournal(c.text);
    EXPECT_FALSE(read.good) << c.text;
    EXPECT_EQ(read.error.line, c.line) << c.text << " -> " << read.error.message;
    EXPECT_NE(read.error.message.find(c.message_part), std::string::npos)
        << c.text << " -> " << read.error.message;
  }
}

// Forms hledger 1.25 reads and ledger 3.3 refuses: read, and the first one
// noted with its line, for --check to warn of (ledger -f ... bal refuses
// each of these journals).
TEST(Journal, FormsLedgerRefusesAreNoted) {
  const struct {
    const char* text;
    std::size_t line;  // 0: none noted
    const char* what;
  } kCases[] = {
      {"2026-12-01 x\n    assets:cash  $5 = $5\n    e\n", 0, ""},
      {"2026-12-01 x\n    assets:cash  $5 == $5\n    e\n", 2, "the assertion =="},
      {"2026-12-01 x\n    assets:cash  $5 =* $5\n    e\n", 2, "the assertion =*"},
      {"2026-12-01 x\n    assets:cash  $5 ==* $5\n    e\n", 2, "the assertion ==*"},
      {"commodity $1,000.00\n2026-12-01 x\n    assets:cash  $37,383.\n    e\n", 3,
       "an amount that ends in its point"},
      {"2026-12-01 x\n    assets:cash  $5\n    e\n\n    ; between\n", 5,
       "an indented comment between entries"},
      {"account assets:cash\n    ; the money\n", 0, ""},  // ledger reads this one
  };
  for (const auto& c : kCases) {
    JournalParser parser;
    std::string_view text = c.text;
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;
         text.remove_prefix(end + 1)) {
      ASSERT_TRUE(parser.Line(text.substr(0, end))) << c.text << parser.error().message;
    }
    ASSERT_TRUE(parser.Finish()) << c.text;
    EXPECT_EQ(parser.ledger_apart().line, c.line) << c.text;
    EXPECT_EQ(parser.ledger_apart().message, c.what) << c.text;
  }
}

// An entry out of date order is read only where the program can check its
// assertions in hledger's order too: not among balance assignments or
// other commodities, whose amounts hledger and ledger would count apart, nor
// before more entries than the reader keeps.
TEST(Journal, EntriesOutOfDateOrderThatCannotBeCheckedBothWays) {
  const std::string late = "2026-01-01 late\n    assets:cash  $1\n    e\n";
  struct ReadCase {
    std::string text;
    std::size_t line;
    const char* message_part;
  };
  const ReadCase kCases[] = {
      {"2026-01-05 count\n    assets:cash  = $10\n    e\n" + late, 4, "a balance assignment"},
      {"2026-01-05 x\n    a  5 EUR\n    e\n" + late, 4, "another commodity"},
      // 10^37 in units of its last decimal: one digit more than the
      // entries kept for the check in date order hold.
      {"2026-01-05 x\n    a  $1." + std::string(37, '0') + "\n    e\n" + late, 4,
       "38 digits or more"},
      {"2026-01-05 x\n    a  $1" + std::string(37, '0') + "\n    e\n" + late, 4,
       "38 digits or more"},
  };
  for (const ReadCase& c : kCases) {
    ExpectReadersAgree(c.text);
    const JournalReading read = ReadJournal(c.text);
    EXPECT_FALSE(read.good) << c.text;
    EXPECT_EQ(read.error.line, c.line) << c.text << " -> " << read.error.message;
    EXPECT_NE(read.error.message.find(c.message_part), std::string::npos) << read.error.message;
  }
  // 1,500 entries of 2026-01-10, then 500 of 2026-02-01, the first of them
  // asserting the balance when `asserted`: the reader keeps the last 1,024
  // in date order.
  const auto season = [](bool asserted) {
    std::string text;
    for (int entry = 0; entry < 2000; ++entry) {
      text += entry < 1500 ? "2026-01-10" : "2026-02-01";
      text += " x\n    assets:cash  $1";
      if (asserted && entry == 1500) text += " = $1501";
      text += "\n    e\n";
    }
    return text;
  };
  ExpectReadersAgree(season(false) + late);
  const JournalReading far = ReadJournal(season(false) + late);
  EXPECT_FALSE(far.good);
  EXPECT_EQ(far.error.line, 6001u);
  EXPECT_NE(far.error.message.find("too far above it"), std::string::npos) << far.error.message;
  // Among the recent entries: read when each assertion holds both ways.
  const std::string near = "2026-01-20 late\n    assets:cash  $1\n    e\n";
  ExpectReadersAgree(season(false) + near + "2026-02-02 y\n    assets:cash  $0 = $2001\n");
  ExpectReadersAgree(season(true) + near);
  const JournalReading both =
      ReadJournal(season(false) + near + "2026-02-02 y\n    assets:cash  $0 = $2001\n");
  EXPECT_TRUE(both.good) << both.error.message;
  EXPECT_EQ(both.cash.ToString(), "2001");
  // In date order the late dollar comes before the assertion of $1,501.
  // 37 digits are held for it, and their entry is checked in date order.
  const JournalReading long_amounts = ReadJournal(
      "2026-01-05 x\n    a  $1.000000000000000000000000000000000001 = "
      "$1.000000000000000000000000000000000001\n    e\n2026-01-01 late\n"
      "    a  $-1.000000000000000000000000000000000001\n    e\n");
  EXPECT_FALSE(long_amounts.good);
  EXPECT_NE(long_amounts.error.message.find("in date order, as hledger checks it"),
            std::string::npos)
      << long_amounts.error.message;
  const JournalReading one_way = ReadJournal(season(true) + near);
  EXPECT_FALSE(one_way.good);
  EXPECT_EQ(one_way.error.line, 4502u);
  EXPECT_NE(one_way.error.message.find("in date order"), std::string::npos)
      << one_way.error.message;
}

// A journal fed in pieces of any size reads as it does whole.
// More accounts than the book keeps at hand: each keeps its own balance, by
// hand $1 for each of its postings, however many others come between.
TEST(Journal, EveryAccountKeepsItsBalance) {
  std::string text;
  for (int round = 1; round <= 3; ++round) {
    for (int account = 0; account < 12; ++account) {
      const std::string name = "expenses:a" + std::to_string(account);
      text += "2026-12-01 x\n    " + name + "  $1 = $" + std::to_string(round) +
              "\n    assets:cash\n\n";
    }
  }
  ExpectReadersAgree(text);
  JournalReading read = ReadJournal(text);
  ASSERT_TRUE(read.good) << read.error.line << ": " << read.error.message;
  EXPECT_EQ(read.cash.ToString(), "-36");
  // The tenth account's third posting asserts $4.
  std::string wrong = text;
  const std::string third = "expenses:a9  $1 = $3";
  wrong.replace(wrong.find(third), third.size(), "expenses:a9  $1 = $4");
  ExpectReadersAgree(wrong);
  read = ReadJournal(wrong);
  EXPECT_FALSE(read.good);
  EXPECT_NE(read.error.message.find("expenses:a9 is $4.00, but the postings make it $3.00"),
            std::string::npos)
      << read.error.message;
}

// The rows of hledger's CSV of `text` (hledger 1.25's print -O csv, one row
// a posting: txnidx, date, date2, status, code, description, comment,
// account, amount, commodity, credit, debit, posting-status,
// posting-comment), its heading dropped; empty when hledger refuses the
// text or is missing.
std::vector<std::vector<std::string>> HledgerPrintRows(const std::string& text) {
  char path[] = "/tmp/zalvo-rindel-journal-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return {};
  close(fd);
  std::ofstream(path, std::ios::binary) << text;
  const std::string command =
      std::string("LANG=C.UTF-8 hledger -f ") + path + " print -O csv 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[256];
  std::size_t n;
  while (pipe != nullptr && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    output.append(buffer, n);
  }
  const int status = pipe == nullptr ? -1 : pclose(pipe);
  unlink(path);
  if (status != 0) return {};
  // Quoted fields, "" for a quote, line feeds inside the quotes.
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < output.size(); ++i) {
    const char c = output[i];
    if (quoted && c == '"' && i + 1 < output.size() && output[i + 1] == '"') {
      field += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == ',' || c == '\n')) {
      rows.back().push_back(field);
      field.clear();
      if (c == '\n') rows.emplace_back();
    } else if (c != '\r' || quoted) {
      field += c;
    }
  }
  if (rows.back().empty()) rows.pop_back();
  if (!rows.empty()) rows.erase(rows.begin());
  return rows;
}

// Each entry's texts and postings as hledger reads them, worked out by hand
// from its rules and held against hledger's own print of them too: the description runs from after
// the date, a mark and a code to a ';' (the comment after it), without its blanks at either end; a
// comment line before the first posting is the entry's, after one the posting's; a line of blanks
// ends the entry. Each case's entry is read into the places of the one before it, whose other
// commodity, brackets, amounts and comments none of them keeps.
TEST(Journal, EachEntrysTextsAsHledgerReadsThem) {
  struct Case {
    const char* name;
    const char* text;  // the entry, after the one before it
    const char* date;
    const char* date2;
    const char* description;
    const char* comment;
    const char* posting_comments;
    const char* postings;  // "account amount[ =assertion]", by "; "
  };
  const Case kCases[] = {
      {"a card as the program writes it",
       "2026-12-02 house show\n    ; type:house, attendance:5\n    income:gate  $-5.00\n"
       "    assets:cash                   $5.00 = $5.00\n",
       "2026-12-02", "", "house show", "type:house, attendance:5", "",
       "income:gate -5; assets:cash 5 =5"},
      {"blanks around the description", "2026-12-02   house show   \n    a  $-5\n    assets:cash\n",
       "2026-12-02", "", "house show", "", "", "a -5; assets:cash 5"},
      {"a comment on the date line",
       "2026-12-02 house show ; type:tv\n    a  $-5\n    assets:cash\n", "2026-12-02", "",
       "house show", "type:tv", "", "a -5; assets:cash 5"},
      {"a ';' inside the description", "2026-12-02 x;y\n    a  $-5\n    assets:cash\n",
       "2026-12-02", "", "x", "y", "", "a -5; assets:cash 5"},
      {"a mark", "2026-12-02 * house show\n    a  $-5\n    assets:cash\n", "2026-12-02", "",
       "house show", "", "", "a -5; assets:cash 5"},
      {"a code", "2026-12-02 (7) house show\n    a  $-5\n    assets:cash\n", "2026-12-02", "",
       "house show", "", "", "a -5; assets:cash 5"},
      {"a secondary date", "2026-12-02=2026-12-01 house show\n    a  $-5\n    assets:cash\n",
       "2026-12-02", "2026-12-01", "house show", "", "", "a -5; assets:cash 5"},
      {"another form of date", "2026/12/2 house show\n    a  $-5\n    assets:cash\n", "2026-12-02",
       "", "house show", "", "", "a -5; assets:cash 5"},
      {"a description of one letter", "2026-12-02 x\n    a  $-5\n    assets:cash\n", "2026-12-02",
       "", "x", "", "", "a -5; assets:cash 5"},
      {"no description", "2026-12-02\n    a  $-5\n    assets:cash\n", "2026-12-02", "", "", "", "",
       "a -5; assets:cash 5"},
      {"a posting's comment on its line",
       "2026-12-02 x\n    a  $-5  ; paid:yes\n    assets:cash  $5\n", "2026-12-02", "", "x", "",
       "paid:yes", "a -5; assets:cash 5"},
      {"comment lines before and after a posting",
       "2026-12-02 x\n    ; type:house\n    ; attendance:5\n    a  $-5\n    ; note\n"
       "    assets:cash  $5\n",
       "2026-12-02", "", "x", "type:house\nattendance:5", "note", "a -5; assets:cash 5"},
      {"an account of words, an assertion without its amount's blanks",
       "2026-12-02 x\n    equity:opening balances  $-5\n    assets:cash  $5 =$5\n", "2026-12-02",
       "", "x", "", "", "equity:opening balances -5; assets:cash 5 =5"},
      {"ended by a line of blanks",
       "2026-12-02 x\n    a  $-5\n    assets:cash\n    \n2026-12-03 y\n    b  $-1\n"
       "    assets:cash\n",
       "2026-12-03", "", "y", "", "", "b -1; assets:cash 1"},
  };
  // Three postings more than any case, of another commodity, in brackets
  // and parentheses, with comments and assertions.
  const std::string before =
      "2026-12-01 before ; its:comment\n    ; its:tag\n    assets:bank  5 EUR  ; eur:1\n"
      "    equity:owner  -5 EUR\n    (budget:x)  $-3 = $-3\n    [saving:a]  $5\n"
      "    [saving:b]\n\n";
  for (const Case& c : kCases) {
    ExpectReadersAgree(before + c.text);
    std::vector<Transaction> read;
    // In batches of one, that each is read in the storage of the last.
    JournalReader reader(
        [&read](const Transaction& transaction, const Decimal&) {
          read.push_back(transaction);
          return true;
        },
        1);
    ASSERT_TRUE(reader.Feed(before + c.text) && reader.Finish())
        << c.name << ": line " << reader.error().line << ": " << reader.error().message;
    ASSERT_GE(read.size(), 2u) << c.name;
    const Transaction& entry = read.back();
    EXPECT_EQ(entry.date, c.date) << c.name;
    EXPECT_EQ(entry.date2, c.date2) << c.name;
    EXPECT_EQ(entry.description, c.description) << c.name;
    EXPECT_EQ(entry.comment, c.comment) << c.name;
    EXPECT_EQ(entry.posting_comments, c.posting_comments) << c.name;
    std::string postings;
    for (const Posting& posting : entry.postings) {
      if (!postings.empty()) postings += "; ";
      postings += posting.account + " " + (posting.amount ? posting.amount->ToString() : "?");
      if (posting.assertion) postings += " =" + posting.assertion->ToString();
      EXPECT_TRUE(posting.dollars()) << c.name << ": " << posting.account;
      EXPECT_EQ(posting.kind, Posting::Kind::kReal) << c.name << ": " << posting.account;
    }
    EXPECT_EQ(postings, c.postings) << c.name;

    // hledger's own reading of the same text: the last entry's rows.
    if (!HaveHledger()) continue;
    const std::vector<std::vector<std::string>> rows = HledgerPrintRows(before + c.text);
    ASSERT_FALSE(rows.empty()) << c.name << ": hledger refuses it";
    std::vector<std::vector<std::string>> last;
    for (const auto& row : rows) {
      ASSERT_EQ(row.size(), 14u) << c.name;
      if (row[0] == rows.back()[0]) last.push_back(row);
    }
    ASSERT_EQ(last.size(), entry.postings.size()) << c.name;
    std::string posting_comments;
    for (std::size_t i = 0; i < last.size(); ++i) {
      const std::vector<std::string>& row = last[i];
      EXPECT_EQ(row[1], entry.date) << c.name;
      EXPECT_EQ(row[2], entry.date2) << c.name;
      EXPECT_EQ(row[5], entry.description) << c.name;
      EXPECT_EQ(row[6], entry.comment) << c.name;
      EXPECT_EQ(row[7], entry.postings[i].account) << c.name;
      EXPECT_EQ(row[9], "$") << c.name;
      const std::optional<Decimal> amount = Decimal::Parse(row[8]);
      ASSERT_TRUE(amount && entry.postings[i].amount) << c.name << ": " << row[8];
      EXPECT_EQ(*amount, *entry.postings[i].amount) << c.name << ": " << row[7];
      if (!row[13].empty()) {
        if (!posting_comments.empty()) posting_comments += '\n';
        posting_comments += row[13];
      }
    }
    EXPECT_EQ(posting_comments, entry.posting_comments) << c.name;
  }
}

TEST(Journal, PiecesReadAsTheWhole) {
  const std::string text =
      "\xef\xbb\xbf"
      "2026-12-01 x\r\n    assets:cash  $5\r\n    income:a\r\n\r\n"
      "2026-12-02 y\n    assets:cash  $1.25 = $6.25\n    income:a";
  for (std::size_t piece = 1; piece <= text.size(); ++piece) {
    JournalReader reader;
    bool good = true;
    for (std::size_t at = 0; at < text.size() && good; at += piece) {
      good = reader.Feed(std::string_view(text).substr(at, piece));
    }
    ASSERT_TRUE(good && reader.Finish()) << piece << ": " << reader.error().message;
    EXPECT_EQ(reader.cash().ToString(), "6.25") << piece;
    EXPECT_FALSE(reader.ends_with_line_feed());
  }
}

// The transactions are posted in batches: whatever the batch, the same
// entries are shown in the same order and the reading stops where it does
// when each is posted as soon as it is complete. The journal: `entries`
// entries, the i-th moving $1 into assets:cash and asserting $i, four lines
// each (date, income, cash, blank), so that the i-th's date is on line
// 4i - 3 and its assertion on line 4i - 1. An entry is spoiled by a wrong
// assertion, a date that is none, or the reader's `each` stopping at it.
TEST(Journal, PostedInBatchesAsWhenPostedOneByOne) {
  struct Case {
    const char* name;
    std::size_t entries;
    std::size_t wrong = 0, undated = 0, stop = 0;  // the entry spoiled, 0 for none
    // What the reading tells: the line at fault (0 when it holds or
    // stops), and how many entries `each` saw.
    std::size_t line, seen;
  };
  const Case kCases[] = {
      {"holds", 300, 0, 0, 0, 0, 300},
      {"one entry", 1, 0, 0, 0, 0, 1},
      {"no entry", 0, 0, 0, 0, 0, 0},
      {"first assertion wrong", 300, 1, 0, 0, 3, 0},
      {"an assertion wrong", 300, 150, 0, 0, 599, 149},
      {"last assertion wrong", 300, 300, 0, 0, 1199, 299},
      {"second date none", 300, 0, 2, 0, 5, 1},
      {"a date none", 300, 0, 200, 0, 797, 199},
      {"assertion wrong, then a date none", 300, 120, 121, 0, 479, 119},
      {"a date none, then an assertion wrong", 300, 121, 120, 0, 477, 119},
      {"stopped at the first", 300, 0, 0, 1, 0, 1},
      {"stopped", 300, 0, 0, 130, 0, 130},
      {"stopped at the last", 300, 0, 0, 300, 0, 300},
      {"stopped, then a date none", 300, 0, 101, 100, 0, 100},
      {"stopped where an assertion is wrong", 300, 100, 0, 100, 399, 99},
      {"stopped, then an assertion wrong", 300, 101, 0, 100, 0, 100},
  };
  for (const Case& c : kCases) {
    std::string text;
    for (std::size_t i = 1; i <= c.entries; ++i) {
      text += (i == c.undated ? "2026-13-01" : "2026-12-01") + std::string(" entry\n");
      text += "    income:a  $-1\n    assets:cash  $1 = $" +
              std::to_string(i == c.wrong ? 1000 + i : i) + "\n\n";
    }
    ExpectReadersAgree(text);
    for (const std::size_t batch : {std::size_t{1}, std::size_t{2}, std::size_t{7},
                                    JournalReader::kBatch, std::size_t{1000}}) {
      const std::string name = std::string(c.name) + ", in batches of " + std::to_string(batch);
      std::vector<std::size_t> lines;  // of the entries each saw, in order
      std::vector<Decimal> cash;       // and the balance each was shown with
      JournalReader reader(
          [&](const Transaction& transaction, const Decimal& after) {
            lines.push_back(transaction.line);
            cash.push_back(after);
            return lines.size() != c.stop;
          },
          batch);
      bool good = true;
      for (std::size_t at = 0; at < text.size() && good; at += 97) {
        good = reader.Feed(std::string_view(text).substr(at, 97));
      }
      good = good && reader.Finish();
      EXPECT_EQ(good, c.line == 0 && c.stop == 0) << name;
      EXPECT_EQ(reader.error().line, c.line) << name << ": " << reader.error().message;
      EXPECT_EQ(reader.error().message.empty(), c.line == 0) << name;
      ASSERT_EQ(lines.size(), c.seen) << name;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], 4 * i + 1) << name;
        EXPECT_EQ(cash[i], Decimal::FromUnits(i + 1, 0, false)) << name;
      }
      if (good) {
        EXPECT_EQ(reader.cash(), Decimal::FromUnits(c.entries, 0, false)) << name;
      }
    }
  }
}

}  // namespace
}  // namespace zr::season
