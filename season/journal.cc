#include "season/journal.h"

namespace zr::season {

bool JournalReader::PostCompleted() {
  if (stopped_) return false;
  std::vector<std::unique_ptr<Transaction>>& completed = parser_.done();
  // The book first, for the whole batch, then `each` for those it posted.
  std::size_t posted = 0;
  cash_after_.clear();
  for (; posted < completed.size(); ++posted) {
    if (!book_.Post(*completed[posted], error_)) {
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
  parser_.Recycle();
  return true;
}

[[gnu::always_inline]] inline bool JournalReader::Drain() {
  return parser_.done().size() < batch_ || PostCompleted();
}

bool JournalReader::Fail(JournalError error) {
  if (PostCompleted()) error_ = std::move(error);
  stopped_ = true;
  return false;
}

bool JournalReader::TooLong() {
  partial_.clear();
  partial_.shrink_to_fit();
  return Fail({lines_ + 1, "a line longer than 1 MiB (" + std::to_string(kLongestLine) +
                               " bytes): no journal holds one"});
}

[[gnu::always_inline]] inline bool JournalReader::TakeLine(std::string_view line, bool line_feed,
                                                           bool printable) {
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
    seen_bytes_ = kByteOrderMark.size();
    return Feed(start);
  }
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
    } else {
      if (partial_.size() + newline > kLongestLine) return TooLong();
      partial_.append(bytes.substr(0, newline));
      good = TakeLine(partial_);
      partial_.clear();
    }
    if (!good) return false;
    bytes.remove_prefix(newline + 1);
  }
  if (partial_.size() + bytes.size() > kLongestLine) return TooLong();
  partial_.append(bytes);
  return true;
}

bool JournalReader::Finish() {
  if (seen_bytes_ < 3 && !partial_.empty()) {
    seen_bytes_ = 3;  // a text shorter than a byte-order mark
  }
  if (!partial_.empty()) {
    unended_ = true;
    const std::string last = std::move(partial_);
    partial_.clear();
    if (!TakeLine(last, /*line_feed=*/false)) return false;
  }
  if (!parser_.Finish()) return Fail(parser_.error());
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
