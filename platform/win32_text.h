// What the Windows implementations of platform/ share: the text of the
// system's errors and of its paths. Included by the -win32.cc files alone.
#ifndef ZR_PLATFORM_WIN32_TEXT_H_
#define ZR_PLATFORM_WIN32_TEXT_H_

#include <windows.h>

#include <string>

namespace zr::win32 {

// The system's words for an error (the last one by default), without the
// line end and the full stop it adds.
//   ERROR_FILE_NOT_FOUND -> "The system cannot find the file specified"
std::string Reason(DWORD error = GetLastError());

// A path in UTF-8 as Windows takes it.
//   "C:\\season.journal" -> L"C:\\season.journal"
std::wstring Wide(const std::string& path);

}  // namespace zr::win32

#endif  // ZR_PLATFORM_WIN32_TEXT_H_
