#include "season/journal_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

namespace zr::season {
namespace {

constexpr std::size_t kPiece = 64 * 1024;  // bytes read at a time
constexpr std::size_t kTail = 256;         // last bytes compared again before the append

std::string Reason(int error) { return std::strerror(error); }

// The folder that holds `path`, for syncing a newly made entry.
std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Reads `size` bytes at `offset` into `text`; false on a read error or a
// file that ends sooner.
bool ReadAt(int fd, off_t offset, std::size_t size, std::string& text) {
  text.resize(size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(fd, text.data() + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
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

bool NamesEmptyFile(const char* path, int fd) {
  struct stat named {
  }, opened{};
  return stat(path, &named) == 0 && fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev &&
         named.st_ino == opened.st_ino && opened.st_size == 0;
}

JournalFile::JournalFile(JournalFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      created_(other.created_),
      appended_(other.appended_),
      device_(other.device_),
      inode_(other.inode_),
      size_(other.size_),
      tail_(std::move(other.tail_)),
      ends_with_line_feed_(other.ends_with_line_feed_),
      has_balance_(other.has_balance_),
      balance_(std::move(other.balance_)),
      last_date_(std::move(other.last_date_)) {}

JournalFile::~JournalFile() {
  if (fd_ < 0) return;
  // Still under the lock; another program may have put a file of its own at
  // the path meanwhile, which is not this run's to remove.
  if (created_ && !appended_ && NamesEmptyFile(path_.c_str(), fd_)) unlink(path_.c_str());
  close(fd_);
}

std::optional<JournalFile> JournalFile::Open(const std::string& path, std::string& error) {
  // A run that opened the file just before another removed it (a card not
  // recorded in a new journal) must not lock and append to that lost file:
  // after the lock, the path must still name the file that was opened.
  for (int attempt = 0; attempt < 10; ++attempt) {
    bool created = true;
    int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno == EEXIST) {
      created = false;
      fd = open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
      if (fd < 0 && errno == ENOENT) {
        struct stat link {};
        if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
          error = path + " is a symbolic link to a file that does not exist";
          return std::nullopt;
        }
        continue;  // removed in between: start again
      }
    }
    if (fd < 0) {
      if (errno == EISDIR) {
        error = path + " is a folder, not a journal";
      } else {
        error = "cannot open " + path + " for reading and appending: " + Reason(errno);
      }
      return std::nullopt;
    }
    JournalFile file(fd, path, created);
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      file.created_ = false;
      error = path + " is not a regular file";
      return std::nullopt;
    }
    // The descriptor blocks again: a regular file never waits, and the
    // writes must be whole.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int reason = errno;
      file.created_ = false;  // someone else's now
      if (reason == EWOULDBLOCK) {
        error = path +
                " is in use by another run of zalvo-rindel; nothing was asked or "
                "recorded. Run this card again when that one has finished";
      } else {
        error = "cannot lock " + path + ": " + Reason(reason);
      }
      return std::nullopt;
    }
    struct stat named {};
    if (stat(path.c_str(), &named) != 0 || named.st_dev != opened.st_dev ||
        named.st_ino != opened.st_ino) {
      file.created_ = false;
      continue;
    }
    file.device_ = opened.st_dev;
    file.inode_ = opened.st_ino;
    file.size_ = static_cast<std::size_t>(opened.st_size);
    return file;
  }
  error = "cannot open " + path + ": it keeps being replaced";
  return std::nullopt;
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
    const ssize_t n = pread(fd_, piece.get(), kPiece, static_cast<off_t>(read_so_far));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + path_ + ": " + Reason(errno);
      return false;
    }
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
  if (read_so_far != size_) {
    error = NotItsSize(path_, read_so_far, size_);
    return false;
  }
  if (good) good = reader.Finish();
  if (!good) {
    error = path_ + ", line " + std::to_string(reader.error().line) + ": " + reader.error().message;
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
    const ssize_t n = pread(fd_, piece.get(), kPiece, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + path_ + ": " + Reason(errno);
      return std::nullopt;
    }
    if (n == 0) {
      if (reader.Finish() && !card) error = "cannot find the card of line " + std::to_string(line);
      break;
    }
    offset += static_cast<std::size_t>(n);
    if (!reader.Feed(std::string_view(piece.get(), static_cast<std::size_t>(n))) && !card) {
      error =
          path_ + ", line " + std::to_string(reader.error().line) + ": " + reader.error().message;
      return std::nullopt;
    }
  }
  return card;
}

std::string JournalFile::Changed() const {
  struct stat named {
  }, opened{};
  if (stat(path_.c_str(), &named) != 0) {
    return path_ + " was moved or removed while the card was asked (" + Reason(errno) + ")";
  }
  if (fstat(fd_, &opened) != 0) return "cannot look at " + path_ + ": " + Reason(errno);
  if (named.st_dev != device_ || named.st_ino != inode_) {
    return path_ +
           " was replaced by another file while the card was asked (saved by an editor, or "
           "moved)";
  }
  std::string tail;
  if (static_cast<std::size_t>(opened.st_size) != size_ ||
      !ReadAt(fd_, static_cast<off_t>(size_ - tail_.size()), tail_.size(), tail) || tail != tail_) {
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
  const auto old_size = static_cast<off_t>(size_);
  const auto undo = [&](const std::string& what) {
    const std::string reason = Reason(errno);
    // Cut back what got written, so the journal holds no torn transaction.
    std::string outcome;
    if (ftruncate(fd_, old_size) != 0) {
      outcome = "; and it could not be cut back (" + Reason(errno) + "): the end of " + path_ +
                " holds part of this card, which must be removed by hand";
    } else if (fsync(fd_) != 0) {
      outcome = "; it was cut back to what it was, but that could not be saved to disk (" +
                Reason(errno) + ")";
    } else {
      outcome = "; the journal is as it was";
    }
    error = what + " " + path_ + ": " + reason + outcome;
    return false;
  };
  std::size_t done = 0;
  while (done < record.size()) {
    const ssize_t n = write(fd_, record.data() + done, record.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return undo("could not write the card to");
    }
    done += static_cast<std::size_t>(n);
  }
  if (fsync(fd_) != 0) return undo("could not save the card in");
  appended_ = true;
  if (created_) {
    // The new file's name must reach the disk too.
    const int folder = open(Folder(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      fsync(folder);
      close(folder);
    }
  }
  return true;
}

}  // namespace zr::season
