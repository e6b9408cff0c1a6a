// The history read from the journal file, a piece at a time: a quick look
// over the bytes for what may be marked, beside the pass that hands out the
// entries, and, when the look finds a mark, a first pass for the reversed
// cards and the entries handed out again.
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/file.h"
#include "platform/thread.h"
#include "season/entry_csv.h"
#include "season/feed.h"
#include "season/history.h"
#include "season/journal.h"
#include "season/journal_file.h"

namespace zr::season {
namespace {

constexpr std::size_t kPiece = 64 * 1024;  // bytes read at a time
constexpr std::size_t kFlush = 64 * 1024;  // bytes of output written at a time

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Looks over a journal's bytes, piece by piece, for what an entry may be
// marked by: a reverses: tag, an amends: tag first in a comment, or a date
// line with a secondary date (DATE=DATE2 at the start of a line). It may see one where the reader
// would not (in a comment block, say), never the other way round.
class MarkScan {
 public:
  // `amendments`: whether to look for an amendment's tag too (a reading
  // that reads every entry's tags before its rows finds them itself).
  explicit MarkScan(bool amendments) : amendments_(amendments) {}
  void Feed(std::string_view bytes) {
    if (reversal_ && secondary_ && (amendment_ || !amendments_)) return;
    // The cut between the last piece and this one: its end and this one's
    // start, so that nothing is missed across it.
    text_.assign(carry_);
    text_.append(bytes.substr(0, kCarry));
    Look(text_);
    Look(bytes);
    carry_.assign(text_.size() > kCarry && bytes.size() <= kCarry
                      ? std::string_view(text_).substr(text_.size() - kCarry)
                      : bytes.substr(bytes.size() > kCarry ? bytes.size() - kCarry : 0));
  }
  bool reversal() const { return reversal_; }
  bool secondary() const { return secondary_; }
  bool amendment() const { return amendment_; }

 private:
  // More than a date line needs before its '=' and after it.
  static constexpr std::size_t kCarry = 16;

  void Look(std::string_view text) {
    reversal_ = reversal_ || HoldsReversesTag(text);
    amendment_ = amendment_ || (amendments_ && HoldsAmendsTag(text));
    for (std::size_t at = 0; !secondary_ && (at = text.find('=', at)) != std::string_view::npos;
         ++at) {
      secondary_ = StartsASecondaryDate(text, at);
    }
  }

  // Whether "reverses:" stands in `text`: looked for by its 'v', rarer in a
  // journal than its 'r'.
  static bool HoldsReversesTag(std::string_view text) {
    constexpr std::string_view kTag = "reverses:";  // its only 'v' third
    for (std::size_t at = text.find('v', 2); at != std::string_view::npos;
         at = text.find('v', at + 1)) {
      if (text.substr(at - 2, kTag.size()) == kTag) return true;
    }
    return false;
  }

  // Whether a comment starts with "amends:": looked for by its ';', one a
  // transaction in a season.
  static bool HoldsAmendsTag(std::string_view text) {
    constexpr std::string_view kTag = "amends:";
    for (std::size_t at = text.find(';'); at != std::string_view::npos;
         at = text.find(';', at + 1)) {
      std::size_t start = at + 1;
      while (start < text.size() && start - at < 4 && (text[start] == ' ' || text[start] == '\t')) {
        ++start;
      }
      if (text.substr(start, kTag.size()) == kTag) return true;
    }
    return false;
  }

  // Whether the '=' at `at` follows a date at the start of a line and comes
  // before a digit.
  static bool StartsASecondaryDate(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size() || !IsDigit(text[at + 1]) || at == 0 || !IsDigit(text[at - 1])) {
      return false;
    }
    std::size_t start = at;
    while (start > 0 && at - start < 10 &&
           (IsDigit(text[start - 1]) || text[start - 1] == '-' || text[start - 1] == '/' ||
            text[start - 1] == '.')) {
      --start;
    }
    return start > 0 && text[start - 1] == '\n';
  }

  std::string carry_ = "\n";  // the file starts a line
  std::string text_;
  bool amendments_;
  bool reversal_ = false, secondary_ = false, amendment_ = false;
};

// The quick look (MarkScan) over the whole file, on a thread of its own
// beside the reading of the entries, or at once where no thread is to be
// had. Its reads, each at its offset, leave the reading's alone.
class MarkLook {
 public:
  MarkLook(const ReadingFile& file, const std::string& path, bool amendments)
      : file_(file), path_(path), scan_(amendments) {
    if (!beside_.Start([this] { Run(); })) Run();
  }
  MarkLook(const MarkLook&) = delete;
  MarkLook& operator=(const MarkLook&) = delete;

  // Waits for the look to end; false, with the reason, when the file cannot
  // be read or holds other than its size says. What it threw is thrown here.
  bool Wait(std::string& error) {
    beside_.Join();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    if (error_.empty()) return true;
    error = error_;
    return false;
  }
  // Whether the look has ended, so that Wait would not wait.
  bool Ended() const { return ended_.load(std::memory_order_acquire); }
  // What it found, once Wait returned true.
  const MarkScan& scan() const { return scan_; }

 private:
  void Run() {
    try {
      const auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
      std::size_t total = 0;
      for (;;) {
        std::size_t n = 0;
        if (const FileStatus read = file_.ReadAt(total, piece.get(), kPiece, n); !read.ok()) {
          error_ = "cannot read " + path_ + ": " + read.reason;
          return;
        }
        if (n == 0) break;
        total += n;
        if (total > file_.size()) break;  // told below
        scan_.Feed(std::string_view(piece.get(), n));
      }
      if (total != file_.size()) error_ = NotItsSize(path_, total, file_.size());
    } catch (...) {
      failure_ = std::current_exception();
    }
    ended_.store(true, std::memory_order_release);
  }

  const ReadingFile& file_;
  const std::string& path_;
  MarkScan scan_;
  std::string error_;
  std::exception_ptr failure_;
  std::atomic<bool> ended_ = false;
  Beside beside_;  // last: started once the rest is made, and waited for first
};

// Feeds a journal reader one pass of the file; false, with the reason
// (none when `each` stopped it), when the file or its text cannot be read.
bool ReadPass(const ReadingFile& file, const std::string& path, JournalReader& reader,
              std::string& error) {
  const Fed fed = FeedJournal(BytesOf(file, path), reader, error);
  if (fed == Fed::kStopped) error.clear();
  return fed == Fed::kWhole;
}

// Collects output and hands it on in pieces of about kFlush bytes; while
// it holds (until Sure), it hands on nothing, and keeps where it would have,
// so that what it hands on is cut as it would have been.
class Buffered {
 public:
  explicit Buffered(OutputSink& out) : out_(out) { pending_.reserve(kFlush + kFlush / 2); }
  bool Add(std::string_view text) {
    pending_ += text;
    return Collected();
  }
  // What is collected, for a row to be appended to it in place.
  std::string& text() { return pending_; }
  // Hands on what was collected once it is kFlush bytes or more.
  bool Collected() {
    if (pending_.size() - cut_ < kFlush) return true;
    if (holding_) {
      cut_ = pending_.size();
      return true;
    }
    return Flush();
  }
  bool Flush() {
    if (!out_.Write(pending_)) return false;
    pending_.clear();
    cut_ = 0;
    return true;
  }
  // Drops what is held, and its room, for the output to start over.
  void Clear() {
    if (pending_.capacity() > 2 * kFlush) {
      pending_ = std::string();
      pending_.reserve(kFlush + kFlush / 2);
    }
    pending_.clear();
    cut_ = 0;
  }
  // Hands on what it held, up to its last cut, and from now on as it comes.
  bool Sure() {
    holding_ = false;
    if (cut_ == 0) return true;
    if (!out_.Write(std::string_view(pending_).substr(0, cut_))) return false;
    pending_.erase(0, cut_);
    cut_ = 0;
    return true;
  }

 private:
  OutputSink& out_;
  std::string pending_;
  std::size_t cut_ = 0;  // where the held output was last cut
  bool holding_ = true;
};

// The entries of a reading with a survey: each to the survey in a first
// pass, beside the look, in which the cards a reversal takes back and those
// an amendment corrects are found too (seen until the look has ended and
// found no reversal; the pass itself finds an amendment, and then they are
// seen again in a pass of their own); then each to the reading, marked.
// When an amendment corrects a card, the survey sees the corrected entries
// too, in a pass of their own, so that what it makes room for holds them.
bool SurveyedEntries(const ReadingFile& file, const std::string& path, MarkLook& look,
                     const EntryReading& reading, std::string& error) {
  bool looked = false, look_read = true;
  std::string look_error;
  const auto wait = [&] {
    if (looked) return;
    looked = true;
    look_read = look.Wait(look_error);
  };
  const auto marked = [&look] { return look.scan().reversal(); };
  CardMarks marks;
  Entry entry;
  bool amendment = false;
  JournalReader survey([&](const Transaction& transaction, const Decimal& cash) {
    if (!looked && look.Ended()) {
      wait();
      if (!look_read) return false;
      if (!marked()) marks = CardMarks();
    }
    if (!looked || marked()) marks.See(transaction);
    FillEntry(transaction, cash, false, entry);
    amendment = amendment || entry.kind == Entry::Kind::kAmendment;
    reading.survey(entry);
    return true;
  });
  const bool surveyed = ReadPass(file, path, survey, error);
  wait();
  if (!look_read) {
    error = look_error;
    return false;
  }
  if (!surveyed) return false;
  if (amendment && !marked()) {
    // The cards and their amendments, seen again: the survey stopped
    // seeing them once the look had found no reversal.
    marks = CardMarks();
    JournalReader again([&marks](const Transaction& transaction, const Decimal&) {
      marks.See(transaction);
      return true;
    });
    if (!ReadPass(file, path, again, error)) return false;
  }
  if (const std::optional<JournalError>& fault = marks.fault()) {
    error = WhereInJournal(path, *fault);
    return false;
  }
  marks.Finish();
  const bool any_marked = marks.any();
  if (marks.corrects()) {
    CardMarks corrected = marks;
    JournalReader again([&](const Transaction& transaction, const Decimal& cash) {
      FillEntry(transaction, cash, false, entry);
      corrected.Correct(transaction.line, entry);
      reading.survey(entry);
      return true;
    });
    if (!ReadPass(file, path, again, error)) return false;
  }
  reading.begin(any_marked || look.scan().secondary());
  reading.sure();
  CardNumbering numbering;
  JournalReader rows([&](const Transaction& transaction, const Decimal& cash) {
    FillEntry(transaction, cash, false, entry);
    numbering.Number(entry);
    if (any_marked) marks.Correct(transaction.line, entry);
    return reading.each(entry);
  });
  return ReadPass(file, path, rows, error);
}

}  // namespace

bool StreamMarkedEntries(const std::string& path, const EntryReading& reading, std::string& error) {
  std::optional<ReadingFile> file{std::in_place};
  if (!OpenToRead(path, "no season to show yet", *file, error)) return false;
  // A reading with a survey reads every entry's tags first: it finds the
  // amendments itself.
  MarkLook look(*file, path, !reading.survey);
  if (file->size() == 0) {
    if (look.Wait(error)) error = path + " is empty: no season to show yet";
    return false;
  }
  if (reading.survey) return SurveyedEntries(*file, path, look, reading, error);
  // First as though no entry were marked, while the look goes on; the look
  // is waited for once it has ended, or once kUnlooked entries are handed
  // out before it.
  constexpr std::size_t kUnlooked = 8192;
  enum class Look { kGoing, kAgreed, kMarked, kFailed } seen = Look::kGoing;
  std::string look_error;
  const auto wait = [&] {
    if (seen != Look::kGoing) return;
    seen = !look.Wait(look_error) ? Look::kFailed
           : look.scan().reversal() || look.scan().secondary() || look.scan().amendment()
               ? Look::kMarked
               : Look::kAgreed;
    if (seen == Look::kAgreed) reading.sure();
  };
  reading.begin(false);
  Entry entry;  // each transaction's, in the room of the last one's
  std::size_t handed = 0;
  CardNumbering numbering;
  JournalReader first([&](const Transaction& transaction, const Decimal& cash) {
    if (seen == Look::kGoing && (look.Ended() || ++handed > kUnlooked)) wait();
    if (seen == Look::kMarked || seen == Look::kFailed) return false;  // to start over
    FillEntry(transaction, cash, false, entry);
    numbering.Number(entry);
    return reading.each(entry);
  });
  const bool read = ReadPass(*file, path, first, error);
  wait();
  if (seen == Look::kFailed) {
    error = look_error;
    return false;
  }
  if (seen == Look::kAgreed) return read;

  // The look found what may be marked: the entries again, from the start.
  error.clear();
  CardMarks marks;
  if (look.scan().reversal() || look.scan().amendment()) {
    JournalReader first_pass([&marks](const Transaction& transaction, const Decimal&) {
      marks.See(transaction);
      return true;
    });
    if (!ReadPass(*file, path, first_pass, error)) return false;
    if (const std::optional<JournalError>& fault = marks.fault()) {
      error = WhereInJournal(path, *fault);
      return false;
    }
  }
  marks.Finish();
  reading.begin(marks.any() || look.scan().secondary());
  reading.sure();
  CardNumbering numbered_again;
  JournalReader again([&](const Transaction& transaction, const Decimal& cash) {
    FillEntry(transaction, cash, false, entry);
    numbered_again.Number(entry);
    marks.Correct(transaction.line, entry);
    return reading.each(entry);
  });
  return ReadPass(*file, path, again, error);
}

bool WriteHistory(const std::string& path, const HistoryStyle& style, OutputSink& out,
                  std::string& error) {
  std::optional<History> history;
  Buffered buffered(out);
  bool write_failed = false;
  // The money columns are laid out for the whole season's amounts.
  SeasonAmounts amounts;
  EntryReading reading;
  reading.survey = [&amounts](const Entry& entry) { amounts.See(entry); };
  reading.begin = [&](bool marks) {
    history.emplace(style, marks, amounts);
    buffered.Clear();
    buffered.Add(history->Heading());
  };
  reading.each = [&](const Entry& entry) {
    history->Row(entry, buffered.text());
    write_failed = write_failed || !buffered.Collected();
    return !write_failed;
  };
  reading.sure = [&] { write_failed = write_failed || !buffered.Sure(); };
  const bool read = StreamMarkedEntries(path, reading, error);
  if (read && !write_failed) write_failed = !buffered.Add(history->Ending()) || !buffered.Flush();
  if (!write_failed) return read;
  error = "could not write the history";
  return false;
}

bool WriteHistoryCsv(const std::string& path, OutputSink& out, std::string& error) {
  Buffered buffered(out);
  bool write_failed = false;
  EntryReading reading;
  reading.begin = [&](bool) {
    buffered.Clear();
    buffered.Add(CsvHeader());
  };
  reading.each = [&](const Entry& entry) {
    if (!write_failed) AppendCsvRow(entry, buffered.text());
    write_failed = write_failed || !buffered.Collected();
    return !write_failed;
  };
  reading.sure = [&] { write_failed = write_failed || !buffered.Sure(); };
  const bool read = StreamMarkedEntries(path, reading, error);
  if (read) write_failed = write_failed || !buffered.Flush();
  if (!write_failed) return read;
  error = "could not write the CSV";
  return false;
}

}  // namespace zr::season
