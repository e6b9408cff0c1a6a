/*
 * Reads and writes the standard streams through bare descriptors, retrying calls that a signal
 * interrupts and polling when a descriptor is non-blocking. The StandardInput constructor records
 * the terminal's line settings, which Fetch later uses to tell a finished line from input ended in
 * the middle of one.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/streams.h"

namespace zr {
namespace {

// Waits until `fd` is ready for `events`; false if the wait itself failed.
bool WaitFor(int fd, short events) {
  // A hang-up or an error on the descriptor also ends the wait with true; the caller's retried
  // read or write then meets it.
  pollfd ready{fd, events, 0};
  for (;;) {
    const int n = poll(&ready, 1, -1);
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

}  // namespace

StandardInput::StandardInput() {
  termios mode{};
  terminal_ = tcgetattr(STDIN_FILENO, &mode) == 0;  // what isatty asks
  if (terminal_ && (mode.c_lflag & ICANON) != 0) {
    canonical_terminal_ = true;
    // A disabled character must not be stored, or its placeholder value would count as a line end.
    if (mode.c_cc[VEOL] != _POSIX_VDISABLE) eol_ = mode.c_cc[VEOL];
    if (mode.c_cc[VEOL2] != _POSIX_VDISABLE) eol2_ = mode.c_cc[VEOL2];
  }
}

bool StandardInput::EndsLine(char c) const {
  // Without the cast a byte such as 0xE9 could be negative and never equal a stored character.
  const int byte = static_cast<unsigned char>(c);
  return byte == '\n' || byte == eol_ || byte == eol2_;
}

std::size_t StandardInput::Fetch(char* buffer, std::size_t capacity, bool& last) {
  ssize_t n;
  for (;;) {
    n = read(STDIN_FILENO, buffer, capacity);
    if (n >= 0) break;
    if (errno == EINTR) continue;
    if ((errno != EAGAIN && errno != EWOULDBLOCK) || !WaitFor(STDIN_FILENO, POLLIN)) break;
  }
  if (n <= 0) return 0;  // the end of the input, or an input that broke (a hung-up terminal)
  const auto size = static_cast<std::size_t>(n);
  // A canonical terminal hands over a line at a time, so bytes with no line end mean the
  // end-of-file key was pressed mid-line: "abc" sets last, "abc\n" does not. This needs a capacity
  // that holds a whole line.
  last = canonical_terminal_ && !EndsLine(buffer[size - 1]);
  return size;
}

bool StandardInput::DiscardTypedAhead() {
  if (!terminal_) return false;
  int waiting = 0;
  // Counted before the flush, which would leave nothing to count.
  if (ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0) waiting = 0;
  tcflush(STDIN_FILENO, TCIFLUSH);
  return waiting > 0;
}

StandardOutput::StandardOutput(Stream stream) : stream_(stream) {}

bool StandardOutput::Write(std::string_view text) {
  const int fd = stream_ == Stream::kError ? STDERR_FILENO : STDOUT_FILENO;
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n > 0) {
      text.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLOUT)) continue;
    // A write of 0 bytes sets no errno, so EIO stands in for it.
    error_ = n < 0 ? errno : EIO;
    return false;
  }
  return true;
}

std::string ErrorText(int error) { return std::strerror(error); }

void OpenStandardStreams() {
  // Going upwards keeps every lower number filled. A number left free could go to a file opened
  // later, which would then receive the stream's output.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() gives the lowest free descriptor, which is `fd` itself.
    const int opened = open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != fd) close(opened);
  }
}

}  // namespace zr
