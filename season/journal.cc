/*
 * Reads a journal that arrives in pieces, cuts it into lines for a parser, and posts the
 * transactions the parser completes to a book in batches. Feed keeps an unfinished line in
 * partial_ between calls. Finish comes last: it takes a final line without a line feed and posts
 * what is still waiting. A fault in a line goes through Fail, which first posts the transactions
 * completed before it. Once stopped_ is set, nothing more is posted.
 */
#include "season/journal.h"

#include "season/byte_tricks.h"
#include "season/refusals.h"
#include "season/seal.h"

namespace zr::season {

bool JournalReader::PostCompleted() {
  if (stopped_) return false;
  std::vector<std::unique_ptr<Transaction>>& completed = parser_.done();
  // The book first, for the whole batch, then `each` for those it posted.
  std::size_t posted = 0;
  // The book is already past the whole batch when `each_` runs, so the cash after each posting is
  // kept here for it.
  cash_after_.clear();
  for (; posted < completed.size(); ++posted) {
    if (!book_.Post(*completed[posted], error_)) {
      // With three completed and the second refused, `posted` stays 1: `each_` still gets the
      // first, and the result is false with the error from Post.
      stopped_ = true;
      break;
    }
    if (each_) cash_after_.push_back(book_.cash());
  }
  for (std::size_t i = 0; each_ && i < posted; ++i) {
    if (!each_(*completed[i], cash_after_[i])) {
      error_ = {};  // stopped before any fault after it
      stopped_ = true;
      break;
    }
  }
  if (stopped_) return false;
  // Recycled only now, because `completed` refers to the parser's own list, which both loops read.
  parser_.Recycle();
  return true;
}

inline bool JournalReader::Drain() { return parser_.done().size() < batch_ || PostCompleted(); }

// `error` is kept only if everything completed earlier posts and `each_` accepts it; otherwise
// that earlier outcome stands.
bool JournalReader::Fail(JournalError error) {
  if (PostCompleted()) error_ = std::move(error);
  stopped_ = true;
  return false;
}

bool JournalReader::TooLong() {
  partial_.clear();
  partial_.shrink_to_fit();
  // TakeLine has not counted the long line yet, hence the + 1.
  return Fail({lines_ + 1, refusals::LineTooLong()});
}

// With `in_partial`, the header came partly in an earlier piece, so it is copied from partial_,
// which must not be cleared before this call. Otherwise Feed appends it from the current piece.
void JournalReader::Opened(bool in_partial) {
  entry_.clear();
  if (in_partial) {
    entry_ = partial_;
    entry_ += '\n';
  }
  entry_line_ = lines_;
  tracking_ = true;
}

bool JournalReader::TornWithin(std::string_view more) const {
  if (!tracking_ || error_.line <= entry_line_ + 1) return false;
  std::string window = entry_;
  window.append(more);
  const std::size_t header_end = window.find('\n');
  if (header_end == std::string::npos) return false;
  const std::size_t tags_end = window.find('\n', header_end + 1);
  std::string_view tags =
      std::string_view(window).substr(header_end + 1, tags_end - header_end - 1);
  if (tags.ends_with('\r')) tags.remove_suffix(1);
  return SealOfLine(tags).has_value();
}

bool JournalReader::FailTorn() {
  std::string_view header = std::string_view(entry_).substr(0, entry_.find('\n'));
  if (header.ends_with('\r')) header.remove_suffix(1);
  Fail({entry_line_, refusals::TornEntry(header), true});
  return false;
}

inline bool JournalReader::TakeLine(std::string_view line, bool line_feed, bool printable) {
  if (line.size() > kLongestLine) return TooLong();
  ++lines_;
  if (!parser_.Line(line, line_feed, printable)) return Fail(parser_.error());
  return Drain();
}

bool JournalReader::Feed(std::string_view bytes) {
  constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
  // The byte-order mark may come in pieces; it is held until it is whole.
  if (seen_bytes_ < kByteOrderMark.size()) {
    partial_.append(bytes);
    seen_bytes_ += bytes.size();
    if (seen_bytes_ < kByteOrderMark.size() && kByteOrderMark.starts_with(partial_)) return true;
    std::string start = std::move(partial_);
    partial_.clear();
    if (start.starts_with(kByteOrderMark)) start.erase(0, kByteOrderMark.size());
    // Set to the full length even if fewer bytes came, so that the call below goes past this
    // block.
    seen_bytes_ = kByteOrderMark.size();
    return Feed(start);
  }
  const char* const piece_end = bytes.data() + bytes.size();
  const char* entry_from = bytes.data();  // where the open entry's bytes in this piece begin
  for (;;) {
    // The line's end, and whether all before it is printable ASCII, in one
    // pass (PrintableRun); a line with a tab, a carriage return or other
    // UTF-8 is looked at in full by the parser.
    const std::size_t run = PrintableRun(bytes);
    const bool printable = run < bytes.size() && bytes[run] == '\n';
    const std::size_t newline = printable ? run : bytes.find('\n', run);
    if (newline == std::string_view::npos) break;
    bool good;
    if (partial_.empty()) {
      good = TakeLine(bytes.substr(0, newline), true, printable);
      if (parser_.opened_line() == lines_ && good) {
        Opened(false);
        // Taken before remove_prefix, so it points at the header's first byte.
        entry_from = bytes.data();
      }
    } else {
      if (partial_.size() + newline > kLongestLine) return TooLong();
      partial_.append(bytes.substr(0, newline));
      // `printable` describes only this piece's share of the line, so it is not passed on for the
      // joined line.
      good = TakeLine(partial_);
      if (parser_.opened_line() == lines_ && good) {
        Opened(true);
        entry_from = bytes.data() + newline + 1;
      }
      partial_.clear();
    }
    if (!good) {
      if (TornWithin(std::string_view(
              entry_from, static_cast<std::size_t>(bytes.data() + newline + 1 - entry_from))))
        return FailTorn();
      return false;
    }
    bytes.remove_prefix(newline + 1);
  }
  if (tracking_) {
    if (entry_.size() + static_cast<std::size_t>(piece_end - entry_from) > kLongestEntry) {
      // An entry over the limit is no longer held, which bounds entry_; its lines are still
      // parsed.
      tracking_ = false;
      entry_.clear();
    } else {
      entry_.append(entry_from, piece_end);
      tracking_ = parser_.in_transaction();
    }
  }
  // Checked without waiting for a line feed, so an endless line cannot grow partial_ past the
  // limit.
  if (partial_.size() + bytes.size() > kLongestLine) return TooLong();
  partial_.append(bytes);
  return true;
}

bool JournalReader::Finish() {
  if (seen_bytes_ < 3 && !partial_.empty()) {
    seen_bytes_ = 3;  // a text shorter than a byte-order mark
  }
  // The last entry, when the program sealed it, is read only whole.
  if (!stopped_ && tracking_ && parser_.in_transaction() && parser_.opened_line() == entry_line_ &&
      SealStateOf(entry_) == SealState::kBroken) {
    // Decided before the unended line is parsed, since a fault there would set stopped_ and keep
    // this error from being stored.
    return FailTorn();
  }
  if (!partial_.empty()) {
    unended_ = true;
    const std::string last = std::move(partial_);
    partial_.clear();
    if (!TakeLine(last, /*line_feed=*/false)) return false;
  }
  if (!parser_.Finish()) return Fail(parser_.error());
  // Drain leaves up to batch_ - 1 transactions waiting, and they are posted here.
  return PostCompleted();
}

JournalReading ReadJournal(std::string_view text) {
  JournalReader reader;
  JournalReading reading;
  if (!reader.Feed(text) || !reader.Finish()) {
    reading.error = reader.error();
    return reading;
  }
  reading.good = true;
  reading.seen = reader.seen();
  reading.cash = reader.cash();
  reading.last_date = reader.last_date();
  return reading;
}

}  // namespace zr::season
