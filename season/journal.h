// The season journal in the plain-text accounting format: what it says of
// the promotion's money, and the transactions a card is recorded as.
//
// The journal is read in the simple form a person writes by hand and the
// program writes itself: dated transactions with a description, indented
// postings of $ amounts (at most one left blank, to balance the rest) with
// optional balance assertions, and comments. Anything else (a directive, a
// virtual posting, another commodity, a price) is an error that names its
// line rather than a guess at what the accounting tools would make of it.
#ifndef ZR_SEASON_JOURNAL_H_
#define ZR_SEASON_JOURNAL_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/card.h"
#include "season/decimal.h"

namespace zr::season {

// The account that holds the promotion's money.
inline constexpr std::string_view kCash = "assets:cash";

struct Posting {
  std::string account = {};
  std::optional<Decimal> amount = {};     // nullopt when left blank (then filled in)
  std::optional<Decimal> assertion = {};  // the balance asserted after this posting
};

struct Transaction {
  std::size_t line = 0;  // the line of its date, counted within the text read
  std::string date;      // YYYY-MM-DD
  std::string description;
  std::string comment = {};            // the text of its comment lines, joined by "\n"
  std::vector<Posting> postings = {};  // every amount filled in
};

struct JournalError {
  std::size_t line = 0;  // counted within the text read
  std::string message;
};

// Reads a journal line by line, handing out each transaction once it is
// complete and checked: it balances exactly, it has at most one blank
// amount, and it is no earlier than the one before it (the accounting tools
// check balance assertions in date order, so the file must be in it).
class JournalParser {
 public:
  // Takes one line without its line end. False, with error() set, when the
  // line cannot be read.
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
  bool Fail(std::size_t line, std::string message);
  bool Header(std::string_view line);
  bool PostingLine(std::string_view line);
  bool Close();  // checks and completes the open transaction

  std::size_t line_ = 0;
  std::optional<Transaction> open_;
  std::vector<Transaction> done_;
  std::string last_date_;
  JournalError error_;
};

// The promotion's money as the journal holds it.
struct Balance {
  bool known = false;  // false until a posting or an assertion on assets:cash
  Decimal cash;
};

// Follows assets:cash through transactions in order, checking each balance
// assertion on it. Started from a checkpoint (not at the start of the
// journal), the first assertion sets the balance instead of being checked.
class CashBook {
 public:
  explicit CashBook(bool from_start) : balance_{.known = from_start, .cash = {}} {}
  // False, with the error, when an assertion does not hold or the money is
  // kept in a sub-account of assets:cash.
  bool Add(const Transaction& transaction, JournalError& error);
  const Balance& balance() const { return balance_; }
  // Whether any assets:cash posting or assertion was seen.
  bool seen() const { return seen_; }

 private:
  Balance balance_;
  bool seen_ = false;
};

// What a journal text says of the promotion's money.
struct JournalReading {
  bool good = false;
  JournalError error;  // when not good, lines counted within `text`
  bool seen = false;   // whether the text holds any assets:cash posting or assertion
  Decimal cash;        // the balance of assets:cash at the end
  std::string last_date;
};

// Reads a journal text of whole lines (from the file's start, or from a
// checkpoint of FindCheckpoint) and follows assets:cash through it.
//   ("2026-12-01 x\n    assets:cash  $5\n    income:y\n", true) -> good, cash 5
JournalReading ReadJournal(std::string_view text, bool from_start);

// Where reading may start in the last `tail` bytes of a journal (which end
// the file) so that the balance at the end is known: at the date line of the
// second-to-last transaction with a balance assertion on assets:cash, whose
// assertion then gives the balance and the last one is checked against it.
// nullopt when the tail holds fewer than two such transactions (then more of
// the file, or all of it, must be read). `tail_is_whole` tells that the tail
// starts the file, so that its first line is whole.
std::optional<std::size_t> FindCheckpoint(std::string_view tail, bool tail_is_whole);

// Today's local date, YYYY-MM-DD.
std::string Today();

// The transaction of the season's opening balance.
//   (5000, "2026-12-22") -> "2026-12-22 opening balance\n    equity:opening balances  $-5000\n"
//                           "    assets:cash  $5000 = $5000\n" (with aligned amounts)
std::string OpeningTransaction(const Decimal& balance, std::string_view date);

// The transaction of one card, recorded after `before`, the balance of
// assets:cash the card started from. Every money figure is posted exactly as
// the card stored it; the difference between their sum and the stored new
// total, which single-precision storage makes, goes to income:rounding. The
// posting to assets:cash asserts the new total. nullopt when a figure is not
// finite.
std::optional<std::string> CardTransaction(const CardFigures& card, const Decimal& before,
                                           std::string_view date);

}  // namespace zr::season

#endif  // ZR_SEASON_JOURNAL_H_
