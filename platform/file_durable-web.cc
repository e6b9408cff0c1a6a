// The steps that make the season's files last and keep them one run's, in a
// browser: the folder lives in the page's memory and is saved to the
// browser's IndexedDB by the page, so a sync is that save, awaited, and a
// save that fails is the failed sync; the lock between tabs is the page's,
// held around the whole run; and a new file has a private name, renamed to
// its own once it is whole (the browser's folder has no links).
#include <emscripten.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/file.h"
#include "platform/posix_file.h"
#include "platform/web_host.h"

namespace zr {
namespace {

// The JavaScript in these calls is not C++.
// clang-format off
// The page's save of the folder: null when saved, else its words (to be
// freed).
EM_ASYNC_JS(char*, zr_save_season, (), {
  const reason = await Module['zrHost'].save();
  if (!reason) return 0;
  const size = lengthBytesUTF8(reason) + 1;
  const text = _malloc(size);
  stringToUTF8(reason, text, size);
  return text;
});

EM_JS(int, zr_holds_season, (), { return Module['zrHost'].holdsSeason() ? 1 : 0; });
// clang-format on

FileStatus Saved() {
  const std::string failure = web::SaveSeason();
  if (failure.empty()) return {};
  return {FileStatus::Code::kFailed, failure};
}

FileStatus Held() {
  if (web::HoldsSeason()) return {};
  return {FileStatus::Code::kInUse, web::kHeldElsewhere};
}

}  // namespace

namespace web {

std::string SaveSeason() {
  char* failure = zr_save_season();
  if (failure == nullptr) return {};
  std::string words = failure;
  std::free(failure);
  return words;
}

bool HoldsSeason() { return zr_holds_season() != 0; }

}  // namespace web

FileStatus Folder::Sync() const { return Saved(); }

FileStatus Folder::LockForNewFile() { return Held(); }

FileStatus File::MakeUnnamed(const Folder& folder, File& file) {
  File made;
  made.unnamed_ = true;
  made.unnamed_path_ = posix::UnnamedPath(folder.file_path_);
  // One left by a run whose tab was closed is removed first: no other
  // program makes files in the page's folder.
  unlink(made.unnamed_path_.c_str());
  const int fd =
      open(made.unnamed_path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return posix::Failed();
  made.handle_ = fd;
  file = std::move(made);
  return {};
}

FileStatus File::Lock() const { return Held(); }

FileStatus File::Name(const std::string& path) {
  // Renamed, never over a file: the lock between tabs keeps any other run
  // from making one at `path` between the look and the rename.
  struct stat there {};
  if (lstat(path.c_str(), &there) == 0) return {FileStatus::Code::kTaken, posix::Reason(EEXIST)};
  if (rename(unnamed_path_.c_str(), path.c_str()) != 0) return posix::Failed();
  unnamed_ = false;
  return {};
}

FileStatus File::Sync() const { return Saved(); }

}  // namespace zr
