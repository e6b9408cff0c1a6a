#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/file.h"

namespace zr {
namespace {

std::string Reason(int error) { return std::strerror(error); }

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

FileId IdOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// The folder that holds `path`, for syncing a newly made entry.
std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

LockedFile::~LockedFile() {
  if (handle_ < 0) return;
  // Still under the lock; another program may have put a file of its own at
  // the path meanwhile, which is not this run's to remove.
  if (created_ && !appended_) RemoveIfThisEmptyFile();
  close(Fd(handle_));
}

std::optional<LockedFile> LockedFile::Open(const std::string& path, std::string& error,
                                           bool& in_use) {
  in_use = false;
  for (int attempt = 0; attempt < 10; ++attempt) {
    bool created = true;
    int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno == EEXIST) {
      created = false;
      // Not waiting: a FIFO would wait here for a writer.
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
    LockedFile file(path, created);
    file.handle_ = fd;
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
        in_use = true;
      } else {
        error = "cannot lock " + path + ": " + Reason(reason);
      }
      return std::nullopt;
    }
    struct stat named {};
    if (stat(path.c_str(), &named) != 0 || IdOf(named) != IdOf(opened)) {
      file.created_ = false;
      continue;
    }
    file.id_ = IdOf(opened);
    file.size_ = static_cast<std::size_t>(opened.st_size);
    return file;
  }
  error = "cannot open " + path + ": it keeps being replaced";
  return std::nullopt;
}

long LockedFile::ReadAt(std::size_t offset, char* buffer, std::size_t capacity,
                        std::string& error) const {
  for (;;) {
    const ssize_t n = pread(Fd(handle_), buffer, capacity, static_cast<off_t>(offset));
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    error = "cannot read " + path_ + ": " + Reason(errno);
    return -1;
  }
}

std::optional<std::size_t> LockedFile::SizeNow(std::string& error) const {
  struct stat status {};
  if (fstat(Fd(handle_), &status) != 0) {
    error = "cannot look at " + path_ + ": " + Reason(errno);
    return std::nullopt;
  }
  return static_cast<std::size_t>(status.st_size);
}

bool LockedFile::Append(std::string_view text, std::size_t old_size, std::string& error) {
  const int fd = Fd(handle_);
  const auto undo = [&](const std::string& what) {
    const std::string reason = Reason(errno);
    // Cut back what got written, so the file holds no torn record.
    std::string outcome;
    if (ftruncate(fd, static_cast<off_t>(old_size)) != 0) {
      outcome = "; and it could not be cut back (" + Reason(errno) + "): the end of " + path_ +
                " holds part of this card, which must be removed by hand";
    } else if (fsync(fd) != 0) {
      outcome = "; it was cut back to what it was, but that could not be saved to disk (" +
                Reason(errno) + ")";
    } else {
      outcome = "; the journal is as it was";
    }
    error = what + " " + path_ + ": " + reason + outcome;
    return false;
  };
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return undo("could not write the card to");
    }
    done += static_cast<std::size_t>(n);
  }
  if (fsync(fd) != 0) return undo("could not save the card in");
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

bool LockedFile::NamesThisEmptyFile() const {
  struct stat named {
  }, opened{};
  return stat(path_.c_str(), &named) == 0 && fstat(Fd(handle_), &opened) == 0 &&
         IdOf(named) == IdOf(opened) && opened.st_size == 0;
}

void LockedFile::RemoveIfThisEmptyFile() const {
  if (NamesThisEmptyFile()) unlink(path_.c_str());
}

std::optional<FileId> IdOfPath(const std::string& path, std::string& reason) {
  struct stat named {};
  if (stat(path.c_str(), &named) != 0) {
    reason = Reason(errno);
    return std::nullopt;
  }
  return IdOf(named);
}

std::optional<ReadingFile> ReadingFile::Open(const std::string& path, bool& missing,
                                             std::string& error) {
  missing = false;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    missing = errno == ENOENT;
    error = "cannot open " + path + ": " + Reason(errno);
    return std::nullopt;
  }
  ReadingFile file;
  file.handle_ = fd;
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    file.regular_ = true;
    file.size_ = static_cast<std::size_t>(status.st_size);
    // A regular file reads as it always does.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  return file;
}

ReadingFile::~ReadingFile() {
  if (handle_ >= 0) close(Fd(handle_));
}

long ReadingFile::Read(char* buffer, std::size_t capacity, std::string& error) {
  for (;;) {
    const ssize_t n = read(Fd(handle_), buffer, capacity);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    error = std::strerror(errno);
    return -1;
  }
}

}  // namespace zr
