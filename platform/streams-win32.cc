// The console on Windows: the standard handles, read and written with
// ReadFile and WriteFile, so that the bytes go out as they are (a line ends
// with a line feed alone, as on every system: the text and the journal are
// then the same bytes everywhere, and every console shows it as a line end).
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/streams.h"

namespace zr {
namespace {

DWORD HandleOf(Stream stream) {
  switch (stream) {
    case Stream::kInput:
      return STD_INPUT_HANDLE;
    case Stream::kOutput:
      return STD_OUTPUT_HANDLE;
    case Stream::kError:
      return STD_ERROR_HANDLE;
  }
  return STD_OUTPUT_HANDLE;
}

// The errno value nearest a Windows error, for ErrorText.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
    case ERROR_BAD_PIPE:
      return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    default:
      return EIO;
  }
}

}  // namespace

StandardInput::StandardInput() {
  DWORD mode = 0;
  // A console (not a pipe or a file): it hands over a line at a time.
  terminal_ = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
  canonical_terminal_ = terminal_ && (mode & ENABLE_LINE_INPUT) != 0;
}

bool StandardInput::EndsLine(char c) const { return c == '\n'; }

std::size_t StandardInput::Fetch(char* buffer, std::size_t capacity, bool& last) {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  if (in == nullptr || in == INVALID_HANDLE_VALUE) return 0;
  DWORD got = 0;
  const auto want = static_cast<DWORD>(capacity > 1 << 20 ? 1 << 20 : capacity);
  // Ctrl-Z then Enter at the console reads as nothing: the end of the input.
  if (!ReadFile(in, buffer, want, &got, nullptr) || got == 0) return 0;
  const auto size = static_cast<std::size_t>(got);
  if (canonical_terminal_ && size >= 1 && buffer[size - 1] == '\x1a') return size - 1;
  last = canonical_terminal_ && !EndsLine(buffer[size - 1]);
  return size;
}

bool StandardInput::DiscardTypedAhead() {
  if (!terminal_) return false;
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  // Key presses and releases, focus and size changes: a key typed ahead is
  // two events or more, a release alone none.
  DWORD events = 0;
  if (!GetNumberOfConsoleInputEvents(in, &events)) events = 0;
  FlushConsoleInputBuffer(in);
  return events > 1;
}

StandardOutput::StandardOutput(Stream stream) : stream_(stream) {}

bool StandardOutput::Write(std::string_view text) {
  const HANDLE out = GetStdHandle(HandleOf(stream_));
  if (out == nullptr || out == INVALID_HANDLE_VALUE) {
    error_ = EBADF;
    return false;
  }
  while (!text.empty()) {
    DWORD wrote = 0;
    const auto piece = static_cast<DWORD>(text.size() > 1 << 20 ? 1 << 20 : text.size());
    if (!WriteFile(out, text.data(), piece, &wrote, nullptr) || wrote == 0) {
      error_ = ErrnoOf(GetLastError());
      return false;
    }
    text.remove_prefix(wrote);
  }
  return true;
}

std::string ErrorText(int error) { return std::strerror(error); }

// Windows hands every process its own standard handles, and the journal is
// opened as a handle of its own: no file can take a closed stream's place.
void OpenStandardStreams() {}

}  // namespace zr
