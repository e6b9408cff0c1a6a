// The steps that make the season's files last and keep them one run's:
// the locks, the syncs to disk, and a new file made unnamed and named once
// it is whole. The rest of the files' steps are file-posix.cc's, shared with
// the browser, whose own steps are file_durable-web.cc.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/file.h"
#include "platform/posix_file.h"

namespace zr {

using posix::Failed;
using posix::Fd;
using posix::Reason;
using posix::UnnamedPath;

FileStatus Folder::Sync() const {
  if (fsync(Fd(handle_)) != 0) return Failed();
  return {};
}

FileStatus Folder::LockForNewFile() {
  // The folder's own lock, held by its descriptor: gone with the process.
  if (flock(Fd(handle_), LOCK_EX | LOCK_NB) == 0) return {};
  if (errno == EWOULDBLOCK) return {FileStatus::Code::kInUse, Reason(errno)};
  return Failed();
}

FileStatus File::MakeUnnamed(const Folder& folder, File& file) {
  File made;
  made.unnamed_ = true;
#ifdef O_TMPFILE
  // An unnamed file is named through /proc (without it, or on a file system
  // that makes none, a private name is used instead).
  if (access("/proc/self/fd", X_OK) == 0) {
    const int fd = openat(Fd(folder.handle_), ".", O_RDWR | O_TMPFILE | O_CLOEXEC, 0666);
    if (fd >= 0) {
      made.handle_ = fd;
      file = std::move(made);
      return {};
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Failed();
  }
#endif
  // A file system without unnamed files: a private name, removed again by
  // this run unless it is named; one left by a run that was killed is
  // removed first (no other program makes files of that name).
  made.unnamed_path_ = UnnamedPath(folder.file_path_);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int named =
        open(made.unnamed_path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (named >= 0) {
      made.handle_ = named;
      file = std::move(made);
      return {};
    }
    if (errno != EEXIST) return Failed();
    unlink(made.unnamed_path_.c_str());
  }
  return Failed(EEXIST);
}

FileStatus File::Lock() const {
  if (flock(Fd(handle_), LOCK_EX | LOCK_NB) == 0) return {};
  if (errno == EWOULDBLOCK) return {FileStatus::Code::kInUse, Reason(errno)};
  return Failed();
}

FileStatus File::Name(const std::string& path) {
  int made = 0;
  if (unnamed_path_.empty()) {
    // An unnamed file is linked through its descriptor.
    const std::string self = "/proc/self/fd/" + std::to_string(Fd(handle_));
    made = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
  } else {
    made = link(unnamed_path_.c_str(), path.c_str());
  }
  if (made != 0) {
    if (errno == EEXIST) return {FileStatus::Code::kTaken, Reason(errno)};
    return Failed();
  }
  if (!unnamed_path_.empty()) unlink(unnamed_path_.c_str());
  unnamed_ = false;
  return {};
}

FileStatus File::Sync() const {
  if (fsync(Fd(handle_)) != 0) return Failed();
  return {};
}

}  // namespace zr
