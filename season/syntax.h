// hledger's syntax of the season journal: the lines of a journal read one
// at a time into dated transactions with their postings, as hledger 1.25
// reads the same text, or refused with the line named. Read are dated
// transactions (status marks, codes, comments and tags), postings of $
// amounts in the forms people write (-$12.50, $-12.50, $ 5, $1,200.00), one
// blank amount to balance the rest, balance assertions and assignments,
// virtual postings on accounts other than assets:cash, and the directives
// that change no amount (account, payee, tag, comment blocks, and a point as
// the decimal mark by decimal-mark or commodity). Refused is what hledger
// would read otherwise or what would need a guess: include, prices, other
// commodities, periodic and automated transactions, posting dates, a decimal
// comma, and `$1,200` with no decimal mark declared (hledger reads it as
// $1.20, ledger as $1200). The amounts are filled in and the balances kept by
// the book (book.h).
#ifndef ZR_SEASON_SYNTAX_H_
#define ZR_SEASON_SYNTAX_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "season/decimal.h"

namespace zr::season {

// Longer amounts than this many characters are no money a card or a person
// writes; they are refused when read.
inline constexpr std::size_t kLongestNumber = 400;

// The account that holds the promotion's money.
inline constexpr std::string_view kCash = "assets:cash";

struct Posting {
  enum class Kind {
    kReal,        // account
    kBalanced,    // [account]: balances with the other bracketed postings
    kUnbalanced,  // (account): balances with nothing
  };
  // (The widest first, so that a posting takes 176 bytes: a season reads
  // five for each card.)
  std::optional<Decimal> amount = {};     // as written; filled in when the transaction is posted
  std::optional<Decimal> assertion = {};  // the balance asserted after this posting
  std::string account = {};
  // The amount's commodity: "$", or another's symbol as written ("EUR",
  // "\"ring ropes\"", "" for a number without one), which never touches
  // assets:cash.
  std::string commodity = "$";
  std::size_t line = 0;  // the posting's line, counted within the text read
  Kind kind = Kind::kReal;
  bool inclusive = false;  // the assertion counts the sub-accounts too (=*)
  bool total = false;      // the assertion (==) says no other commodity is held

  bool dollars() const { return commodity.size() == 1 && commodity[0] == '$'; }
};

struct Transaction {
  std::size_t line = 0;    // the line of its date, counted within the text read
  std::string date;        // YYYY-MM-DD
  std::string date2 = {};  // the secondary date (DATE=DATE2), YYYY-MM-DD; empty if none
  std::string description;
  // The text of its own comments, on its first line and the lines before
  // its first posting (where a card keeps its tags), by "\n".
  std::string comment = {};
  // The length of the first line of `comment`: the tag line, where the
  // program's own tags stand (npos: up to its first line feed, looked for).
  std::size_t tag_line = std::string::npos;
  // The text of its postings' comments, by "\n": their tags are the
  // postings' own, as hledger keeps them.
  std::string posting_comments = {};
  std::vector<Posting> postings = {};
  bool assigns = false;  // a posting's amount is a balance assignment's (set when posted)
};

struct JournalError {
  std::size_t line = 0;  // counted within the text read
  std::string message;
  // The journal's last entry is one the program wrote (sealed, seal.h) and
  // is not whole: a run was stopped while it recorded it.
  bool torn = false;
};

// Where in the journal at `path` an error stands, and what it is, as the
// messages say it.
//   ("x.journal", {3, "no date"}) -> "x.journal, line 3: no date"
std::string WhereInJournal(std::string_view path, const JournalError& error);

// Reads a journal line by line into transactions as they are written (no
// amount filled in yet), checking each line's form, the directives and that
// the dates never go back.
class JournalParser {
 public:
  // Takes one line without its line feed (a carriage return before it is
  // dropped); `line_feed` false for a last line that had none. False, with
  // error() set, when the line cannot be read.
  // `printable` true says the caller found every byte printable ASCII (no
  // tab, no carriage return), which is then not looked at again.
  bool Line(std::string_view line, bool line_feed = true, bool printable = false);
  // Ends the text; false, with error() set, if the last transaction fails.
  bool Finish();
  // The transactions completed so far, oldest first; the caller may take
  // them away between lines.
  std::vector<std::unique_ptr<Transaction>>& done() { return done_; }
  // Empties done(), keeping the transactions' storage for the next ones
  // read.
  void Recycle();
  const JournalError& error() const { return error_; }
  // The latest date of a transaction read so far, empty if none.
  const std::string& last_date() const { return last_date_; }
  // The line of the header of the transaction opened last (0 before any),
  // and whether it is still open (its postings may go on).
  std::size_t opened_line() const { return opened_line_; }
  bool in_transaction() const { return block_ == Block::kTransaction; }
  // Whether an account directive declared `account`, and a commodity
  // directive $, so far (for hledger's strict check).
  bool Declared(const std::string& account) const { return declared_.contains(account); }
  bool dollar_declared() const { return dollar_declared_; }
  // The first line read that ledger 3.3 refuses though hledger reads it (an
  // assertion ==, =* or ==*, an amount ending in its point, an indented
  // comment between entries), and what it holds; line 0 when none was.
  const JournalError& ledger_apart() const { return ledger_apart_; }

 private:
  // Notes the line being read as one ledger refuses (ledger_apart).
  void LedgerApart(std::string what) {
    if (ledger_apart_.line == 0) ledger_apart_ = {line_, std::move(what)};
  }
  enum class Block {
    kNone,         // between entries
    kTransaction,  // in the postings of `open_`
    kDirective,    // after a directive whose indented lines may only be comments
    kCommodity,    // after a commodity directive without a number: its indented "format" line
    kComment,      // between "comment" and "end comment"
  };

  bool Fail(std::string_view message);
  // Line after its count: every form of line, those Line reads at once too.
  bool AnyLine(std::string_view line, bool line_feed, bool printable);
  // A posting line of the plain form (ReadPlainPosting) of the open
  // transaction, `rest` its text without its blanks at either end, read in
  // one pass; false, with nothing changed, for any other line.
  bool PlainPostingLine(std::string_view rest);
  // A header of the plain form, "YYYY-MM-DD description", read in one pass;
  // false, with nothing changed, for any other line.
  bool PlainHeader(std::string_view line);
  bool TopLevel(std::string_view line);
  bool Directive(std::string_view word, std::string_view argument);
  bool Header(std::string_view line);
  // Opens the transaction of a header read (Header), in the storage of one
  // done with.
  void Open(std::string_view date, std::string_view date2, std::string_view description,
            std::string_view comment);
  // A Y directive: the year of the dates without one after it.
  bool Year(std::string_view year);
  // A transaction's date, YYYY-MM-DD, or a month and day in the year of
  // the Y directive; nullopt when it is none (yearless_ set when it lacks
  // only a Y directive above it).
  std::optional<std::string> DateOf(std::string_view text);
  bool PostingLine(std::string_view line);
  bool ReadPosting(std::string_view rest, Posting& posting);
  bool Comment(std::string_view text);
  // Reads a $ number format (of a commodity directive) for its decimal mark.
  bool Format(std::string_view format);
  bool Close();  // completes the open transaction

  std::size_t line_ = 0;
  std::size_t opened_line_ = 0;
  Block block_ = Block::kNone;
  bool point_declared_ = false;  // a point is the decimal mark of $ from here on
  // Each transaction is read, posted and recycled in one place of its own,
  // handed on by its pointer.
  std::unique_ptr<Transaction> open_;
  std::vector<std::unique_ptr<Transaction>> done_;
  std::vector<std::unique_ptr<Transaction>> spares_;  // storage kept by Recycle
  std::size_t read_postings_ = 0;                     // the postings of open_ read so far
  std::string last_date_;
  std::unordered_set<std::string> declared_;  // by account directives
  bool dollar_declared_ = false;
  std::string year_;                      // of a Y directive, for dates without a year
  std::vector<std::string> comma_marks_;  // the commodities declared with a decimal comma
  bool yearless_ = false;
  JournalError error_;
  JournalError ledger_apart_;
};

// The value of the tag `name` in a transaction's comment text ("name:value",
// the value running to the next comma or line end, without its blanks);
// nullopt when there is no such tag.
//   ("type:house, matches:5", "matches") -> "5"
std::optional<std::string_view> TagValue(std::string_view comment, std::string_view name);

// A transaction's header after its date, in the parts hledger reads there:
// a status mark ('*' or '!'), a code in parentheses, the description and,
// after the first ';', the comment, each without the blanks at its ends.
// The one rule of what a header may hold, for the reader and for the names
// the program writes in one. nullopt when a code's parenthesis is not
// closed before the comment.
//   " * (7) Brawl ; type:house" -> status, code, "Brawl", commented "type:house"
//   " Brawl, night 2" -> "Brawl, night 2"; " (7 Brawl" -> nullopt
struct HeaderParts {
  bool status = false;  // a '*' or '!' first
  bool code = false;    // a code in parentheses, after the status
  std::string_view description;
  bool commented = false;    // a ';' after the description
  std::string_view comment;  // the text after it
};
std::optional<HeaderParts> HeaderPartsOf(std::string_view rest);

// A date as the accounting tools write it (YYYY-MM-DD, YYYY/MM/DD or
// YYYY.MM.DD, one- or two-digit month and day), as YYYY-MM-DD; nullopt when
// it is no day of the calendar.
//   "2026/2/3" -> "2026-02-03"; "2026-02-29" -> nullopt
std::optional<std::string> ReadDate(std::string_view text);
// Whether `text` is a day of the calendar written YYYY-MM-DD, the form
// ReadDate gives.
//   "2026-12-02" -> true; "2026-02-29" -> false; "2026-1-02" -> false
bool IsCalendarDate(std::string_view text);

// Whether `text` is UTF-8 text without control characters other than tabs,
// as a journal line must be.
bool IsJournalText(std::string_view text);

}  // namespace zr::season

#endif  // ZR_SEASON_SYNTAX_H_
