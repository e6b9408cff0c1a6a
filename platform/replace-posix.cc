/*
 * Puts new bytes in place of a file by way of a fresh file in the same folder, so the rename stays
 * on one file system and swaps the name in one step. The path is first checked for refusal, which
 * also yields the old permissions; then the fresh file is written, synced and closed, the path is
 * checked again, and the rename and folder sync follow. Failures before the rename succeeds remove
 * the fresh file and leave the old one as it was.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/replace.h"
#include "platform/side_files.h"

namespace zr {
namespace {

std::string Reason(int error) { return std::strerror(error); }

// The folder that holds `path`, and the name in it.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Why the file at `path` may not be replaced; empty when it may. `mode`
// gets the permissions of the file there, if any.
std::string Refusal(const std::string& path, const std::vector<std::string>& kept, mode_t& mode) {
  // lstat looks at the link itself; stat would follow it, and the link test below could never
  // match.
  struct stat there {};
  if (lstat(path.c_str(), &there) != 0) {
    // No file there is no refusal: mode keeps the caller's 0, and the fresh file stays with the
    // permissions open gave it.
    if (errno == ENOENT) return {};
    return "cannot look at " + path + ": " + Reason(errno);
  }
  if (S_ISLNK(there.st_mode)) return path + " is a symbolic link, not a file of its own";
  if (S_ISDIR(there.st_mode)) return path + " is a folder";
  if (!S_ISREG(there.st_mode)) return path + " is not a regular file";
  for (const std::string& keep : kept) {
    struct stat other {};
    // stat follows links here, so a kept file named through a link still matches by device and
    // inode. A kept path that cannot be looked at is passed over.
    if (stat(keep.c_str(), &other) == 0 && other.st_dev == there.st_dev &&
        other.st_ino == there.st_ino) {
      return path + " is " + keep + " itself";
    }
  }
  mode = there.st_mode & 07777;
  return {};
}

bool WriteAll(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    // write may take fewer bytes than asked, so only those taken are dropped and the loop goes on
    // with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool ReplaceWhole(const std::string& path, std::string_view bytes,
                  const std::vector<std::string>& kept, std::string& error) {
  mode_t mode = 0;
  if (error = Refusal(path, kept, mode); !error.empty()) return false;

  const std::string folder = FolderOf(path);
  const std::string base =
      folder + "/." + NameOf(path) + kNewReportEnding + std::to_string(getpid());
  std::string fresh;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    fresh = base + "-" + std::to_string(attempt);
    // O_EXCL makes open fail with EEXIST when the name is taken, and the next number is tried; any
    // other error ends the tries.
    fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = "cannot make a new file in " + folder + " for " + path + ": " + Reason(errno);
    return false;
  }
  int failure = 0;
  // Each comma expression stores errno at the step that failed and yields false, before close can
  // overwrite it.
  bool good = (mode == 0 || fchmod(fd, mode) == 0 || (failure = errno, false)) &&
              WriteAll(fd, bytes, failure) && (fsync(fd) == 0 || (failure = errno, false));
  if (close(fd) != 0 && good) good = false, failure = errno;
  if (!good) {
    unlink(fresh.c_str());
    error = "cannot write " + path + ": " + Reason(failure);
    return false;
  }
  // Looked at again: the path may have changed while the bytes were written.
  mode_t unused = 0;
  if (error = Refusal(path, kept, unused); !error.empty()) {
    unlink(fresh.c_str());
    return false;
  }
  if (rename(fresh.c_str(), path.c_str()) != 0) {
    failure = errno;
    unlink(fresh.c_str());
    error = "cannot write " + path + ": " + Reason(failure);
    return false;
  }
  // The new name survives a power cut once the folder is synced.
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename is already done here: false now comes with the new bytes in place, and there is no
  // fresh file left to remove.
  if (dir < 0 || fsync(dir) != 0) {
    failure = errno;
    if (dir >= 0) close(dir);
    error = path + " is written, but its folder could not be saved to disk: " + Reason(failure);
    return false;
  }
  close(dir);
  return true;
}

}  // namespace zr
