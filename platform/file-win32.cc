// The season's files on Windows: CreateFileW with a LockFileEx lock on a
// byte past the data, the file's identity from GetFileInformationByHandle
// (msvcrt's stat gives every file the inode 0), FlushFileBuffers to save
// it, and a new file's name, its end and its deletion set through its
// handle.
#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/file.h"
#include "platform/side_files.h"
#include "platform/win32_text.h"

namespace zr {
namespace {

using win32::Reason;
using win32::Wide;

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

bool IdOfHandle(HANDLE handle, FileId& id, std::uint64_t* size = nullptr) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return false;
  id = {info.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  if (size != nullptr) {
    *size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  }
  return true;
}

constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

FileStatus Failed(DWORD error = GetLastError()) {
  return {FileStatus::Code::kFailed, Reason(error)};
}

// What the path of a file that could not be opened holds, by the error.
FileStatus OpenFailure(DWORD error) {
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
    return {FileStatus::Code::kMissing, Reason(error)};
  }
  if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
    return {FileStatus::Code::kTaken, Reason(error)};
  }
  return Failed(error);
}

// The folder that holds `path` ("." for a bare name).
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

// A name of the program's own beside `path`, with `ending` added.
std::string Beside(const std::string& path, const char* ending) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, name) + "." + path.substr(name) + ending;
}

// The byte the journal's lock covers: far past any size a file can reach,
// so that it holds no data. A lock on the file's bytes would deny every
// other process reading them, the history and the accounting tools too.
constexpr std::uint64_t kLockByte = std::uint64_t{1} << 62;

FileStatus DeleteByHandle(HANDLE handle) {
  FILE_DISPOSITION_INFO dispose{};
  dispose.DeleteFile = TRUE;
  if (!SetFileInformationByHandle(handle, FileDispositionInfo, &dispose, sizeof dispose)) {
    return Failed();
  }
  return {};
}

// Reads from `offset` of the file open on `handle` (at most 1 MiB at a
// time, as ReadFile takes a DWORD), moving its position there.
FileStatus ReadFrom(std::intptr_t handle, std::size_t offset, char* buffer, std::size_t capacity,
                    std::size_t& got) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  DWORD read = 0;
  const auto want = static_cast<DWORD>(capacity > 1 << 20 ? 1 << 20 : capacity);
  if (!ReadFile(Handle(handle), buffer, want, &read, &at)) {
    if (GetLastError() != ERROR_HANDLE_EOF) return Failed();
    read = 0;
  }
  got = read;
  return {};
}

}  // namespace

Folder::~Folder() {
  if (lock_ != -1) CloseHandle(Handle(lock_));
}

FileStatus Folder::Open(const std::string& file_path, Folder& folder) {
  const DWORD attributes = GetFileAttributesW(Wide(FolderOf(file_path)).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Failed();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return Failed(ERROR_DIRECTORY);
  Folder opened;
  opened.file_path_ = file_path;
  folder = std::move(opened);
  return {};
}

FileStatus Folder::Sync() const {
  // NTFS logs the folder's entries itself; a folder cannot be flushed.
  return {};
}

FileStatus Folder::LockForNewFile() {
  // A file of the program's own opened by one process at a time, and
  // deleted by the system when it is closed, the process killed too.
  const HANDLE handle = CreateFileW(Wide(Beside(file_path_, kLockEnding)).c_str(),
                                    GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED) {
      return {FileStatus::Code::kInUse, Reason(error)};
    }
    return Failed(error);
  }
  lock_ = reinterpret_cast<std::intptr_t>(handle);
  return {};
}

File::~File() {
  if (handle_ == -1) return;
  if (unnamed_) DeleteByHandle(Handle(handle_));
  CloseHandle(Handle(handle_));
}

FileStatus File::OpenExisting(const std::string& path, File& file) {
  const std::wstring wide = Wide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return {FileStatus::Code::kFolder, Reason(ERROR_DIRECTORY)};
  }
  const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShare,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return OpenFailure(GetLastError());
  File opened;
  opened.handle_ = reinterpret_cast<std::intptr_t>(handle);
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    return {FileStatus::Code::kNotRegular, "not a regular file"};
  }
  file = std::move(opened);
  return {};
}

FileStatus File::CreateNew(const std::string& path, File& file) {
  const HANDLE handle = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                    kShare, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return OpenFailure(GetLastError());
  File made;
  made.handle_ = reinterpret_cast<std::intptr_t>(handle);
  file = std::move(made);
  return {};
}

FileStatus File::MakeUnnamed(const Folder& folder, File& file) {
  // Windows makes no unnamed files: a private name, deleted through the
  // handle unless it is named (and by the next run that makes one, after a
  // run that was killed).
  const std::string path = Beside(folder.file_path_, kNewEnding);
  for (int attempt = 0; attempt < 2; ++attempt) {
    File made;
    const FileStatus status = CreateNew(path, made);
    if (status.ok()) {
      made.unnamed_ = true;
      made.unnamed_path_ = path;
      file = std::move(made);
      return {};
    }
    if (status.code != FileStatus::Code::kTaken) return status;
    DeleteFileW(Wide(path).c_str());
  }
  return Failed(ERROR_FILE_EXISTS);
}

FileStatus File::Remove(const std::string& path) {
  if (DeleteFileW(Wide(path).c_str())) return {};
  return OpenFailure(GetLastError());
}

FileStatus File::Lock() const {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(kLockByte);
  at.OffsetHigh = static_cast<DWORD>(kLockByte >> 32);
  if (LockFileEx(Handle(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                 &at)) {
    return {};
  }
  const DWORD error = GetLastError();
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_SHARING_VIOLATION) {
    return {FileStatus::Code::kInUse, Reason(error)};
  }
  return Failed(error);
}

FileStatus File::NamedBy(const std::string& path) const {
  FileId named, opened;
  if (FileStatus status = IdOfPath(path, named); !status.ok()) return status;
  if (!IdOfHandle(Handle(handle_), opened)) return Failed();
  if (named != opened) return {FileStatus::Code::kReplaced, "another file"};
  return {};
}

FileStatus File::Name(const std::string& path) {
  // Renamed through its handle, never over a file there.
  std::wstring full(MAX_PATH, L'\0');
  const std::wstring wide = Wide(path);
  DWORD length =
      GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length >= full.size()) {
    full.resize(length + 1);
    length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (length == 0) return Failed();
  full.resize(length);
  const std::size_t bytes = sizeof(FILE_RENAME_INFO) + full.size() * sizeof(wchar_t);
  std::string buffer(bytes, '\0');
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = FALSE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(full.size() * sizeof(wchar_t));
  std::copy(full.begin(), full.end(), rename->FileName);
  if (!SetFileInformationByHandle(Handle(handle_), FileRenameInfo, rename,
                                  static_cast<DWORD>(bytes))) {
    return OpenFailure(GetLastError());
  }
  unnamed_ = false;
  return {};
}

FileStatus File::RemoveName(const std::string& path) const {
  // Deleted through this very handle: no file put at the path meanwhile can
  // be the one removed.
  if (FileStatus named = NamedBy(path); !named.ok()) return named;
  return DeleteByHandle(Handle(handle_));
}

FileStatus File::Identity(FileId& id) const {
  if (!IdOfHandle(Handle(handle_), id)) return Failed();
  return {};
}

FileStatus File::Size(std::size_t& size) const {
  LARGE_INTEGER now{};
  if (!GetFileSizeEx(Handle(handle_), &now)) return Failed();
  size = static_cast<std::size_t>(now.QuadPart);
  return {};
}

FileStatus File::ReadAt(std::size_t offset, char* buffer, std::size_t capacity,
                        std::size_t& got) const {
  return ReadFrom(handle_, offset, buffer, capacity, got);
}

FileStatus File::WriteAt(std::size_t offset, std::string_view bytes, std::size_t& written) const {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  DWORD wrote = 0;
  const auto piece = static_cast<DWORD>(bytes.size() > 1 << 20 ? 1 << 20 : bytes.size());
  written = 0;
  if (!WriteFile(Handle(handle_), bytes.data(), piece, &wrote, &at)) return Failed();
  if (wrote == 0) return Failed(ERROR_WRITE_FAULT);
  written = wrote;
  return {};
}

FileStatus File::Sync() const {
  if (!FlushFileBuffers(Handle(handle_))) return Failed();
  return {};
}

FileStatus File::CutTo(std::size_t size) const {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  if (!SetFileInformationByHandle(Handle(handle_), FileEndOfFileInfo, &end, sizeof end)) {
    return Failed();
  }
  return {};
}

FileStatus IdOfPath(const std::string& path, FileId& id) {
  const HANDLE handle = CreateFileW(Wide(path).c_str(), 0, kShare, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return OpenFailure(GetLastError());
  const bool known = IdOfHandle(handle, id);
  const DWORD error = GetLastError();
  CloseHandle(handle);
  if (!known) return Failed(error);
  return {};
}

FileStatus IdOfStandardStream(int stream, FileId& id) {
  const DWORD which[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  const HANDLE handle = GetStdHandle(which[stream]);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
      GetFileType(handle) != FILE_TYPE_DISK) {
    return {FileStatus::Code::kNotRegular, "not a regular file"};
  }
  if (!IdOfHandle(handle, id)) return Failed();
  return {};
}

FileStatus ReadingFile::Open(const std::string& path, ReadingFile& file) {
  const std::wstring wide = Wide(path);
  // A folder opens as no file (Windows says "Access denied"): told as
  // every system tells it, not a regular file.
  if (const DWORD attributes = GetFileAttributesW(wide.c_str());
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return {FileStatus::Code::kNotRegular, "not a regular file"};
  }
  const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, kShare, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return OpenFailure(GetLastError());
  ReadingFile opened;
  opened.handle_ = reinterpret_cast<std::intptr_t>(handle);
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    return {FileStatus::Code::kNotRegular, "not a regular file"};
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle, &size)) return Failed();
  opened.size_ = static_cast<std::size_t>(size.QuadPart);
  file = std::move(opened);
  return {};
}

ReadingFile::~ReadingFile() {
  if (handle_ != -1) CloseHandle(Handle(handle_));
}

FileStatus ReadingFile::Read(char* buffer, std::size_t capacity, std::size_t& got) {
  DWORD read = 0;
  const auto want = static_cast<DWORD>(capacity > 1 << 20 ? 1 << 20 : capacity);
  if (!ReadFile(Handle(handle_), buffer, want, &read, nullptr)) return Failed();
  got = read;
  return {};
}

FileStatus ReadingFile::ReadAt(std::size_t offset, char* buffer, std::size_t capacity,
                               std::size_t& got) const {
  return ReadFrom(handle_, offset, buffer, capacity, got);
}

}  // namespace zr
