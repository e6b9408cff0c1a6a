// The real console: standard input and output as file descriptors.
#ifndef ZR_DIALOGUE_FD_STREAM_H_
#define ZR_DIALOGUE_FD_STREAM_H_

#include "dialogue/console.h"

namespace zr {

// Reads a file descriptor with read(2). On a terminal in canonical mode every
// read returns one line, ended by its line feed; a read that returns
// characters with no line end was cut short by the end-of-input key (Ctrl-D
// after some characters), so the input ends after them in that one press.
// Pipes and files end only when a read returns nothing.
class FdSource final : public InputSource {
 public:
  explicit FdSource(int fd);
  std::size_t Fetch(char* buffer, std::size_t capacity, bool& last) override;

 private:
  // True when the byte can end a line that the terminal delivers.
  bool EndsLine(char c) const;

  int fd_;
  bool canonical_terminal_ = false;
  // The terminal's extra line-end characters, when they are set (-1 if not).
  int eol_ = -1;
  int eol2_ = -1;
};

// Writes to a file descriptor with write(2), retrying short writes.
class FdSink final : public OutputSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  bool Write(std::string_view text) override;

 private:
  int fd_;
};

}  // namespace zr

#endif  // ZR_DIALOGUE_FD_STREAM_H_
