#include "season/journal_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace zr::season {
namespace {

std::string Reason() { return std::strerror(errno); }

// The folder that holds `path`, for syncing a newly made entry.
std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Reads `size` bytes at `offset` into `text`; false on a read error.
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

JournalFile::JournalFile(JournalFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      created_(other.created_),
      appended_(other.appended_),
      has_balance_(other.has_balance_),
      balance_(std::move(other.balance_)),
      last_date_(std::move(other.last_date_)) {}

JournalFile::~JournalFile() {
  if (fd_ < 0) return;
  // Still under the lock: no other run can have added to a file this run
  // made, so removing it leaves the folder as it was.
  if (created_ && !appended_) unlink(path_.c_str());
  close(fd_);
}

std::optional<JournalFile> JournalFile::Open(const std::string& path, std::string& error) {
  // A run that opened the file just before another removed it (a card not
  // recorded in a new journal) must not lock and append to that lost file:
  // after the lock, the path must still name the file that was opened.
  for (int attempt = 0; attempt < 10; ++attempt) {
    bool created = true;
    int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
      created = false;
      fd = open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
      if (fd < 0 && errno == ENOENT) continue;  // removed in between: start again
    }
    if (fd < 0) {
      if (errno == EISDIR) {
        error = path + " is a folder, not a journal";
      } else {
        error = "cannot open " + path + " for reading and appending: " + Reason();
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
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      file.created_ = false;  // someone else's now
      if (errno == EWOULDBLOCK) {
        error = path +
                " is in use by another run of zalvo-rindel; nothing was asked or "
                "recorded. Run this card again when that one has finished";
      } else {
        error = "cannot lock " + path + ": " + Reason();
      }
      return std::nullopt;
    }
    struct stat named {};
    if (stat(path.c_str(), &named) != 0 || named.st_dev != opened.st_dev ||
        named.st_ino != opened.st_ino) {
      file.created_ = false;
      continue;
    }
    if (!file.ReadBalance(error)) return std::nullopt;
    return file;
  }
  error = "cannot open " + path + ": it keeps being replaced";
  return std::nullopt;
}

std::size_t JournalFile::LineInFile(std::size_t offset, std::size_t line) const {
  // Only for messages, so reading everything before `offset` is fine here.
  std::string before;
  if (offset == 0 || !ReadAt(fd_, 0, offset, before)) return line;
  std::size_t lines = 0;
  for (const char c : before) lines += c == '\n' ? 1 : 0;
  return lines + line;
}

bool JournalFile::ReadBalance(std::string& error) {
  struct stat status {};
  if (fstat(fd_, &status) != 0) {
    error = "cannot read " + path_ + ": " + Reason();
    return false;
  }
  const auto size = static_cast<std::size_t>(status.st_size);
  if (size == 0) return true;

  // Read back from the end until two balance checkpoints are in hand (the
  // last one is checked against the one before), or the whole file is.
  std::string tail;
  std::size_t offset = size;
  std::optional<std::size_t> checkpoint;
  for (std::size_t want = 8192;; want *= 2) {
    offset = want < size ? size - want : 0;
    if (!ReadAt(fd_, static_cast<off_t>(offset), size - offset, tail)) {
      error = "cannot read " + path_ + ": " + Reason();
      return false;
    }
    if (tail.back() != '\n') {
      std::size_t lines = 0;
      for (const char c : tail) lines += c == '\n' ? 1 : 0;
      error = path_ + ", line " + std::to_string(LineInFile(offset, lines + 1)) +
              ": the journal does not end with a complete line; its last transaction looks cut "
              "short. Nothing was asked or recorded";
      return false;
    }
    checkpoint = FindCheckpoint(tail, offset == 0);
    if (checkpoint || offset == 0) break;
  }
  const std::size_t start = checkpoint ? *checkpoint : 0;
  const std::string_view text = std::string_view(tail).substr(start);
  const std::size_t text_offset = offset + start;

  const JournalReading reading = ReadJournal(text, /*from_start=*/text_offset == 0);
  if (!reading.good) {
    error = path_ + ", line " + std::to_string(LineInFile(text_offset, reading.error.line)) + ": " +
            reading.error.message + ". Nothing was asked or recorded";
    return false;
  }
  has_balance_ = reading.seen;
  balance_ = reading.cash;
  last_date_ = reading.last_date;
  return true;
}

bool JournalFile::Append(std::string_view text, std::string& error) {
  struct stat status {};
  if (fstat(fd_, &status) != 0) {
    error = "cannot append to " + path_ + ": " + Reason();
    return false;
  }
  const off_t old_size = status.st_size;
  const auto undo = [&](const std::string& what) {
    const std::string reason = Reason();
    // Cut back what got written, so the journal holds no torn transaction.
    const bool restored = ftruncate(fd_, old_size) == 0 && fsync(fd_) == 0;
    error = what + " " + path_ + ": " + reason +
            (restored ? "; the journal is as it was" : "; and it could not be cut back");
    return false;
  };
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd_, text.data() + done, text.size() - done);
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
