// The history read from the journal file, a piece at a time.
#include <memory>

#include "platform/file.h"
#include "season/history.h"
#include "season/journal_file.h"

namespace zr::season {
namespace {

constexpr std::size_t kPiece = 64 * 1024;  // bytes read at a time
constexpr std::size_t kFlush = 64 * 1024;  // bytes of table written at a time

class Reader {
 public:
  Reader(ReadingFile& file, const std::string& path, const HistoryStyle& style, OutputSink& out)
      : file_(file),
        path_(path),
        history_(style),
        out_(out),
        reader_([this](const Transaction& transaction, const Decimal& cash) {
          pending_ += history_.Row(transaction, cash);
          return pending_.size() < kFlush || Flush();
        }) {}

  bool Run(std::string& error) {
    if (!file_.regular()) {
      error = path_ + " is not a regular file, so no journal";
      return false;
    }
    const std::size_t size = file_.size();
    pending_ = history_.Heading();
    const auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
    std::size_t total = 0;
    for (;;) {
      std::string reason;
      const long n = file_.Read(piece.get(), kPiece, reason);
      if (n < 0) {
        error = "cannot read " + path_ + ": " + reason;
        return false;
      }
      if (n == 0) break;
      total += static_cast<std::size_t>(n);
      if (total > size) break;  // told below
      if (!reader_.Feed(std::string_view(piece.get(), static_cast<std::size_t>(n)))) {
        return Failed(error);
      }
    }
    if (total != size) {
      error = NotItsSize(path_, total, size);
      return false;
    }
    if (total == 0) {
      error = path_ + " is empty: no season to show yet";
      return false;
    }
    if (!reader_.Finish()) return Failed(error);
    pending_ += history_.Ending();
    if (!Flush()) return Failed(error);
    return true;
  }

 private:
  bool Failed(std::string& error) const {
    if (write_failed_) {
      error = "could not write the history";
    } else {
      error = WhereInJournal(path_, reader_.error());
    }
    return false;
  }

  bool Flush() {
    if (!out_.Write(pending_)) {
      write_failed_ = true;
      return false;
    }
    pending_.clear();
    return true;
  }

  ReadingFile& file_;
  const std::string& path_;
  History history_;
  OutputSink& out_;
  std::string pending_;
  bool write_failed_ = false;
  JournalReader reader_;
};

}  // namespace

bool WriteHistory(const std::string& path, const HistoryStyle& style, OutputSink& out,
                  std::string& error) {
  bool missing = false;
  std::optional<ReadingFile> file = ReadingFile::Open(path, missing, error);
  if (!file) {
    if (missing) error = path + " does not exist: no season to show yet";
    return false;
  }
  Reader reader(*file, path, style, out);
  return reader.Run(error);
}

}  // namespace zr::season
