// The season journal read from its bytes: the lines split and handed to the
// syntax (syntax.h), each transaction posted to the book (book.h) as soon as
// it is complete, so that a journal is read whole, every transaction
// balanced and every balance assertion on every account checked, in the
// file's order (which must be date order).
#ifndef ZR_SEASON_JOURNAL_H_
#define ZR_SEASON_JOURNAL_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "season/book.h"
#include "season/decimal.h"
#include "season/syntax.h"

namespace zr::season {

// The longest line a journal may hold (1 MiB): a longer one is refused
// naming it, so that memory stays bounded whatever the file.
inline constexpr std::size_t kLongestLine = 1 << 20;
// The longest entry whose bytes are kept to be checked against its seal:
// a card with the longest name is well within it.
inline constexpr std::size_t kLongestEntry = 16 << 20;

// A whole journal read from its bytes, a piece at a time: the lines split
// (the last one may lack its line feed, none may be longer than
// kLongestLine), a UTF-8 byte-order mark skipped, every transaction
// balanced and every assertion checked.
//
// The transactions are posted in batches, in the journal's order: a few are
// read, then the book posts them, then `each` sees them, so that each
// stage's code and data stay at hand for the batch. What is read, refused
// and shown is the same as when each transaction is posted as soon as it is
// complete: the reading stops at the first transaction that fails or that
// `each` stops at, and no fault of a line after it is told.
class JournalReader {
 public:
  // Sees each transaction once it is posted, with the balance of assets:cash
  // after it; returning false stops the reading (error() then has no message).
  using Each = std::function<bool(const Transaction&, const Decimal& cash)>;
  // How many transactions are read before they are posted.
  static constexpr std::size_t kBatch = 32;
  explicit JournalReader(Each each = {}, std::size_t batch = kBatch)
      : each_(std::move(each)), batch_(batch) {}

  // False once the text cannot be read (error() tells why). A transaction
  // that fails may be told by a later Feed or by Finish.
  bool Feed(std::string_view bytes);
  bool Finish();
  // Posts the transactions completed so far: false when the reading has
  // stopped (error() tells why). For a caller that gives up the reading, to
  // know whether what it fed had stopped it already.
  bool PostCompleted();

  // What was read, once Feed has returned false or Finish has returned.
  const JournalError& error() const { return error_; }
  bool seen() const { return book_.seen(); }
  const Decimal& cash() const { return book_.cash(); }
  const JournalParser& parser() const { return parser_; }
  const std::string& last_date() const { return parser_.last_date(); }
  // Whether the text read so far ends with a line feed (or is empty).
  bool ends_with_line_feed() const { return partial_.empty() && !unended_; }
  // When error().torn: the bytes of the torn entry, from its header to the
  // end of the text (cash() is the balance before it).
  const std::string& torn_entry() const { return entry_; }

 private:
  bool TakeLine(std::string_view line, bool line_feed = true, bool printable = false);
  // Posts the completed transactions once they are a batch.
  bool Drain();
  // Stops the reading at a fault of the line being read, once what was
  // completed before it is posted: a fault found there comes first.
  bool Fail(JournalError error);
  // A line longer than any journal's is refused before it is held whole.
  bool TooLong();
  // Notes that the line just taken opened a transaction (`in_partial`: it
  // came in pieces, held in partial_): its bytes are kept while it is open,
  // so that the last one can be checked against its seal (seal.h) before
  // it is read as an entry.
  void Opened(bool in_partial);
  // Stops the reading at the last entry, torn: the program wrote it sealed
  // and it is not whole by its seal.
  bool FailTorn();
  // A line that cannot be read within an entry the program sealed, after
  // its tag line, is its tear (`more`: its bytes not yet kept).
  bool TornWithin(std::string_view more) const;

  Each each_;
  std::size_t batch_;
  JournalParser parser_;
  Book book_;
  JournalError error_;
  bool stopped_ = false;
  std::vector<Decimal> cash_after_;  // each transaction's of the batch posted

  std::string partial_;    // a line cut by the end of a piece
  std::size_t lines_ = 0;  // the lines taken so far
  std::size_t seen_bytes_ = 0;
  bool unended_ = false;
  // The bytes of the open transaction from its header on, while it is open
  // (at most kLongestEntry), and the line of its header.
  std::string entry_;
  std::size_t entry_line_ = 0;
  bool tracking_ = false;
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

}  // namespace zr::season

#endif  // ZR_SEASON_JOURNAL_H_
