// The season's file on Windows: CreateFileW under LockFileEx, the file's
// identity from GetFileInformationByHandle (msvcrt's stat gives every file
// the inode 0), FlushFileBuffers to save it and SetEndOfFile to cut it back.
#include <windows.h>

#include <string>
#include <utility>

#include "platform/file.h"

namespace zr {
namespace {

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The system's words for the last error, without the line end it adds.
std::string Reason(DWORD error = GetLastError()) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string reason =
      length > 0 && text != nullptr ? std::string(text, length) : "error " + std::to_string(error);
  if (text != nullptr) LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  return reason;
}

// A path in UTF-8 as Windows takes it.
std::wstring Wide(const std::string& path) {
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), length);
  return wide;
}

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

}  // namespace

LockedFile::~LockedFile() {
  if (handle_ == -1) return;
  if (created_ && !appended_) RemoveIfThisEmptyFile();
  CloseHandle(Handle(handle_));
}

std::optional<LockedFile> LockedFile::Open(const std::string& path, std::string& error,
                                           bool& in_use) {
  in_use = false;
  const std::wstring wide = Wide(path);
  for (int attempt = 0; attempt < 10; ++attempt) {
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      error = path + " is a folder, not a journal";
      return std::nullopt;
    }
    const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShare,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      error = "cannot open " + path + " for reading and appending: " + Reason();
      return std::nullopt;
    }
    LockedFile file(path, GetLastError() != ERROR_ALREADY_EXISTS);
    file.handle_ = reinterpret_cast<std::intptr_t>(handle);
    if (GetFileType(handle) != FILE_TYPE_DISK) {
      file.created_ = false;
      error = path + " is not a regular file";
      return std::nullopt;
    }
    OVERLAPPED whole{};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                    MAXDWORD, &whole)) {
      const DWORD reason = GetLastError();
      file.created_ = false;  // someone else's now
      if (reason == ERROR_LOCK_VIOLATION || reason == ERROR_SHARING_VIOLATION) {
        in_use = true;
      } else {
        error = "cannot lock " + path + ": " + Reason(reason);
      }
      return std::nullopt;
    }
    std::uint64_t size = 0;
    std::string reason;
    const std::optional<FileId> named = IdOfPath(path, reason);
    if (!IdOfHandle(handle, file.id_, &size) || !named || *named != file.id_) {
      file.created_ = false;
      continue;
    }
    file.size_ = static_cast<std::size_t>(size);
    return file;
  }
  error = "cannot open " + path + ": it keeps being replaced";
  return std::nullopt;
}

long LockedFile::ReadAt(std::size_t offset, char* buffer, std::size_t capacity,
                        std::string& error) const {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  DWORD got = 0;
  const auto want = static_cast<DWORD>(capacity > 1 << 20 ? 1 << 20 : capacity);
  if (!ReadFile(Handle(handle_), buffer, want, &got, &at)) {
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    error = "cannot read " + path_ + ": " + Reason();
    return -1;
  }
  return static_cast<long>(got);
}

std::optional<std::size_t> LockedFile::SizeNow(std::string& error) const {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(Handle(handle_), &size)) {
    error = "cannot look at " + path_ + ": " + Reason();
    return std::nullopt;
  }
  return static_cast<std::size_t>(size.QuadPart);
}

bool LockedFile::Append(std::string_view text, std::size_t old_size, std::string& error) {
  const HANDLE handle = Handle(handle_);
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(old_size);
  const auto undo = [&](const std::string& what) {
    const std::string reason = Reason();
    std::string outcome;
    if (!SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) || !SetEndOfFile(handle)) {
      outcome = "; and it could not be cut back (" + Reason() + "): the end of " + path_ +
                " holds part of this card, which must be removed by hand";
    } else if (!FlushFileBuffers(handle)) {
      outcome = "; it was cut back to what it was, but that could not be saved to disk (" +
                Reason() + ")";
    } else {
      outcome = "; the journal is as it was";
    }
    error = what + " " + path_ + ": " + reason + outcome;
    return false;
  };
  if (!SetFilePointerEx(handle, end, nullptr, FILE_BEGIN)) {
    return undo("could not write the card to");
  }
  for (std::size_t done = 0; done < text.size();) {
    DWORD wrote = 0;
    const std::size_t left = text.size() - done;
    const auto piece = static_cast<DWORD>(left > 1 << 20 ? 1 << 20 : left);
    if (!WriteFile(handle, text.data() + done, piece, &wrote, nullptr) || wrote == 0) {
      return undo("could not write the card to");
    }
    done += wrote;
  }
  if (!FlushFileBuffers(handle)) return undo("could not save the card in");
  appended_ = true;
  return true;
}

bool LockedFile::NamesThisEmptyFile() const {
  std::string reason;
  const std::optional<FileId> named = IdOfPath(path_, reason);
  FileId id;
  std::uint64_t size = 1;
  return named && IdOfHandle(Handle(handle_), id, &size) && id == *named && size == 0;
}

void LockedFile::RemoveIfThisEmptyFile() const {
  // Deleted through this very handle, so that no file put at the path
  // meanwhile can be the one removed.
  if (!NamesThisEmptyFile()) return;
  FILE_DISPOSITION_INFO dispose{};
  dispose.DeleteFile = TRUE;
  SetFileInformationByHandle(Handle(handle_), FileDispositionInfo, &dispose, sizeof dispose);
}

std::optional<FileId> IdOfPath(const std::string& path, std::string& reason) {
  const HANDLE handle = CreateFileW(Wide(path).c_str(), 0, kShare, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    reason = Reason();
    return std::nullopt;
  }
  FileId id;
  const bool known = IdOfHandle(handle, id);
  if (!known) reason = Reason();
  CloseHandle(handle);
  if (!known) return std::nullopt;
  return id;
}

std::optional<ReadingFile> ReadingFile::Open(const std::string& path, bool& missing,
                                             std::string& error) {
  missing = false;
  const HANDLE handle = CreateFileW(Wide(path).c_str(), GENERIC_READ, kShare, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD reason = GetLastError();
    missing = reason == ERROR_FILE_NOT_FOUND || reason == ERROR_PATH_NOT_FOUND;
    error = "cannot open " + path + ": " + Reason(reason);
    return std::nullopt;
  }
  ReadingFile file;
  file.handle_ = reinterpret_cast<std::intptr_t>(handle);
  LARGE_INTEGER size{};
  if (GetFileType(handle) == FILE_TYPE_DISK && GetFileSizeEx(handle, &size)) {
    file.regular_ = true;
    file.size_ = static_cast<std::size_t>(size.QuadPart);
  }
  return file;
}

ReadingFile::~ReadingFile() {
  if (handle_ != -1) CloseHandle(Handle(handle_));
}

long ReadingFile::Read(char* buffer, std::size_t capacity, std::string& error) {
  DWORD got = 0;
  const auto want = static_cast<DWORD>(capacity > 1 << 20 ? 1 << 20 : capacity);
  if (!ReadFile(Handle(handle_), buffer, want, &got, nullptr)) {
    error = Reason();
    return -1;
  }
  return static_cast<long>(got);
}

}  // namespace zr
