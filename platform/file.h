// The season's file as the system keeps it: opened for reading and
// appending under an exclusive lock, or for reading alone. One header for
// every system; the build picks file-posix.cc or file-win32.cc.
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

// A file opened for reading and appending (created when missing) under an
// exclusive lock that is held until it is closed.
class LockedFile {
 public:
  // Opens `path` and takes the lock without waiting. The file must be a
  // regular file, and the path must still name the file opened once the lock
  // is held (a run that opened it just before another removed it must not
  // append to that lost file). `in_use` tells that another process holds the
  // lock. nullopt, with the reason in the system's words around the path,
  // when it cannot be opened; the path is then left as it was.
  static std::optional<LockedFile> Open(const std::string& path, std::string& error, bool& in_use);

  LockedFile(LockedFile&& other) noexcept
      : handle_(std::exchange(other.handle_, -1)),
        path_(std::move(other.path_)),
        created_(other.created_),
        appended_(other.appended_),
        size_(other.size_),
        id_(other.id_) {}
  LockedFile& operator=(LockedFile&&) = delete;
  // Releases the lock; removes the file again when this run created it, has
  // appended nothing and the path still names it, empty.
  ~LockedFile();

  // Whether this run made the file (it did not exist before).
  bool created() const { return created_; }
  // The file's size when it was opened.
  std::size_t size() const { return size_; }
  FileId id() const { return id_; }

  // Reads at most `capacity` bytes at `offset`; the count read (0 at the
  // end), or -1 with `error` set.
  long ReadAt(std::size_t offset, char* buffer, std::size_t capacity, std::string& error) const;
  // The file's size now; nullopt with `error` set when it cannot be known.
  std::optional<std::size_t> SizeNow(std::string& error) const;

  // Appends `text` whole at the end, where the file was `old_size` bytes,
  // and saves it to disk (the folder too, for a new file). If anything fails
  // part-way, the file is cut back to `old_size`: false, with what failed
  // and how it was mended.
  bool Append(std::string_view text, std::size_t old_size, std::string& error);

  // Whether the path still names this file and it is empty: the only file
  // the clean-up may remove. Safe in a signal handler on POSIX.
  bool NamesThisEmptyFile() const;
  // Removes the file when NamesThisEmptyFile(); safe in a signal handler.
  void RemoveIfThisEmptyFile() const;

 private:
  LockedFile(std::string path, bool created) : path_(std::move(path)), created_(created) {}

  std::intptr_t handle_ = -1;  // a descriptor, or a Windows HANDLE
  std::string path_;
  bool created_ = false;
  bool appended_ = false;
  std::size_t size_ = 0;
  FileId id_;
};

// What file, if any, the path names now; nullopt with the reason when none.
std::optional<FileId> IdOfPath(const std::string& path, std::string& reason);

// A file opened for reading alone, which must be a regular file (a FIFO is
// refused at once, not waited on).
class ReadingFile {
 public:
  // nullopt, with `missing` or the reason, when it cannot be opened.
  static std::optional<ReadingFile> Open(const std::string& path, bool& missing,
                                         std::string& error);
  ReadingFile(ReadingFile&& other) noexcept
      : handle_(std::exchange(other.handle_, -1)), regular_(other.regular_), size_(other.size_) {}
  ReadingFile& operator=(ReadingFile&&) = delete;
  ~ReadingFile();

  // Whether it is a regular file, and its size then.
  bool regular() const { return regular_; }
  std::size_t size() const { return size_; }
  // Reads the next at most `capacity` bytes; the count (0 at the end), or -1
  // with `error` set.
  long Read(char* buffer, std::size_t capacity, std::string& error);

 private:
  ReadingFile() = default;
  std::intptr_t handle_ = -1;
  bool regular_ = false;
  std::size_t size_ = 0;
};

}  // namespace zr

#endif  // ZR_PLATFORM_FILE_H_
