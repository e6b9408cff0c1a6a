// What the POSIX implementations of the season's files share (file-posix.cc,
// and the steps that save and lock them, which differ in a browser):
// the system's words for an error, a descriptor, a file's identity and the
// names beside a file. Included by the files of platform/ alone.
#ifndef ZR_PLATFORM_POSIX_FILE_H_
#define ZR_PLATFORM_POSIX_FILE_H_

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/file.h"
#include "platform/side_files.h"

namespace zr::posix {

inline std::string Reason(int error) { return std::strerror(error); }

inline FileStatus Failed(int error = errno) { return {FileStatus::Code::kFailed, Reason(error)}; }

inline int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

inline FileId IdOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// The folder that holds `path`.
//   "seasons/2026.journal" -> "seasons"; "season.journal" -> "."
inline std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The private name beside `path` of a new file not yet named, where the
// system makes no unnamed files.
//   "seasons/2026.journal" -> "seasons/.2026.journal.zr-new"
inline std::string UnnamedPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, name) + "." + path.substr(name) + kNewEnding;
}

}  // namespace zr::posix

#endif  // ZR_PLATFORM_POSIX_FILE_H_
