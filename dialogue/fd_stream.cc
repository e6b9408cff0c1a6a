/*
 * Moves console bytes through read(2) and write(2), with the terminal settings captured once at
 * construction so that Fetch can tell a complete line from one cut short.
 */
#include "dialogue/fd_stream.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace zr {

FdSource::FdSource(int fd) : fd_(fd) {
  termios mode{};
  if (isatty(fd) && tcgetattr(fd, &mode) == 0 && (mode.c_lflag & ICANON) != 0) {
    canonical_terminal_ = true;
    if (mode.c_cc[VEOL] != _POSIX_VDISABLE) eol_ = mode.c_cc[VEOL];
    if (mode.c_cc[VEOL2] != _POSIX_VDISABLE) eol2_ = mode.c_cc[VEOL2];
  }
}

bool FdSource::EndsLine(char c) const {
  // Without the unsigned step a 0xFF byte could become -1 and match an unset eol_ or eol2_.
  const int byte = static_cast<unsigned char>(c);
  return byte == '\n' || byte == eol_ || byte == eol2_;
}

std::size_t FdSource::Fetch(char* buffer, std::size_t capacity, bool& last) {
  ssize_t n;
  do {
    n = read(fd_, buffer, capacity);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return 0;  // the end of the input, or an input that broke (a hung-up terminal)
  const auto size = static_cast<std::size_t>(n);
  // "50" ended by Ctrl-D arrives without a line end and sets last; "50\n" does not.
  last = canonical_terminal_ && !EndsLine(buffer[size - 1]);
  return size;
}

bool FdSink::Write(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd_, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace zr
