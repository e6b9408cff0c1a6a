// The season journal in the plain-text accounting format: what it says of
// the promotion's money, and the transactions a card is recorded as.
//
// The journal is read as hledger 1.25 reads the same text, or refused with
// the line named: every transaction must balance exactly and every balance
// assertion on every account must hold, in the file's order (which must be
// date order). Read are dated transactions (status marks, codes, comments and
// tags), postings of $ amounts in the forms people write (-$12.50, $-12.50,
// $ 5, $1,200.00), one blank amount to balance the rest, balance assertions
// and assignments, virtual postings on accounts other than assets:cash, and
// the directives that change no amount (account, payee, tag, comment blocks,
// and a point as the decimal mark by decimal-mark or commodity). Refused is
// what hledger would read otherwise or what would need a guess: include,
// prices, other commodities, periodic and automated transactions, posting
// dates, a decimal comma, and `$1,200` with no decimal mark declared (hledger
// reads it as $1.20, ledger as $1200).
#ifndef ZR_SEASON_JOURNAL_H_
#define ZR_SEASON_JOURNAL_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dialogue/card.h"
#include "season/decimal.h"

namespace zr::season {

// The account that holds the promotion's money.
inline constexpr std::string_view kCash = "assets:cash";

struct Posting {
  enum class Kind {
    kReal,        // account
    kBalanced,    // [account]: balances with the other bracketed postings
    kUnbalanced,  // (account): balances with nothing
  };
  Kind kind = Kind::kReal;
  std::string account = {};
  std::optional<Decimal> amount = {};     // as written; filled in when the transaction is posted
  std::optional<Decimal> assertion = {};  // the balance asserted after this posting
  bool inclusive = false;                 // the assertion counts the sub-accounts too (=*)
};

struct Transaction {
  std::size_t line = 0;  // the line of its date, counted within the text read
  std::string date;      // YYYY-MM-DD
  std::string description;
  std::string comment = {};  // the text of its comments (where a card keeps its tags), by "\n"
  std::vector<Posting> postings = {};
};

struct JournalError {
  std::size_t line = 0;  // counted within the text read
  std::string message;
};

// Reads a journal line by line into transactions as they are written (no
// amount filled in yet), checking each line's form, the directives and that
// the dates never go back.
class JournalParser {
 public:
  // Takes one line without its line feed (a carriage return before it is
  // dropped). False, with error() set, when the line cannot be read.
  bool Line(std::string_view line);
  // Ends the text; false, with error() set, if the last transaction fails.
  bool Finish();
  // The transactions completed so far, oldest first; the caller may take
  // them away between lines.
  std::vector<Transaction>& done() { return done_; }
  const JournalError& error() const { return error_; }
  // The date of the last transaction read, empty if none.
  const std::string& last_date() const { return last_date_; }

 private:
  enum class Block {
    kNone,         // between entries
    kTransaction,  // in the postings of `open_`
    kDirective,    // after a directive whose indented lines may only be comments
    kCommodity,    // after "commodity $": its indented "format" line
    kComment,      // between "comment" and "end comment"
  };

  bool Fail(std::string message);
  bool TopLevel(std::string_view line);
  bool Directive(std::string_view word, std::string_view argument);
  bool Header(std::string_view line);
  bool PostingLine(std::string_view line);
  bool Comment(std::string_view text);
  // Reads a $ number format (of a commodity directive) for its decimal mark.
  bool Format(std::string_view format);
  bool Close();  // completes the open transaction

  std::size_t line_ = 0;
  Block block_ = Block::kNone;
  bool point_declared_ = false;  // a point is the decimal mark of $ from here on
  std::optional<Transaction> open_;
  std::vector<Transaction> done_;
  std::string last_date_;
  JournalError error_;
};

// Every account's balance through the transactions in order, as hledger
// keeps it: fills in balance assignments and the blank amount, checks that
// each transaction balances and that every balance assertion holds.
class Book {
 public:
  // Posts `transaction`, filling in its amounts. False, with the error, when
  // it cannot balance or an assertion fails.
  bool Post(Transaction& transaction, JournalError& error);
  // The balance of assets:cash.
  const Decimal& cash() const { return cash_; }
  // Whether any posting to assets:cash was seen.
  bool seen() const { return seen_; }

 private:
  Decimal Balance(const std::string& account, bool inclusive) const;
  bool Apply(const Transaction& transaction, const Posting& posting, JournalError& error);

  std::unordered_map<std::string, Decimal> balances_;
  Decimal cash_;
  bool seen_ = false;
};

// A whole journal read from its bytes, a piece at a time: the lines split
// (the last one may lack its line feed), a UTF-8 byte-order mark skipped,
// each transaction posted as soon as it is complete.
class JournalReader {
 public:
  // Sees each transaction once it is posted, with the balance of assets:cash
  // after it; returning false stops the reading (error() then has no message).
  using Each = std::function<bool(const Transaction&, const Decimal& cash)>;
  explicit JournalReader(Each each = {}) : each_(std::move(each)) {}

  // False once the text cannot be read (error() tells why).
  bool Feed(std::string_view bytes);
  bool Finish();

  const JournalError& error() const { return error_; }
  bool seen() const { return book_.seen(); }
  const Decimal& cash() const { return book_.cash(); }
  const std::string& last_date() const { return parser_.last_date(); }
  // Whether the text read so far ends with a line feed (or is empty).
  bool ends_with_line_feed() const { return partial_.empty() && !unended_; }

 private:
  bool TakeLine(std::string_view line);
  bool Drain();

  Each each_;
  JournalParser parser_;
  Book book_;
  JournalError error_;
  std::string partial_;  // a line cut by the end of a piece
  std::size_t seen_bytes_ = 0;
  bool unended_ = false;
};

// What a journal text says of the promotion's money.
struct JournalReading {
  bool good = false;
  JournalError error;  // when not good, lines counted within `text`
  bool seen = false;   // whether the text holds any assets:cash posting
  Decimal cash;        // the balance of assets:cash at the end
  std::string last_date;
};

// Reads a whole journal text.
//   "2026-12-01 x\n    assets:cash  $5\n    income:y\n" -> good, cash 5
JournalReading ReadJournal(std::string_view text);

// The value of the tag `name` in a transaction's comment text ("name:value",
// the value running to the next comma or line end, without its blanks);
// nullopt when there is no such tag.
//   ("type:house, matches:5", "matches") -> "5"
std::optional<std::string_view> TagValue(std::string_view comment, std::string_view name);

// Whether `transaction` is a card the program recorded (a type: tag and an
// income:gate posting), and not a reversal.
bool IsCard(const Transaction& transaction);
// Whether `transaction` reverses a card (a reverses: tag).
bool IsReversal(const Transaction& transaction);

// A date as the accounting tools write it (YYYY-MM-DD, YYYY/MM/DD or
// YYYY.MM.DD, one- or two-digit month and day), as YYYY-MM-DD; nullopt when
// it is no day of the calendar.
//   "2026/2/3" -> "2026-02-03"; "2026-02-29" -> nullopt
std::optional<std::string> ReadDate(std::string_view text);

// Whether `text` is UTF-8 text without control characters other than tabs,
// as a journal line must be.
bool IsJournalText(std::string_view text);

// The opening balance of a new season: the total as it was typed, to the
// cent (ties to even), whatever float it was read as; `value`, that float's
// exact value to the cent, when the typed text is no plain number.
//   ("10000000.37", 1e7f) -> 10000000.37; ("1e3", 1000) -> 1000.00
Decimal OpeningBalance(std::string_view typed, float value);

// The transaction of the season's opening balance, in cents.
//   (5000, "2026-12-22") -> "2026-12-22 opening balance\n    equity:opening balances  $-5000.00\n"
//                           "    assets:cash  $5000.00 = $5000.00\n" (with aligned amounts)
std::string OpeningTransaction(const Decimal& balance, std::string_view date);

// One card as the journal records it.
struct CardRecord {
  std::string text;  // the transaction, ending with its line feed
  Decimal after;     // the balance of assets:cash after it
};

// The transaction of one card, recorded after `before`, the balance of
// assets:cash the card started from. Each money figure is posted rounded to
// the cent (ties to even); the change to assets:cash is their exact sum and
// its assertion `before` plus that change. A `before` that is no whole number
// of cents (a journal of an earlier version kept floats' exact values) is
// first brought to the nearest cent by an income:rounding posting, tagged as
// such. nullopt when a figure is not finite.
//   (the worked house show, 5000, d) -> postings $-2957.50 $-709.80 $5000.00 $100.00,
//                                       assets:cash $-1432.70 = $3567.30
// `name`, when given, is the transaction's description in place of the
// card's type.
std::optional<CardRecord> CardTransaction(const CardFigures& card, const Decimal& before,
                                          std::string_view date, std::string_view name = {});

// The transaction that reverses `card` (posted, its amounts filled in),
// recorded after `before`: every posting negated, tagged with the card's date
// and description, and asserting `before` less the card's change to
// assets:cash.
//   (the house show of 2026-12-22 above, 3567.30, "2026-12-23") ->
//     "2026-12-23 reversal of house show of 2026-12-22\n    ; reverses:2026-12-22 house show\n"
//     "    income:gate  $2957.50\n" ... "    assets:cash  $1432.70 = $5000.00\n"
CardRecord ReversalTransaction(const Transaction& card, const Decimal& before,
                               std::string_view date);

}  // namespace zr::season

#endif  // ZR_SEASON_JOURNAL_H_
