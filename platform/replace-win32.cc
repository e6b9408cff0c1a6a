// A file replaced on Windows: CreateFileW of a new file beside it,
// FlushFileBuffers, and MoveFileExW over the old one, written through.
#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/replace.h"
#include "platform/side_files.h"
#include "platform/win32_text.h"

namespace zr {
namespace {

using win32::Reason;
using win32::Wide;

// The volume and file index of the file at `path` itself (a link not
// followed); false when it cannot be opened.
bool IdOf(const std::string& path, std::uint64_t& volume, std::uint64_t& index) {
  // Access 0 asks for the file's attributes alone, and the full sharing lets others keep it open.
  // FILE_FLAG_BACKUP_SEMANTICS is what lets a folder be opened too.
  const HANDLE handle = CreateFileW(
      Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  volume = info.dwVolumeSerialNumber;
  // The index comes in two 32-bit halves: high 1 and low 2 make 0x100000002. The cast comes first,
  // since a 32-bit value cannot be shifted by 32.
  index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return known;
}

// Gives the reason `path` may not be replaced, or an empty string when it may; ReplaceWhole asks
// before writing and again before the move.
std::string Refusal(const std::string& path, const std::vector<std::string>& kept) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // Only a missing file passes. A missing folder gives ERROR_PATH_NOT_FOUND instead and is
    // refused below.
    if (error == ERROR_FILE_NOT_FOUND) return {};
    return "cannot look at " + path + ": " + Reason(error);
  }
  // Tested before the folder bit, because a link to a folder carries both attributes.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    return path + " is a symbolic link, not a file of its own";
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return path + " is a folder";
  if (attributes & FILE_ATTRIBUTE_DEVICE) return path + " is not a regular file";
  std::uint64_t volume = 0, index = 0;
  if (!IdOf(path, volume, index)) return "cannot look at " + path + ": " + Reason();
  for (const std::string& keep : kept) {
    std::uint64_t keep_volume = 0, keep_index = 0;
    if (IdOf(keep, keep_volume, keep_index) && keep_volume == volume && keep_index == index) {
      return path + " is " + keep + " itself";
    }
  }
  return {};
}

}  // namespace

bool ReplaceWhole(const std::string& path, std::string_view bytes,
                  const std::vector<std::string>& kept, std::string& error) {
  if (error = Refusal(path, kept); !error.empty()) return false;
  // Either separator may come last. In "out/report.html" slash is 3 and name is 4, so process 812
  // gets the base "out/.report.html.zr-report-812"; without a separator name is 0 and the dot
  // leads.
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  const std::string base = path.substr(0, name) + "." + path.substr(name) + kNewReportEnding +
                           std::to_string(GetCurrentProcessId());
  std::string fresh;
  HANDLE handle = INVALID_HANDLE_VALUE;
  DWORD failure = 0;
  for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    fresh = base + "-" + std::to_string(attempt);
    // Share mode 0 keeps others from opening the file while it is written, and CREATE_NEW fails
    // rather than reuse a file already there.
    handle = CreateFileW(Wide(fresh).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    failure = GetLastError();
    if (handle == INVALID_HANDLE_VALUE && failure != ERROR_FILE_EXISTS) break;
  }
  if (handle == INVALID_HANDLE_VALUE) {
    error = "cannot make a new file beside " + path + ": " + Reason(failure);
    return false;
  }
  bool good = true;
  while (good && !bytes.empty()) {
    // WriteFile counts in a 32-bit DWORD, so larger texts go in pieces of at most 1 GiB: 2.5 GiB
    // takes 1, 1 and 0.5.
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    good = WriteFile(handle, bytes.data(), chunk, &written, nullptr) != 0;
    if (good) bytes.remove_prefix(written);
  }
  good = good && FlushFileBuffers(handle) != 0;
  // Read before CloseHandle, which may set an error of its own.
  if (!good) failure = GetLastError();
  // Closed before the delete or the move below: the handle shares nothing, so either would fail
  // while it is open.
  CloseHandle(handle);
  const std::wstring wide_fresh = Wide(fresh);
  if (!good) {
    DeleteFileW(wide_fresh.c_str());
    error = "cannot write " + path + ": " + Reason(failure);
    return false;
  }
  if (error = Refusal(path, kept); !error.empty()) {
    DeleteFileW(wide_fresh.c_str());
    return false;
  }
  // Without MOVEFILE_REPLACE_EXISTING the move fails when `path` exists. The fresh file lies in
  // the same folder, so no copy between volumes is needed.
  if (!MoveFileExW(wide_fresh.c_str(), Wide(path).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    // Kept before DeleteFileW can change the last error.
    failure = GetLastError();
    DeleteFileW(wide_fresh.c_str());
    error = "cannot write " + path + ": " + Reason(failure);
    return false;
  }
  return true;
}

}  // namespace zr
