#include "season/journal_file.h"

#include <memory>
#include <utility>

namespace zr::season {
namespace {

constexpr std::size_t kPiece = 64 * 1024;  // bytes read at a time
constexpr std::size_t kTail = 256;         // last bytes compared again before the append

// Reads exactly `size` bytes at `offset` into `text`; false when the file
// ends sooner or cannot be read.
bool ReadExactly(const LockedFile& file, std::size_t offset, std::size_t size, std::string& text) {
  text.resize(size);
  std::string error;
  for (std::size_t done = 0; done < size;) {
    const long n = file.ReadAt(offset + done, text.data() + done, size - done, error);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string NotItsSize(const std::string& path, std::size_t held, std::size_t size) {
  return path + " holds " + std::to_string(held) + " bytes, not the " + std::to_string(size) +
         " its size says: it is no journal (a file of the system?) or changed while it was read";
}

std::optional<JournalFile> JournalFile::Open(const std::string& path, std::string& error) {
  bool in_use = false;
  std::optional<LockedFile> file = LockedFile::Open(path, error, in_use);
  if (in_use) {
    error = path +
            " is in use by another run of zalvo-rindel; nothing was asked or "
            "recorded. Run this card again when that one has finished";
  }
  if (!file) return std::nullopt;
  return JournalFile(std::move(*file), path);
}

bool JournalFile::Check(std::string& error) {
  unreversed_.clear();
  JournalReader reader([this](const Transaction& transaction, const Decimal&) {
    if (IsReversal(transaction)) {
      if (!unreversed_.empty()) unreversed_.pop_back();
    } else if (IsCard(transaction)) {
      unreversed_.push_back(transaction.line);
    }
    return true;
  });
  const auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
  std::size_t read_so_far = 0;
  bool good = true;
  for (;;) {
    const long n = file_.ReadAt(read_so_far, piece.get(), kPiece, error);
    if (n < 0) return false;
    if (n == 0) break;
    const std::string_view bytes(piece.get(), static_cast<std::size_t>(n));
    read_so_far += bytes.size();
    // The last bytes, kept across pieces.
    tail_.append(bytes.size() >= kTail ? bytes.substr(bytes.size() - kTail) : bytes);
    if (tail_.size() > kTail) tail_.erase(0, tail_.size() - kTail);
    if (good && !reader.Feed(bytes)) good = false;  // read on, for the size
  }
  // A file of the system (in /proc or /sys) is "regular" but holds other than
  // its size says; a journal changed while it was read does too.
  if (read_so_far != file_.size()) {
    error = NotItsSize(path_, read_so_far, file_.size());
    return false;
  }
  if (good) good = reader.Finish();
  if (!good) {
    error = WhereInJournal(path_, reader.error());
    return false;
  }
  ends_with_line_feed_ = reader.ends_with_line_feed();
  has_balance_ = reader.seen();
  balance_ = reader.cash();
  last_date_ = reader.last_date();
  return true;
}

std::optional<Transaction> JournalFile::LastUnreversedCard(std::string& error) const {
  if (unreversed_.empty()) return std::nullopt;
  const std::size_t line = unreversed_.back();
  std::optional<Transaction> card;
  JournalReader reader([&](const Transaction& transaction, const Decimal&) {
    if (transaction.line == line) card = transaction;
    return !card;
  });
  const auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
  for (std::size_t offset = 0; !card;) {
    const long n = file_.ReadAt(offset, piece.get(), kPiece, error);
    if (n < 0) return std::nullopt;
    if (n == 0) {
      if (reader.Finish() && !card) error = "cannot find the card of line " + std::to_string(line);
      break;
    }
    offset += static_cast<std::size_t>(n);
    if (!reader.Feed(std::string_view(piece.get(), static_cast<std::size_t>(n))) && !card) {
      error = WhereInJournal(path_, reader.error());
      return std::nullopt;
    }
  }
  return card;
}

std::string JournalFile::Changed() const {
  std::string reason;
  const std::optional<FileId> named = IdOfPath(path_, reason);
  if (!named) return path_ + " was moved or removed while the card was asked (" + reason + ")";
  if (*named != file_.id()) {
    return path_ +
           " was replaced by another file while the card was asked (saved by an editor, or "
           "moved)";
  }
  std::string error;
  const std::optional<std::size_t> size = file_.SizeNow(error);
  if (!size) return error;
  std::string tail;
  if (*size != file_.size() ||
      !ReadExactly(file_, file_.size() - tail_.size(), tail_.size(), tail) || tail != tail_) {
    return path_ + " was changed by another program while the card was asked";
  }
  return {};
}

bool JournalFile::Append(std::string_view text, std::string& error) {
  if (std::string changed = Changed(); !changed.empty()) {
    error = changed +
            "; the card was not recorded, so that it is worked out from the balance "
            "the journal holds. Run it again";
    return false;
  }
  std::string record;
  if (!ends_with_line_feed_) record = "\n";  // the last line ends before the card
  record += text;
  return file_.Append(record, file_.size(), error);
}

}  // namespace zr::season
