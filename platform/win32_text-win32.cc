/*
 * Turns Windows error codes into words and UTF-8 paths into UTF-16.
 */
#include "platform/win32_text.h"

namespace zr::win32 {

std::string Reason(DWORD error) {
  char* text = nullptr;
  // With ALLOCATE_BUFFER the system writes the address of its own buffer into `text`, hence the
  // cast and the LocalFree. A code it has no words for becomes "error N".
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

std::wstring Wide(const std::string& path) {
  // This first call only measures; an empty path measures 0 and stays empty.
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), length);
  return wide;
}

}  // namespace zr::win32
