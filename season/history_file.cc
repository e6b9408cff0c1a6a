// The history read from the journal file, a piece at a time: a quick look
// over the bytes for what may be marked, a first pass for the reversed cards
// when there is a reversal, and the pass that hands out the entries.
#include <functional>
#include <memory>
#include <optional>

#include "platform/file.h"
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
// marked by: a reverses: tag, or a date line with a secondary date
// (DATE=DATE2 at the start of a line). It may see one where the reader would
// not (in a comment block, say), never the other way round.
class MarkScan {
 public:
  void Feed(std::string_view bytes) {
    if (reversal_ && secondary_) return;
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

 private:
  // More than a date line needs before its '=' and after it.
  static constexpr std::size_t kCarry = 16;

  void Look(std::string_view text) {
    reversal_ = reversal_ || HoldsReversesTag(text);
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
  bool reversal_ = false, secondary_ = false;
};

// One pass over the whole file from its start, each piece handed to `feed`
// (false stops the pass). False, with the reason, when the file cannot be
// read or holds other than its size says; `stopped` tells a pass that
// `feed` ended.
bool Pass(ReadingFile& file, const std::string& path,
          const std::function<bool(std::string_view)>& feed, bool& stopped, std::string& error) {
  stopped = false;
  if (const FileStatus rewound = file.Rewind(); !rewound.ok()) {
    error = "cannot read " + path + ": " + rewound.reason;
    return false;
  }
  const auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
  std::size_t total = 0;
  for (;;) {
    std::size_t n = 0;
    if (const FileStatus read = file.Read(piece.get(), kPiece, n); !read.ok()) {
      error = "cannot read " + path + ": " + read.reason;
      return false;
    }
    if (n == 0) break;
    total += n;
    if (total > file.size()) break;  // told below
    if (!feed(std::string_view(piece.get(), n))) {
      stopped = true;
      return false;
    }
  }
  if (total != file.size()) {
    error = NotItsSize(path, total, file.size());
    return false;
  }
  return true;
}

// Feeds a journal reader one pass of the file; false, with the reason
// (none when `each` stopped it), when the file or its text cannot be read.
bool ReadPass(ReadingFile& file, const std::string& path, JournalReader& reader,
              std::string& error) {
  const Fed fed = FeedJournal(BytesOf(file, path), reader, error);
  if (fed == Fed::kStopped) error.clear();
  return fed == Fed::kWhole;
}

// Collects output and hands it on in pieces of about kFlush bytes.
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
  bool Collected() { return pending_.size() < kFlush || Flush(); }
  bool Flush() {
    if (!out_.Write(pending_)) return false;
    pending_.clear();
    return true;
  }

 private:
  OutputSink& out_;
  std::string pending_;
};

}  // namespace

bool ReadEntries(const std::string& path, const std::function<void(bool marks)>& begin,
                 const std::function<bool(const Entry&)>& each, std::string& error) {
  std::optional<ReadingFile> file{std::in_place};
  if (!OpenToRead(path, "no season to show yet", *file, error)) return false;
  MarkScan scan;
  bool stopped = false;
  if (!Pass(
          *file, path,
          [&scan](std::string_view bytes) {
            scan.Feed(bytes);
            return true;
          },
          stopped, error)) {
    return false;
  }
  if (file->size() == 0) {
    error = path + " is empty: no season to show yet";
    return false;
  }
  ReversedCards reversed;
  if (scan.reversal()) {
    JournalReader first([&reversed](const Transaction& transaction, const Decimal&) {
      reversed.See(transaction);
      return true;
    });
    if (!ReadPass(*file, path, first, error)) return false;
  }
  reversed.Finish();
  begin(reversed.any() || scan.secondary());
  Entry entry;  // each transaction's, in the room of the last one's
  JournalReader reader([&](const Transaction& transaction, const Decimal& cash) {
    FillEntry(transaction, cash, reversed.Reversed(transaction.line), entry);
    return each(entry);
  });
  return ReadPass(*file, path, reader, error);
}

bool WriteHistory(const std::string& path, const HistoryStyle& style, OutputSink& out,
                  std::string& error) {
  std::optional<History> history;
  Buffered buffered(out);
  bool write_failed = false;
  const bool read = ReadEntries(
      path,
      [&](bool marks) {
        history.emplace(style, marks);
        buffered.Add(history->Heading());
      },
      [&](const Entry& entry) {
        history->Row(entry, buffered.text());
        write_failed = !buffered.Collected();
        return !write_failed;
      },
      error);
  if (read) write_failed = !buffered.Add(history->Ending()) || !buffered.Flush();
  if (!write_failed) return read;
  error = "could not write the history";
  return false;
}

bool WriteHistoryCsv(const std::string& path, OutputSink& out, std::string& error) {
  Buffered buffered(out);
  bool write_failed = false;
  const bool read = ReadEntries(
      path, [&](bool) { write_failed = !buffered.Add(CsvHeader()); },
      [&](const Entry& entry) {
        if (!write_failed) AppendCsvRow(entry, buffered.text());
        write_failed = write_failed || !buffered.Collected();
        return !write_failed;
      },
      error);
  if (read) write_failed = write_failed || !buffered.Flush();
  if (!write_failed) return read;
  error = "could not write the CSV";
  return false;
}

}  // namespace zr::season
