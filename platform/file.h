// The season's files as the system keeps them: the journal opened under an
// exclusive lock, a new journal made unnamed and named once it is whole,
// the folder that holds them, a small file beside them, and a file read
// alone. Each call is one step of the system's, with its outcome as a
// status: what to retry, how to word it and how to mend a failed write is
// the caller's (season/journal_file). One header for every system; the
// build picks file-posix.cc or file-win32.cc.
#ifndef ZR_PLATFORM_FILE_H_
#define ZR_PLATFORM_FILE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zr {

// Which file a path names: the same two numbers for the same file, whatever
// the path (the device and inode; the volume and file index on Windows).
struct FileId {
  std::uint64_t volume = 0, index = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

// What one step came to: done, or the failure a caller tells apart, with
// the system's words for it.
struct FileStatus {
  enum class Code {
    kDone,
    kInUse,         // another process holds the lock
    kMissing,       // nothing at the path
    kTaken,         // a file is at the path already (a name is never replaced)
    kFolder,        // the path names a folder
    kDanglingLink,  // a symbolic link to nothing
    kNotRegular,    // a device, a FIFO, a socket, a console
    kReplaced,      // the path no longer names the file that was opened
    kFailed,        // anything else: `reason` says what
  };
  Code code = Code::kDone;
  std::string reason = {};  // the system's words
  bool ok() const { return code == Code::kDone; }
};

// The folder that holds a file, opened: to sync the names made in it, and
// to hold the lock that makes one run at a time the maker of a new file.
class Folder {
 public:
  Folder() = default;
  // Opens the folder that holds `file_path` ("." for a bare name).
  //   "seasons/2026.journal" -> the folder "seasons"
  static FileStatus Open(const std::string& file_path, Folder& folder);
  Folder(Folder&& other) noexcept
      : handle_(std::exchange(other.handle_, -1)),
        lock_(std::exchange(other.lock_, -1)),
        file_path_(std::move(other.file_path_)) {}
  Folder& operator=(Folder&& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(lock_, other.lock_);
    std::swap(file_path_, other.file_path_);
    return *this;
  }
  ~Folder();

  // Saves the folder's entries to disk (the names made or removed in it).
  FileStatus Sync() const;
  // Takes, without waiting, the lock that only one maker of the file at
  // `file_path` holds at a time (kInUse when another holds it); held until
  // the folder is closed. It leaves nothing behind in the folder.
  FileStatus LockForNewFile();

 private:
  friend class File;
  std::intptr_t handle_ = -1;  // a descriptor; unused on Windows
  std::intptr_t lock_ = -1;    // Windows: the lock file's handle
  std::string file_path_;
};

// A regular file opened for reading and writing.
class File {
 public:
  File() = default;
  File(File&& other) noexcept
      : handle_(std::exchange(other.handle_, -1)),
        unnamed_path_(std::move(other.unnamed_path_)),
        unnamed_(std::exchange(other.unnamed_, false)) {}
  File& operator=(File&& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(unnamed_path_, other.unnamed_path_);
    std::swap(unnamed_, other.unnamed_);
    return *this;
  }
  // Closes it (releasing its lock); a file made unnamed and never named is
  // gone with it.
  ~File();

  // Opens the file at `path`, which must exist and be a regular file (a
  // FIFO is refused at once, not waited on). Nothing is locked yet.
  static FileStatus OpenExisting(const std::string& path, File& file);
  // Makes a new, empty file at `path`; kTaken when something is there.
  static FileStatus CreateNew(const std::string& path, File& file);
  // Makes a new, empty file in `folder` that no path names yet (or, where
  // the system cannot, under a name of the program's own beside the file
  // the folder was opened for); Name() gives it its path.
  static FileStatus MakeUnnamed(const Folder& folder, File& file);
  // Removes the file at `path` (kMissing when there is none).
  static FileStatus Remove(const std::string& path);

  // Takes the exclusive lock without waiting: kInUse when another process
  // holds it. On Windows the lock covers a byte far past any size the file
  // can reach, so that it keeps out other writers and no reader.
  FileStatus Lock() const;
  // kDone when `path` names this very file now, kReplaced or kMissing when
  // it does not.
  FileStatus NamedBy(const std::string& path) const;
  // Gives an unnamed file the path `path`, never replacing a file there
  // (kTaken).
  FileStatus Name(const std::string& path);
  // Removes `path` when, and only when, it names this very file, with no
  // moment in which another file put there could be the one removed;
  // kReplaced when it names another (left as it is).
  FileStatus RemoveName(const std::string& path) const;

  FileStatus Identity(FileId& id) const;
  FileStatus Size(std::size_t& size) const;
  // Reads at most `capacity` bytes at `offset` into `buffer`; `got` 0 at the
  // end.
  FileStatus ReadAt(std::size_t offset, char* buffer, std::size_t capacity, std::size_t& got) const;
  // Writes some of `bytes` at `offset` (one call of the system's); `written`
  // says how many.
  FileStatus WriteAt(std::size_t offset, std::string_view bytes, std::size_t& written) const;
  // Saves the file's bytes to disk.
  FileStatus Sync() const;
  // Cuts the file to `size` bytes.
  FileStatus CutTo(std::size_t size) const;

 private:
  std::intptr_t handle_ = -1;  // a descriptor, or a Windows HANDLE
  std::string unnamed_path_;   // the private name of an unnamed file, where it has one
  bool unnamed_ = false;
};

// What file, if any, the path names now.
FileStatus IdOfPath(const std::string& path, FileId& id);
// What file the standard input (0), output (1) or error (2) is; kNotRegular
// when it is no file on a disk (a terminal, a pipe, a console).
FileStatus IdOfStandardStream(int stream, FileId& id);

// A file opened for reading alone, which must be a regular file (a FIFO is
// refused at once, not waited on).
class ReadingFile {
 public:
  ReadingFile() = default;
  // Opens the file at `path`: kMissing when there is none, kNotRegular for
  // a folder, a FIFO or a device.
  static FileStatus Open(const std::string& path, ReadingFile& file);
  ReadingFile(ReadingFile&& other) noexcept
      : handle_(std::exchange(other.handle_, -1)), size_(other.size_) {}
  ReadingFile& operator=(ReadingFile&& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(size_, other.size_);
    return *this;
  }
  ~ReadingFile();

  // Its size when it was opened.
  std::size_t size() const { return size_; }
  // Reads the next at most `capacity` bytes; `got` 0 at the end.
  FileStatus Read(char* buffer, std::size_t capacity, std::size_t& got);
  // Reads at most `capacity` bytes from `offset`, whatever was read before;
  // `got` 0 at the end. Two threads may read so at once. (On Windows it
  // moves the position Read reads from: a reader uses one or the other.)
  FileStatus ReadAt(std::size_t offset, char* buffer, std::size_t capacity, std::size_t& got) const;

 private:
  std::intptr_t handle_ = -1;
  std::size_t size_ = 0;
};

}  // namespace zr

#endif  // ZR_PLATFORM_FILE_H_
