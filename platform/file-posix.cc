// The season's files on a POSIX system, and in the folder a browser page keeps
// for the program (emscripten's POSIX calls); the steps that save and lock
// them are file_durable-posix.cc's or file_durable-web.cc's.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/file.h"
#include "platform/posix_file.h"

namespace zr {
namespace {

using posix::Failed;
using posix::Fd;
using posix::FolderOf;
using posix::IdOf;
using posix::Reason;
using posix::UnnamedPath;

// What is at `path` when opening it failed with `error`.
FileStatus OpenFailure(const std::string& path, int error) {
  if (error == EISDIR) return {FileStatus::Code::kFolder, Reason(error)};
  if (error == ENOENT) {
    struct stat link {};
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      return {FileStatus::Code::kDanglingLink, Reason(error)};
    }
    return {FileStatus::Code::kMissing, Reason(error)};
  }
  return Failed(error);
}

// Checks that the descriptor just opened is a regular file, and makes it
// block again (it was opened not to wait on a FIFO).
FileStatus Regular(int fd) {
  struct stat opened {};
  if (fstat(fd, &opened) != 0) return Failed();
  if (S_ISDIR(opened.st_mode)) return {FileStatus::Code::kFolder, Reason(EISDIR)};
  if (!S_ISREG(opened.st_mode)) return {FileStatus::Code::kNotRegular, "not a regular file"};
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return Failed();
  return {};
}

// Reads from `offset` of the file open on `handle`, whatever its position.
FileStatus ReadFrom(std::intptr_t handle, std::size_t offset, char* buffer, std::size_t capacity,
                    std::size_t& got) {
  for (;;) {
    const ssize_t n = pread(Fd(handle), buffer, capacity, static_cast<off_t>(offset));
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return {};
    }
    if (errno != EINTR) return Failed();
  }
}

}  // namespace

Folder::~Folder() {
  if (handle_ >= 0) close(Fd(handle_));
}

FileStatus Folder::Open(const std::string& file_path, Folder& folder) {
  const int fd = open(FolderOf(file_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failed();
  Folder opened;
  opened.handle_ = fd;
  opened.file_path_ = file_path;
  folder = std::move(opened);
  return {};
}

File::~File() {
  if (handle_ < 0) return;
  // A private name left by a file never named: this run's own, made with
  // O_EXCL, so no other file can be there.
  if (unnamed_ && !unnamed_path_.empty()) unlink(unnamed_path_.c_str());
  close(Fd(handle_));
}

FileStatus File::OpenExisting(const std::string& path, File& file) {
  // Not waiting: a FIFO would wait here for a writer.
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return OpenFailure(path, errno);
  File opened;
  opened.handle_ = fd;
  if (FileStatus regular = Regular(fd); !regular.ok()) return regular;
  file = std::move(opened);
  return {};
}

FileStatus File::CreateNew(const std::string& path, File& file) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return {FileStatus::Code::kTaken, Reason(errno)};
    return OpenFailure(path, errno);
  }
  File made;
  made.handle_ = fd;
  file = std::move(made);
  return {};
}

FileStatus File::Remove(const std::string& path) {
  if (unlink(path.c_str()) == 0) return {};
  if (errno == ENOENT) return {FileStatus::Code::kMissing, Reason(errno)};
  return Failed();
}

FileStatus File::NamedBy(const std::string& path) const {
  struct stat named {
  }, opened{};
  if (fstat(Fd(handle_), &opened) != 0) return Failed();
  if (stat(path.c_str(), &named) != 0) {
    if (errno == ENOENT) return {FileStatus::Code::kMissing, Reason(errno)};
    return Failed();
  }
  if (IdOf(named) != IdOf(opened)) return {FileStatus::Code::kReplaced, "another file"};
  return {};
}

FileStatus File::RemoveName(const std::string& path) const {
  // Moved first to a name no other program uses, so that the file checked
  // is the file removed; another program's file met there is put back.
  const std::string aside = UnnamedPath(path) + "-removed-" + std::to_string(getpid());
  if (rename(path.c_str(), aside.c_str()) != 0) {
    if (errno == ENOENT) return {FileStatus::Code::kMissing, Reason(errno)};
    return Failed();
  }
  struct stat moved {
  }, opened{};
  if (stat(aside.c_str(), &moved) == 0 && fstat(Fd(handle_), &opened) == 0 &&
      IdOf(moved) == IdOf(opened)) {
    if (unlink(aside.c_str()) != 0) return Failed();
    return {};
  }
  // Not this run's file: back where it was, replacing nothing. (In a
  // browser no other program makes files in the folder, and a link would
  // fail.)
  if (link(aside.c_str(), path.c_str()) == 0) unlink(aside.c_str());
  return {FileStatus::Code::kReplaced, "another file"};
}

FileStatus File::Identity(FileId& id) const {
  struct stat status {};
  if (fstat(Fd(handle_), &status) != 0) return Failed();
  id = IdOf(status);
  return {};
}

FileStatus File::Size(std::size_t& size) const {
  struct stat status {};
  if (fstat(Fd(handle_), &status) != 0) return Failed();
  size = static_cast<std::size_t>(status.st_size);
  return {};
}

FileStatus File::ReadAt(std::size_t offset, char* buffer, std::size_t capacity,
                        std::size_t& got) const {
  return ReadFrom(handle_, offset, buffer, capacity, got);
}

FileStatus File::WriteAt(std::size_t offset, std::string_view bytes, std::size_t& written) const {
  written = 0;
  for (;;) {
    const ssize_t n = pwrite(Fd(handle_), bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n > 0) {
      written = static_cast<std::size_t>(n);
      return {};
    }
    if (n == 0) return Failed(EIO);
    if (errno != EINTR) return Failed();
  }
}

FileStatus File::CutTo(std::size_t size) const {
  if (ftruncate(Fd(handle_), static_cast<off_t>(size)) != 0) return Failed();
  return {};
}

FileStatus IdOfPath(const std::string& path, FileId& id) {
  struct stat named {};
  if (stat(path.c_str(), &named) != 0) {
    if (errno == ENOENT) return {FileStatus::Code::kMissing, Reason(errno)};
    return Failed();
  }
  id = IdOf(named);
  return {};
}

FileStatus IdOfStandardStream(int stream, FileId& id) {
  struct stat status {};
  if (fstat(stream, &status) != 0) return Failed();
  if (!S_ISREG(status.st_mode)) return {FileStatus::Code::kNotRegular, "not a regular file"};
  id = IdOf(status);
  return {};
}

FileStatus ReadingFile::Open(const std::string& path, ReadingFile& file) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return {FileStatus::Code::kMissing, Reason(errno)};
    return Failed();
  }
  ReadingFile opened;
  opened.handle_ = fd;
  struct stat status {};
  if (fstat(fd, &status) != 0) return Failed();
  if (!S_ISREG(status.st_mode)) return {FileStatus::Code::kNotRegular, "not a regular file"};
  opened.size_ = static_cast<std::size_t>(status.st_size);
  // A regular file reads as it always does.
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return Failed();
  file = std::move(opened);
  return {};
}

ReadingFile::~ReadingFile() {
  if (handle_ >= 0) close(Fd(handle_));
}

FileStatus ReadingFile::Read(char* buffer, std::size_t capacity, std::size_t& got) {
  for (;;) {
    const ssize_t n = read(Fd(handle_), buffer, capacity);
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return {};
    }
    if (errno != EINTR) return Failed();
  }
}

FileStatus ReadingFile::ReadAt(std::size_t offset, char* buffer, std::size_t capacity,
                               std::size_t& got) const {
  return ReadFrom(handle_, offset, buffer, capacity, got);
}

}  // namespace zr
