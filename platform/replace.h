// A file replaced whole: its new bytes written to a new file in the same
// folder, saved to disk and renamed over the old one, so that a reader sees
// the old file or the new one, never part of either. One header for every
// system; the build picks replace-posix.cc or replace-win32.cc.
#ifndef ZR_PLATFORM_REPLACE_H_
#define ZR_PLATFORM_REPLACE_H_

#include <string>
#include <string_view>
#include <vector>

namespace zr {

// Replaces the file at `path` with `bytes` (or makes it): the bytes go to a
// new file of the program's own name beside it, are synced to disk, and the
// new file is renamed over `path` (which keeps its permissions), then the
// folder is synced. Refused, with nothing changed, when `path` names
// anything but a regular file (a folder, a symbolic link, a device, a FIFO)
// or the same file as one of `kept` under any name (a hard link too); the
// path is looked at before the new file is written and again right before
// the rename. False, with the reason in the system's words around the path,
// when the file was not replaced; the new file is then removed again.
//   ("report.html", "<!DOCTYPE html>...", {"season.journal"}) -> true, report.html holds the bytes
//   ("season.journal", ..., {"season.journal"}) -> false, "season.journal is the journal itself"
bool ReplaceWhole(const std::string& path, std::string_view bytes,
                  const std::vector<std::string>& kept, std::string& error);

}  // namespace zr

#endif  // ZR_PLATFORM_REPLACE_H_
